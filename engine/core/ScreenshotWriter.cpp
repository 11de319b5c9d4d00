/*
 * Hands screenshots to a worker thread, which writes each one as a TGA file and queues its outcome
 * for the owning thread to log. `write` queues a job and starts the worker if none is running;
 * `run` writes outside the lock; `reportFinished` logs outcomes and frees their names; `finish`
 * drains the queue and joins. One mutex guards every shared field.
 */
#include "core/ScreenshotWriter.h"

#include "core/Files.h"
#include "core/Log.h"
#include "render/TgaWriter.h"

#include <utility>

ScreenshotWriter::~ScreenshotWriter() {
	finish();
}

std::string ScreenshotWriter::unusedName(const std::string& folder, const std::string& stem,
                                         const std::string& extension) {
	const std::lock_guard<std::mutex> lock(mutex);
	std::string name = stem + extension;
	// Queued shots are not on disk yet, so `inFlight` is checked too: with "shot.tga" on disk and
	// "shot_2.tga" queued, the result is "shot_3.tga".
	for (int number = 2; vesk::fileExists(folder + name) || inFlight.contains(folder + name); ++number) {
		name = stem + "_" + std::to_string(number) + extension;
	}
	return name;
}

void ScreenshotWriter::write(const std::string& path, const std::string& name, int width, int height,
                             std::vector<unsigned char> pixels) {
	{
		const std::lock_guard<std::mutex> lock(mutex);
		inFlight.insert(path);
		queue.push_back(Job{path, name, width, height, std::move(pixels)});
		if (!worker.joinable()) {
			// Reset because a writer that has finished still has `stopping` set, and a new worker
			// would otherwise exit at once.
			stopping = false;
			worker = std::thread([this] { run(); });
		}
	}
	changed.notify_all();
}

void ScreenshotWriter::run() {
	std::unique_lock<std::mutex> lock(mutex);
	while (true) {
		changed.wait(lock, [this] { return stopping || !queue.empty(); });
		if (queue.empty()) {
			return;
		}
		Job job = std::move(queue.front());
		queue.pop_front();
		busy = true;
		// The lock is released while writing, so `write` and `unusedName` on the frame's thread
		// never wait for the disk; `busy` tells `finish` that a job is still out.
		lock.unlock();
		Outcome outcome{job.path, job.name, false, {}};
		outcome.written = vesk::writeTga(job.path, job.width, job.height, 4, job.pixels.data(), true, &outcome.problem);
		job.pixels = {};
		lock.lock();
		busy = false;
		outcomes.push_back(std::move(outcome));
		outcomesWaiting = true;
		changed.notify_all();
	}
}

void ScreenshotWriter::reportFinished() {
	// The atomic flag is read without the lock, so a frame with nothing finished takes no lock.
	if (!outcomesWaiting) {
		return;
	}
	std::vector<Outcome> finished;
	{
		const std::lock_guard<std::mutex> lock(mutex);
		finished.swap(outcomes);
		outcomesWaiting = false;
		for (const Outcome& outcome : finished) {
			inFlight.erase(outcome.path);
		}
	}
	for (const Outcome& outcome : finished) {
		if (outcome.written) {
			Log::info("Texture \"" + outcome.path + "\" saved");
			Log::info("Screenshot \"" + outcome.name + "\" saved");
		} else {
			// A shot that cannot be saved (a full disk, a folder that is a file) must not cost
			// the player the round: it is only a warning.
			Log::warn("Screenshot \"" + outcome.path + "\" not saved: " + outcome.problem);
		}
	}
}

void ScreenshotWriter::finish() {
	{
		std::unique_lock<std::mutex> lock(mutex);
		changed.wait(lock, [this] { return queue.empty() && !busy; });
		stopping = true;
	}
	changed.notify_all();
	if (worker.joinable()) {
		worker.join();
	}
	reportFinished();
}
