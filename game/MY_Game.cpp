#include "MY_Game.h"

#include "MY_ResourceManager.h"
#include "MY_Scene_Main.h"
#include "MY_Scene_Menu.h"
#include "ReplayShelf.h"
#include "audio/OpenAL_Sound.h"
#include "content/AssetAudio.h"
#include "core/Engine.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <filesystem>

bool MY_Game::windowResized = false;

namespace {
/// Raises a track's gain by one step per frame (at 60 frames a second; as fast in seconds at
/// any rate), stopping at the last value below `ceiling`.
void fadeIn(OpenAL_Sound* sound, float ceiling, float ruleFrames) {
	const float candidate = sound->gain + 0.01f * ruleFrames;
	if (candidate < ceiling) {
		sound->gain = candidate;
		sound->applyGain();
	}
}
} // namespace

MY_Game::MY_Game() : Game("menu", new MY_Scene_Menu(this), true) {
	record.load();
	glfwSetInputMode(glfwGetCurrentContext(), GLFW_CURSOR, GLFW_CURSOR_NORMAL);
	// Windows made later (the full-screen toggle) take the same mode.
	vesk::cursorMode = GLFW_CURSOR_NORMAL;
	for (const char* track : {"BGM1", "BGM2"}) {
		OpenAL_Sound* sound = MY_ResourceManager::getAudio(track)->sound;
		sound->play(true);
		sound->gain = 0.0f;
		sound->applyGain();
	}
}

MY_Game::~MY_Game() {
	// A round left unfinished goes when the program closes. (After a crash its recording
	// stays, for the bug report.)
	if (endedRoundScore >= 0) {
		keepRound();
	}
	dropRound();
}

void MY_Game::addSplashes() {
}

void MY_Game::beginReplays() {
	if (!playConfiguredReplay()) {
		return;
	}
	// As the recorded round began: the menu took the click, so it was ready, and the window
	// had the recorded size.
	if (auto* menu = dynamic_cast<MY_Scene_Menu*>(scenes["menu"])) {
		menu->ready = true;
	}
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	lastWindowSize = std::min(width, height);
	startRound();
	currentSceneKey = "main";
	currentScene = scenes["main"];
}

void MY_Game::startRound() {
	if (vesk::config.recordReplays && !replaying()) {
		dropRound();
		const std::string path = ReplayShelf().pathForNewRound();
		roundRecording = startRecording(path) ? path : "";
	}
	auto* main = new MY_Scene_Main(this);
	// A round a replay began stays the replay's when the recording runs out before its end.
	roundReplayed = replaying();
	if (!roundReplayed) {
		record.roundBegun();
	}
	// A replay shows what the record shows, as the recorded round did, but changes nothing.
	main->teaching = record.teaches();
	scenes["main"] = main;
}

void MY_Game::endRound(int score) {
	if (!roundRecording.empty()) {
		endedRoundScore = score;
	}
	if (roundReplayed) {
		roundSetBest = score > record.best;
		roundBest = std::max(score, record.best);
		return;
	}
	roundSetBest = record.roundEnded(score);
	roundBest = record.best;
}

void MY_Game::flashCaught() {
	if (!roundReplayed) {
		record.flashCaught();
	}
}

void MY_Game::keepRound() {
	const std::string recording = std::exchange(roundRecording, "");
	const int score = std::exchange(endedRoundScore, -1);
	const ReplayShelf shelf;
	if (!stopRecording()) {
		return;
	}
	if (const std::string kept = shelf.keep(recording, score); !kept.empty()) {
		shelf.prune(kept);
	}
}

void MY_Game::dropRound() {
	if (roundRecording.empty()) {
		return;
	}
	stopRecording();
	std::error_code error;
	std::filesystem::remove(std::exchange(roundRecording, ""), error);
}

void MY_Game::update(Step* step) {
	OpenAL_Sound* melody = MY_ResourceManager::getAudio("BGM1")->sound;
	OpenAL_Sound* layer = MY_ResourceManager::getAudio("BGM2")->sound;
	melody->update(step);
	layer->update(step);
	const float frames = MY_Scene_Base::ruleFrames(step);
	fadeIn(melody, 1.0f, frames);
	// The play scene swells the second track above this while the player poses.
	fadeIn(layer, layerRestGain, frames);
	if (currentSceneKey != "main" && layer->gain > layerRestGain) {
		// A game that ended (or was left) mid-pose no longer relaxes the swell itself.
		layer->gain = std::max(layerRestGain, layer->gain - layerSwellStep * frames);
		layer->applyGain();
	}

	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	const int side = std::min(width, height);
	if (width != height) {
		glfwSetWindowSize(vesk::window, side, side);
	}
	if (side != lastWindowSize) {
		windowResized = true;
		lastWindowSize = side;
	}
	if (endedRoundScore >= 0 && currentSceneKey != "gameover") {
		// The ending was left: its replay ends with the step that left it.
		keepRound();
	}
	Game::update(step);
	windowResized = false;
}
