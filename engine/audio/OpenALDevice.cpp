#include "audio/OpenALDevice.h"

#include "audio/StreamFeeder.h"
#include "core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace vesk {
namespace {
ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
bool ready = false;
// Set after a failed open so a machine without sound warns once, not per sound.
bool unavailable = false;
} // namespace

void initOpenAl() {
	if (ready || unavailable) {
		return;
	}
	device = alcOpenDevice(nullptr);
	if (device == nullptr) {
		unavailable = true;
		Log::warn("No audio device could be opened; running without sound");
		return;
	}
	const ALCint attributes[] = {ALC_FREQUENCY, 44100, 0};
	context = alcCreateContext(device, attributes);
	if (context == nullptr) {
		alcCloseDevice(device);
		device = nullptr;
		unavailable = true;
		Log::warn("No audio context could be created; running without sound");
		return;
	}
	alcMakeContextCurrent(context);
	alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
	alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
	const ALfloat orientation[] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
	alListenerfv(AL_ORIENTATION, orientation);
	ready = true;
}

void closeOpenAl() {
	// No stream is fed past this point: the context the feeding uses is going.
	streamFeeder::stop();
	if (ready) {
		alcMakeContextCurrent(nullptr);
		alcDestroyContext(context);
		alcCloseDevice(device);
		context = nullptr;
		device = nullptr;
		ready = false;
	}
	unavailable = false;
}

bool openAlReady() {
	return ready;
}

} // namespace vesk
