#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

/// Writes screenshots on a thread of its own, so that encoding and writing megabytes never
/// holds up a frame: the frame only reads the pixels back. What became of each shot is logged
/// on the thread that owns the writer, by `reportFinished` (once per frame) and `finish`.
class ScreenshotWriter {
public:
	ScreenshotWriter() = default;
	/// Waits for every shot handed over, as `finish` does.
	~ScreenshotWriter();
	ScreenshotWriter(const ScreenshotWriter&) = delete;
	ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

	/// A name in `folder` for `stem` + `extension` that neither an existing file nor a shot
	/// still being written has: "_2", "_3", ... go after the stem.
	std::string unusedName(const std::string& folder, const std::string& stem, const std::string& extension);
	/// Hands over `width` x `height` RGBA pixels, bottom row first, to be written to `path` as an
	/// upright TGA. `name` is what the log calls the shot.
	void write(const std::string& path, const std::string& name, int width, int height,
	           std::vector<unsigned char> pixels);
	/// Logs the shots written (or not) since the last call. Costs next to nothing when none is.
	void reportFinished();
	/// Waits until every shot handed over is on disk (or has failed), then reports them.
	void finish();

private:
	struct Job {
		std::string path;
		std::string name;
		int width = 0;
		int height = 0;
		std::vector<unsigned char> pixels;
	};
	struct Outcome {
		std::string path;
		std::string name;
		bool written = false;
		std::string problem;
	};

	void run();

	std::mutex mutex;
	std::condition_variable changed;
	std::deque<Job> queue;
	std::vector<Outcome> outcomes;
	/// Paths handed over and not yet reported.
	std::set<std::string> inFlight;
	std::atomic<bool> outcomesWaiting{false};
	bool stopping = false;
	bool busy = false;
	/// Started with the first shot: a game that never takes one has no thread for it.
	std::thread worker;
};
