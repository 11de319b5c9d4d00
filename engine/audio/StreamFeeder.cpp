#include "audio/StreamFeeder.h"

#include "audio/OpenAL_SoundStream.h"
#include "core/Log.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vesk::streamFeeder {
namespace {

/// A stereo chunk of the engine's usual size lasts 50 ms and the ring 200 ms: topped up this
/// often, the ring is never far from full.
constexpr std::chrono::milliseconds interval(10);

struct Feeder {
	std::mutex registry;
	std::condition_variable wake;
	std::vector<OpenAL_SoundStream*> streams;
	std::thread worker;
	/// Each thread runs while this is the number it started with; a new number ends it.
	unsigned long generation = 0;
	std::mutex heldLock;
	std::vector<std::string> held;
};

thread_local bool feeding = false;

/// Never destroyed: a process that ends without closing its audio (after a stop) must not
/// destroy a running thread's state under it, nor a thread that is still joinable.
Feeder& feeder() {
	static Feeder* const instance = new Feeder;
	return *instance;
}

void run(unsigned long mine) {
	feeding = true;
	Feeder& f = feeder();
	std::unique_lock<std::mutex> lock(f.registry);
	while (f.generation == mine) {
		for (OpenAL_SoundStream* stream : f.streams) {
			stream->feedFromEngine();
		}
		f.wake.wait_for(lock, interval);
	}
}

/// Changes the list under the lock and ends the thread once no stream is left. It is joined
/// outside the lock, which the thread needs to see that it is done.
template <typename Change> void changeAndMaybeEnd(Change change) {
	Feeder& f = feeder();
	std::thread finished;
	{
		const std::lock_guard<std::mutex> lock(f.registry);
		change(f.streams);
		if (f.streams.empty() && f.worker.joinable()) {
			++f.generation;
			finished = std::move(f.worker);
			f.wake.notify_all();
		}
	}
	if (finished.joinable()) {
		finished.join();
	}
}

} // namespace

void add(OpenAL_SoundStream* stream) {
	Feeder& f = feeder();
	const std::lock_guard<std::mutex> lock(f.registry);
	f.streams.push_back(stream);
	if (!f.worker.joinable()) {
		f.worker = std::thread(run, ++f.generation);
	}
}

void remove(OpenAL_SoundStream* stream) {
	changeAndMaybeEnd([stream](std::vector<OpenAL_SoundStream*>& streams) {
		streams.erase(std::remove(streams.begin(), streams.end(), stream), streams.end());
	});
}

void stop() {
	changeAndMaybeEnd([](std::vector<OpenAL_SoundStream*>& streams) { streams.clear(); });
}

void warn(const std::string& message) {
	if (!feeding) {
		Log::warn(message);
		return;
	}
	Feeder& f = feeder();
	const std::lock_guard<std::mutex> lock(f.heldLock);
	f.held.push_back(message);
}

void logHeldWarnings() {
	Feeder& f = feeder();
	std::vector<std::string> messages;
	{
		const std::lock_guard<std::mutex> lock(f.heldLock);
		if (f.held.empty()) {
			return;
		}
		messages.swap(f.held);
	}
	for (const std::string& message : messages) {
		Log::warn(message);
	}
}

} // namespace vesk::streamFeeder
