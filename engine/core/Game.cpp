#include "core/Game.h"

#include "audio/StreamFeeder.h"
#include "content/ResourceManager.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Files.h"
#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/ReplayPlayer.h"
#include "core/ReplayRecorder.h"
#include "core/Scene.h"
#include "core/Scene_Splash.h"
#include "core/ScreenshotWriter.h"
#include "input/InputSnapshot.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/Platform.h"
#include "render/GlCheck.h"
#include "render/Shader.h"
#include "render/TransformIndicator.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <vector>

namespace {
std::string splashKey(unsigned int number) {
	return "SCENE_SPLASH" + std::to_string(number);
}

/// Local year-month-day, then the seconds since 1970: 2016-8-21_1471780800.
std::string screenshotTimestamp() {
	const std::time_t now = std::time(nullptr);
	const std::tm* local = std::localtime(&now);
	return std::to_string(local->tm_year + 1900) + "-" + std::to_string(local->tm_mon + 1) + "-" +
	       std::to_string(local->tm_mday) + "_" + std::to_string(static_cast<long long>(now));
}
} // namespace

Game::Game(const std::string& firstSceneKey, Scene* firstScene, bool isRunning)
    : lastLoopTime(vesk::clockTime()), fpsTimestamp(lastLoopTime), mouse(Mouse::getInstance()),
      keyboard(Keyboard::getInstance()), isRunning(isRunning), currentScene(firstScene),
      currentSceneKey(firstSceneKey), scenes{{firstSceneKey, firstScene}},
      screenshots(std::make_unique<ScreenshotWriter>()) {
}

Game::~Game() {
	try {
		finishScreenshots();
	} catch (...) {
		// A failed shot's warning has been logged; a stop on warnings cannot leave a destructor.
	}
	stopRecording();
	replay.reset();
	std::set<Scene*> deleted;
	for (const auto& [key, scene] : scenes) {
		if (deleted.insert(scene).second) {
			delete scene;
		}
	}
	scenes.clear();
}

void Game::init() {
	addSplashes();
	if (splashCount > 0) {
		auto last = scenes.find(splashKey(splashCount));
		if (auto* splash = last != scenes.end() ? dynamic_cast<Scene_Splash*>(last->second) : nullptr) {
			splash->nextScene = currentSceneKey;
		}
		currentSceneKey = splashKey(1);
	}
	auto current = scenes.find(currentSceneKey);
	currentScene = current != scenes.end() ? current->second : nullptr;
	beginReplays();
}

void Game::beginReplays() {
	if (playConfiguredReplay()) {
		return;
	}
	if (vesk::config.recordReplays) {
		platform::createFolder("data/replays");
		startRecording("data/replays/" + vesk::unusedName("data/replays/", localTimestamp(), ".jsonl"));
	}
}

std::string Game::localTimestamp() {
	const std::time_t now = std::time(nullptr);
	char text[32] = {};
	std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", std::localtime(&now));
	return text;
}

bool Game::startRecording(const std::string& path) {
	stopRecording();
	if (replay != nullptr) {
		// The replay's own file may be the one named; nothing is ever written over it.
		Log::warn("Replay \"" + path + "\" is not recorded while a replay plays");
		return false;
	}
	recorder = ReplayRecorder::create(path, ReplayHeader::ofThisRun());
	return recorder != nullptr;
}

bool Game::stopRecording() {
	if (recorder == nullptr) {
		return false;
	}
	const bool complete = recorder->finish();
	recorder.reset();
	return complete;
}

bool Game::playReplay(const std::string& path, ReplaySpeed speed) {
	std::unique_ptr<ReplayPlayer> opened = ReplayPlayer::open(path, speed);
	if (opened == nullptr) {
		return false;
	}
	stopRecording();
	replay = std::move(opened);
	Log::info("Playing replay \"" + path + "\"");
	return true;
}

