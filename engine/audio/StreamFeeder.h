#pragma once

#include <string>

class OpenAL_SoundStream;

/// The engine's one audio thread: it tops up the ring of every playing stream every few
/// milliseconds, so music plays on through a long frame, a window change, a scene being built
/// or a game that never calls the stream's `update`. It runs while at least one stream exists.
/// A stream's own lock keeps the thread and its owner's calls apart; the OpenAL calls
/// themselves are safe from any thread.
namespace vesk::streamFeeder {

/// Feeds the stream from now on; a stream calls it once it is whole.
void add(OpenAL_SoundStream* stream);
/// Feeds it no more; once this returns, the thread is not touching the stream. A stream calls
/// it first thing in its destructor.
void remove(OpenAL_SoundStream* stream);
/// Feeds no stream any more and ends the thread: the audio device is about to close. Streams
/// made afterwards start it again.
void stop();

/// A warning met while decoding or uploading: logged at once on the main thread; on the
/// feeding thread it is held for the main thread, because a warning may stop the program
/// (stop-on-warning), which only the main thread can do.
void warn(const std::string& message);
/// Logs the warnings held since the last call, in order. Main thread: the frame loop calls it
/// at every frame, and a stream's `update` too.
void logHeldWarnings();

} // namespace vesk::streamFeeder