bool Game::playConfiguredReplay() {
	if (vesk::config.replay.empty()) {
		return false;
	}
	return playReplay(vesk::config.replay,
	                  vesk::config.replaySpeed == "fastest" ? ReplaySpeed::Fastest : ReplaySpeed::Recorded);
}

bool Game::replaying() const {
	return replay != nullptr;
}

void Game::beginStep() {
	if (replay != nullptr && replay->finished()) {
		replay.reset();
	}
	vesk::stepTime(replay != nullptr ? replay->nextTime() : vesk::nextGameTime());
	glfwPollEvents();
	// Music is fed off the main thread; what that met is said here, where a warning may stop.
	vesk::streamFeeder::logHeldWarnings();
	if (replay != nullptr) {
		replay->feedStep();
	} else if (recorder != nullptr) {
		recorder->recordStep(vesk::step.time, InputSnapshot::capture());
	}
}

void Game::performGameLoop() {
	const double now = vesk::clockTime();
	// Past a quarter of a second a stall is dropped rather than caught up.
	accumulator = std::min(accumulator + (now - lastLoopTime), vesk::longestCatchUp);
	lastLoopTime = now;
	// A window asked to close (Ctrl+C, SIGTERM) gets its last frame now, not a period later.
	const bool closing = vesk::window != nullptr && glfwWindowShouldClose(vesk::window);
	// A replay played as fast as the machine goes makes a frame at every pass.
	const bool unpaced = replay != nullptr && replay->speed == ReplaySpeed::Fastest;
	if (accumulator < vesk::step.targetFrameDuration && !closing && !unpaced) {
		if (vesk::waitForFrame) {
			vesk::waitForFrame(vesk::step.targetFrameDuration - accumulator);
		}
		return;
	}
	// One period per frame: after a stall the next passes make frames back to back until the
	// (capped) backlog is gone, each one period of game time, rather than one frame swallowing
	// it.
	accumulator = unpaced ? 0.0 : accumulator - vesk::step.targetFrameDuration;
	beginStep();
	update(&vesk::step);
	if (switchingScene) {
		// This frame is not drawn, so its input stays "just" pressed for the new scene's
		// first update, and the close flag waits for the next drawn frame.
		carryOutSwitch();
		return;
	}
	draw(nullptr);
	if (screenshotRequested) {
		reportScreenshotNotTaken();
	}
	screenshots->reportFinished();
	keyboard.update(nullptr);
	mouse.update(nullptr);
	isRunning = !glfwWindowShouldClose(vesk::window);
}

void Game::carryOutSwitch() {
	if (deleteOldScene) {
		delete currentScene;
		scenes.erase(currentSceneKey);
	}
	currentSceneKey = newSceneKey;
	auto next = scenes.find(currentSceneKey);
	currentScene = next != scenes.end() ? next->second : nullptr;
	switchingScene = false;
	newSceneKey.clear();
}

void Game::update(Step* step) {
	if (printFps) {
		logFps();
	}
	if (vesk::focused && currentScene != nullptr) {
		currentScene->update(step);
	}
}

void Game::logFps() {
	const double now = vesk::clockTime();
	++fpsFrames;
	if (now - fpsTimestamp >= 1.0) {
		Log::info(std::to_string(fpsFrames) + "FPS");
		fpsFrames = 0;
		fpsTimestamp += 1.0;
	}
}

void Game::addSplashes() {
	Scene_Splash::addEngineSplashes(this);
}

void Game::addSplash(Scene_Splash* splash) {
	const std::string previous = splashKey(splashCount);
	++splashCount;
	const std::string key = splashKey(splashCount);
	if (splashCount > 1) {
		auto before = scenes.find(previous);
		if (auto* chained = before != scenes.end() ? dynamic_cast<Scene_Splash*>(before->second) : nullptr) {
			chained->nextScene = key;
		}
	}
	if (!scenes.emplace(key, splash).second) {
		// The table did not take the splash, so nothing else would ever delete it.
		delete splash;
		Log::error("Scene with name\"" + key + "\" already exists, splash scene could not be inserted.");
	}
}

void Game::switchScene(const std::string& key, bool deleteOld) {
	deleteOldScene = deleteOld;
	if (scenes.contains(key)) {
		switchingScene = true;
		newSceneKey = key;
		Log::info("newSceneKey: " + key);
	} else {
		switchingScene = false;
		newSceneKey.clear();
		Log::warn("Scene \"" + key + "\" does not exist, newSceneKey is now null");
	}
}

glm::ivec2 Game::clientSize() const {
	glm::ivec2 size(0);
	glfwGetWindowSize(vesk::window, &size.x, &size.y);
	return size;
}

void Game::draw(Scene* scene) {
	const glm::ivec2 size = clientSize();
	if (size.x <= 0 || size.y <= 0) {
		Log::warn("Window size 0 -- Draw skipped");
		return;
	}
	if (scene == nullptr) {
		scene = currentScene;
	}
	MatrixStack matrixStack;
	RenderOptions renderOptions;
	if (fullWindowViewport) {
		glCheck(glViewport(0, 0, size.x, size.y));
		renderOptions.viewPortDimensions = {0, 0, size.x, size.y};
	}
	if (scene != nullptr) {
		// Every live shader gets its per-frame refresh before the scene: lights are marked for
		// upload and uniforms cleaned with this frame's stack and options.
		Shader::refreshAll(&matrixStack, &renderOptions);
		renderOptions.shader = nullptr;
		scene->render(&matrixStack, &renderOptions);
	}
	takeRequestedScreenshot();
	glfwSwapBuffers(vesk::window);
}

void Game::takeRequestedScreenshot() {
	if (!screenshotRequested) {
		return;
	}
	screenshotRequested = false;
	const glm::ivec2 size = clientSize();
	if (size.x > 0 && size.y > 0) {
		takeScreenshot(size.x, size.y);
	}
}

void Game::reportScreenshotNotTaken() {
	// Read after the swap, the buffers hold nothing to rely on (a hidden or covered window's
	// front buffer may be black): no shot rather than a wrong one, and the game's author is
	// told what is missing.
	screenshotRequested = false;
	Log::warn("Screenshot not taken: the game's draw swapped buffers without calling Game::draw or "
	          "Game::takeRequestedScreenshot before its swap");
}

void Game::requestScreenshot() {
	screenshotRequested = true;
}

void Game::toggleFullScreen() {
	vesk::config.fullscreen = !vesk::config.fullscreen;
	// The window changes mode in place, so its context and everything on the GPU stay: no
	// texture, glyph or shader is built again, and the frame after the toggle comes at once.
	vesk::applyWindowMode(vesk::window);
	// Some drivers tie the swap interval to the drawable; setting it again costs nothing.
	vesk::applySwapInterval();
}

void Game::load() {
	TransformIndicator::loadShared();
	for (const auto& [key, scene] : scenes) {
		scene->load();
	}
	ResourceManager::load();
	NodeLoadable::load();
}

void Game::unload() {
	ResourceManager::unload();
	for (const auto& [key, scene] : scenes) {
		scene->unload();
	}
	TransformIndicator::unloadShared();
	NodeLoadable::unload();
}

void Game::takeScreenshot(int width, int height) {
	if (width <= 0 || height <= 0) {
		return;
	}
	// The name has whole seconds only; a later shot in the same second gets "_2", "_3", ...
	// rather than writing over an earlier one, even one still being written.
	const std::string name = screenshots->unusedName("data/images/", "../screenshots/" + screenshotTimestamp(), ".tga");
	std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
	glCheck(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()));
	screenshots->write("data/images/" + name, name, width, height, std::move(pixels));
}

void Game::finishScreenshots() {
	screenshots->finish();
}
