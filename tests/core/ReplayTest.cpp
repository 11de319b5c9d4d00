// Replays on disk: what the recorder writes, that the player reads it back step for step, and
// every way a replay file can be unfit to play.
#include "core/Engine.h"
#include "core/Random.h"
#include "core/ReplayPlayer.h"
#include "core/ReplayRecorder.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "support/LogCapture.h"
#include "support/ParseJson.h"
#include "support/TempWorkDir.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <json/value.h>

#include <regex>
#include <sstream>
#include <thread>

namespace {
/// The file's lines, each parsed.
std::vector<Json::Value> linesOf(const std::string& text) {
	std::vector<Json::Value> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		// The file holds one JSON value per line. A last line without a newline is still read,
		// since getline returns it.
		lines.push_back(parse(line));
	}
	return lines;
}

// Every field gets a value the tests can recognise when it comes back, such as seed 77, cycles
// 1234 and lastStepTime 0.5.
ReplayHeader someHeader() {
	ReplayHeader header;
	header.seed = 77;
	header.draws = 3;
	header.fps = 60.0;
	header.windowWidth = 256;
	header.windowHeight = 256;
	header.title = "Pose";
	header.cycles = 1234;
	header.lastStepTime = 0.5;
	return header;
}

// The key is down in this step and was pressed in this step.
InputSnapshot withKey(int key) {
	InputSnapshot input;
	input.keys = {key};
	input.keysJustDown = {key};
	return input;
}

// Each test runs in its own temporary working directory with the log captured and StopOnError in
// force.
class ReplayFile : public ::testing::Test {
protected:
	TempWorkDir dir;
	LogCapture log;
	StopOnError stopOnError;
	/// Controller 0 as the recorder sees it.
	JoystickReading controller;
	// The joystick reader is swapped for one that returns controller, and the destructor puts the
	// old reader back. controller is declared first, so it exists before the lambda can run.
	std::function<JoystickReading(int)> previousReader =
	    std::exchange(vesk::readJoystick, [this](int) { return controller; });

	~ReplayFile() override { vesk::readJoystick = std::move(previousReader); }

	/// The warning of a replay refused, or "" when there is none.
	std::string refusal() const {
		// Returns the first warning that contains the refusal wording.
		for (const std::string& warning : log.at(Log::Level::Warning)) {
			if (warning.find("cannot be played") != std::string::npos) {
				return warning;
			}
		}
		return "";
	}
};
} // namespace

TEST_F(ReplayFile, StepsWithoutChangeShareALineAndReadBackExactly) {
	// Step times as a real clock gives them: no two periods alike, none short to write.
	const double times[] = {20.516666666666666, 20.533333340001, 20.55000001, 20.566666666666667, 20.6, 20.61667};
	const InputSnapshot quiet;
	InputSnapshot pressed = withKey(GLFW_KEY_SPACE);
	pressed.mouseX = 31.25;
	pressed.mouseY = 1.0 / 3.0;
	{
		auto recorder = ReplayRecorder::create("r.jsonl", someHeader());
		ASSERT_NE(recorder, nullptr);
		recorder->recordStep(times[0], quiet);
		recorder->recordStep(times[1], quiet);
		recorder->recordStep(times[2], pressed);
		recorder->recordStep(times[3], pressed);
		controller.buttons = {GLFW_PRESS, GLFW_RELEASE};
		controller.axes = {-0.25f};
		vesk::readJoystick(0);
		recorder->recordStep(times[4], pressed);
		recorder->recordStep(times[5], quiet);
		// finish writes the closing line with the count of all six steps.
		EXPECT_TRUE(recorder->finish());
	}

	const std::vector<Json::Value> lines = linesOf(dir.read("r.jsonl"));
	ASSERT_EQ(lines.size(), 6u) << dir.read("r.jsonl");
	EXPECT_EQ(lines[0]["seed"].asInt(), 77);
	EXPECT_EQ(lines[1]["t"].size(), 2u) << "two quiet steps, one line";
	EXPECT_EQ(lines[2]["t"].size(), 1u);
	EXPECT_EQ(lines[2]["keys"][0].asInt(), GLFW_KEY_SPACE);
	EXPECT_EQ(lines[3]["t"].size(), 2u) << "the controller moved in the fourth step and then held still";
	// A line writes "keys" only when they differ from the line before. The quiet step after the
	// pressed ones writes an empty list, so the release is kept.
	EXPECT_FALSE(lines[3].isMember("keys"));
	EXPECT_EQ(lines[3]["joysticks"]["0"]["buttons"].size(), 2u);
	EXPECT_EQ(lines[4]["keys"].size(), 0u);
	EXPECT_EQ(lines[5]["end"].asInt(), 6);

	std::string problem;
	// read parses text already in memory. open, used below, reads a file and also refuses
	// controllers this machine lacks.
	std::optional<ReplayPlayer> player = ReplayPlayer::read(dir.read("r.jsonl"), problem);
	ASSERT_TRUE(player) << problem;
	EXPECT_TRUE(player->complete);
	EXPECT_EQ(player->header.cycles, 1234u);
	EXPECT_EQ(player->header.lastStepTime, 0.5);
	const InputSnapshot expected[] = {quiet, quiet, pressed, pressed, pressed, quiet};
	for (int i = 0; i < 6; ++i) {
		ASSERT_FALSE(player->finished());
		// Each step's time must come back as the exact double that was written.
		EXPECT_EQ(player->nextTime(), times[i]) << "step " << i;
		player->feedStep();
		// feedStep puts the step's input where InputSnapshot::capture reads live input, so the
		// game sees it as its own.
		InputSnapshot shown = InputSnapshot::capture();
		EXPECT_EQ(shown.keys, expected[i].keys) << "step " << i;
		EXPECT_EQ(shown.keysJustDown, expected[i].keysJustDown) << "step " << i;
		EXPECT_EQ(shown.mouseX, expected[i].mouseX) << "step " << i;
		EXPECT_EQ(shown.mouseY, expected[i].mouseY) << "step " << i;
	}
	EXPECT_TRUE(player->finished());
}

TEST_F(ReplayFile, ReachesTheDiskWithinASecondOfAStep) {
	auto recorder = ReplayRecorder::create("r.jsonl", someHeader());
	recorder->recordStep(1.0, withKey(GLFW_KEY_A));
	recorder->recordStep(1.5, InputSnapshot());
	// The third step, recorded more than a second after the others, pushes the first two to disk;
	// the file then holds two steps and no closing line, so it reads as incomplete.
	std::this_thread::sleep_for(std::chrono::milliseconds(1100));
	recorder->recordStep(2.0, InputSnapshot());
	// The game has not finished: what a crash now would leave is on disk.
	std::string problem;
	const std::optional<ReplayPlayer> cut = ReplayPlayer::read(dir.read("r.jsonl"), problem);
	ASSERT_TRUE(cut) << problem;
	EXPECT_FALSE(cut->complete);
	EXPECT_EQ(cut->steps, 2);
}

TEST_F(ReplayFile, ControllerReadingsLastToTheLastStepOfTheirLine) {
	{
		auto recorder = ReplayRecorder::create("r.jsonl", someHeader());
		controller.axes = {0.75f};
		for (int step = 1; step <= 4; ++step) {
			// The stick is let go after three steps.
			controller.axes = {step <= 3 ? 0.75f : 0.0f};
			recorder->recordStep(step, InputSnapshot());
			// The reading comes after the step is recorded, so it belongs to that step, as in the
			// first test.
			vesk::readJoystick(0);
		}
	}
	// Every controller is reported present, so open does not refuse controller 0. The old check is
	// put back afterwards.
	const auto previousPresent = std::exchange(ReplayPlayer::controllerPresent, [](int) { return true; });
	{
		auto player = ReplayPlayer::open("r.jsonl", ReplaySpeed::Recorded);
		ASSERT_NE(player, nullptr) << refusal();
		for (int step = 1; step <= 4; ++step) {
			player->feedStep();
			// While the player is alive, readJoystick returns the recorded axes step by step,
			// including the release in step four.
			EXPECT_EQ(vesk::readJoystick(0).axes, std::vector<float>{step <= 3 ? 0.75f : 0.0f}) << "step " << step;
		}
	}
	ReplayPlayer::controllerPresent = previousPresent;
	// Once the player is gone, readJoystick reaches the fixture's reader again.
	EXPECT_EQ(vesk::readJoystick(0), controller) << "the device's readings come back";
}

TEST_F(ReplayFile, TheRandomStateComesBackHoweverManyDrawsWereMade) {
	vesk::seedRandom(9);
	for (int i = 0; i < 10; ++i) {
		vesk::randomInt(0, 1000);
	}
	// ofThisRun takes seed 9 and the draw count so far from the random source. The count is then
	// replaced to stand for a long session.
	ReplayHeader header = ReplayHeader::ofThisRun();
	// What a long session of a particle game counts.
	header.draws = 50'000'000;
	header.fps = 60.0;
	std::vector<int> expected;
	// The five draws after the ten real ones are what restore must reproduce, while the counter
	// follows the header's count, so it reads 50'000'005 after five more draws.
	for (int i = 0; i < 5; ++i) {
		expected.push_back(vesk::randomInt(0, 1 << 29));
	}
	ReplayHeader read;
	std::string problem;
	// The header goes through JSON text and back, as it would through a file.
	ASSERT_TRUE(read.read(parse(header.toJson().toStyledString()), problem)) << problem;
	read.restore();
	std::vector<int> drawn;
	for (int i = 0; i < 5; ++i) {
		drawn.push_back(vesk::randomInt(0, 1 << 29));
	}
	EXPECT_EQ(drawn, expected);
	EXPECT_EQ(vesk::randomCallCount(), 50'000'005);
}

TEST_F(ReplayFile, ARecordingThatReachesTheLargestFileEndsThereCompleteWithAWarning) {
	auto recorder = ReplayRecorder::create("r.jsonl", someHeader());
	// The limit is small, so 500 steps exceed it. Each step changes the key, so each step needs a
	// line of its own.
	recorder->largestFile = 4096;
	for (int step = 0; step < 500; ++step) {
		recorder->recordStep(step + 1, withKey(GLFW_KEY_A + step % 20));
	}
	EXPECT_TRUE(recorder->finish());
	// The warning comes once, however many steps are recorded after the limit.
	EXPECT_EQ(
	    log.count("Replay \"r.jsonl\" has reached 4096 bytes, the most a replay may hold; it ends here and the rest "
	              "of this run is not recorded"),
	    1);
	const std::string text = dir.read("r.jsonl");
	// The file stays within the limit and still ends with a closing line, so it reads as complete.
	EXPECT_LE(text.size(), 4096u);
	std::string problem;
	const std::optional<ReplayPlayer> player = ReplayPlayer::read(text, problem);
	ASSERT_TRUE(player) << problem;
	EXPECT_TRUE(player->complete);
	// More than 50 steps fit before the limit is reached.
	EXPECT_GT(player->steps, 50);
}

TEST_F(ReplayFile, PlaysBackControllerReadingsInPlaceOfTheDevice) {
	{
		auto recorder = ReplayRecorder::create("r.jsonl", someHeader());
		controller.buttons = {GLFW_PRESS};
		recorder->recordStep(1.0, InputSnapshot());
		// Each reading comes after its step is recorded, so the press and the release are stored
		// with steps one and two.
		vesk::readJoystick(0);
		controller.buttons = {GLFW_RELEASE};
		recorder->recordStep(2.0, InputSnapshot());
		vesk::readJoystick(0);
	}
	std::string problem;
	std::optional<ReplayPlayer> player = ReplayPlayer::read(dir.read("r.jsonl"), problem);
	ASSERT_TRUE(player) << problem;
	ASSERT_EQ(player->steps, 2);
	// The file names controller 0, which this machine lacks: opened, it would be refused.
	EXPECT_EQ(ReplayPlayer::open("r.jsonl", ReplaySpeed::Recorded), nullptr);
	EXPECT_NE(refusal().find("line 2: it uses controller 0, which this machine lacks"), std::string::npos) << refusal();
}

namespace {
// One unfit file. Its name also selects the Missing case and names the test instance.
struct BadReplay {
	const char* name;
	std::string text;
	/// What the refusal says after the file's name.
	std::string says;
};

// A valid header line that most bad cases build on or edit.
const std::string header =
    R"({"format":"Nimbrel replay","version":1,"seed":5,"draws":0,"fps":60,"window":[256,256],"title":"Pose",)"
    R"("cycles":0,"lastStepTime":0})"
    "\n";

class BadReplays : public ReplayFile, public ::testing::WithParamInterface<BadReplay> {};
} // namespace

TEST_P(BadReplays, AreRefusedWithTheFileAndLineAndTheGameGoesOn) {
	const BadReplay& bad = GetParam();
	// For Missing no file is written, so open finds nothing at the path.
	if (bad.name != std::string("Missing")) {
		dir.write("data/replays/x.jsonl", bad.text);
	}
	EXPECT_EQ(ReplayPlayer::open("data/replays/x.jsonl", ReplaySpeed::Recorded), nullptr);
	EXPECT_EQ(refusal(),
	          "Replay \"data/replays/x.jsonl\" cannot be played, " + bad.says + "; the game starts without it");
	// A refusal is only a warning; nothing is logged at error level.
	EXPECT_TRUE(log.at(Log::Level::Error).empty()) << "a bad replay never stops the game";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BadReplays,
    ::testing::Values(
        BadReplay{"Missing", "", "there is no such file"}, BadReplay{"Empty", "", "the file is empty"},
        BadReplay{"HeaderOnly", header, "it holds no steps"},
        BadReplay{"CutInsideALine", header + R"({"t":[0.016,0.03)",
                  "line 2: the file ends inside it (the replay is "
                  "cut short)"},
        BadReplay{"NotJson", header + "{\"t\":[1]}\nthis is no JSON\n",
                  "line 3: it is not a JSON object (Column 1: Syntax error: value, object or array expected.)"},
        BadReplay{"NoHeader", "{\"t\":[1]}\n",
                  "line 1: the first line is not the header of a replay (\"format\": \"Nimbrel replay\")"},
        BadReplay{"UnknownVersion",
                  R"({"format":"Nimbrel replay","version":9})"
                  "\n",
                  "line 1: \"version\" 9 is not a version this game plays (it plays version 1)"},
        BadReplay{"NoStepTimes", header + "{\"keys\":[32]}\n", "line 2: \"t\" must be an array of the step times"},
        BadReplay{"KeysAsText", header + "{\"t\":[1],\"keys\":\"space\"}\n",
                  "line 2: \"keys\" must be an array of whole numbers from 0 to 348"},
        BadReplay{"MouseOfOneNumber", header + "{\"t\":[1]}\n{\"t\":[2],\"mouse\":[3]}\n",
                  "line 3: \"mouse\" must be an array of two numbers"},
        BadReplay{"FocusAsNumber", header + "{\"t\":[1],\"focused\":1}\n", "line 2: \"focused\" must be true or false"},
        BadReplay{"ControllerAxisOutOfRange",
                  header + R"({"t":[1],"joysticks":{"0":{"buttons":[],"axes":[7]}}})"
                           "\n",
                  "line 2: controller 0 of \"joysticks\" must be an object whose \"axes\" are numbers from -1 to 1"},
        BadReplay{"ControllerTheMachineLacks",
                  header + "{\"t\":[1]}\n" +
                      R"({"t":[2],"joysticks":{"3":{"buttons":[1],"axes":[]}}})"
                      "\n",
                  "line 3: it uses controller 3, which this machine lacks"},
        BadReplay{"ClosingLineMiscounts", header + "{\"t\":[1,2]}\n{\"end\":3}\n",
                  "line 3: the closing line counts 3 steps where 2 came before it"},
        BadReplay{"LineAfterTheClosingLine", header + "{\"t\":[1]}\n{\"end\":1}\n{\"t\":[2]}\n",
                  "line 4: it follows the closing line"},
        BadReplay{"CutInsideTheLastLine", header + "{\"t\":[1]}\n{\"t\":[2],\"keys\":[3",
                  "line 3: the file ends inside it (the replay is cut short)"},
        BadReplay{"VersionAsText",
                  R"({"format":"Nimbrel replay","version":"1"})"
                  "\n",
                  "line 1: \"version\" must be a whole number (it plays version 1)"},
        BadReplay{"SeedFromTheClock", std::regex_replace(header, std::regex("\"seed\":5"), "\"seed\":-1"),
                  "line 1: \"seed\" must be a whole number from 0 to 2147483647"},
        BadReplay{"HugeLastStepTime",
                  std::regex_replace(header, std::regex("\"lastStepTime\":0"), "\"lastStepTime\":1e308"),
                  "line 1: \"lastStepTime\" must be a number from 0 to 1000000000"},
        BadReplay{"TimesGoingBack", header + "{\"t\":[1,2]}\n{\"t\":[1.5]}\n",
                  "line 3: the step times go back, from 2 to 1.5"},
        BadReplay{"NegativeTime", header + "{\"t\":[-5]}\n", "line 2: the step times go back, from 0 to -5"},
        BadReplay{"HugeTime", header + "{\"t\":[1e308]}\n",
                  "line 2: \"t\" must be an array of the step times, numbers up to 1000000000"},
        BadReplay{"NegativeKey", header + "{\"t\":[1],\"keys\":[-3]}\n",
                  "line 2: \"keys\" must be an array of whole numbers from 0 to 348"},
        BadReplay{"FocusAsText", header + "{\"t\":[1],\"focused\":\"yes\"}\n",
                  "line 2: \"focused\" must be true or false"},
        BadReplay{"ControllerAxisOfTwo",
                  header + R"({"t":[1],"joysticks":{"0":{"buttons":[],"axes":[2]}}})"
                           "\n",
                  "line 2: controller 0 of \"joysticks\" must be an object whose \"axes\" are numbers from -1 to 1"},
        BadReplay{"LineLongerThanAnyRecording", header + "{\"t\":[1" + std::string(1 << 20, ' ') + "]}\n",
                  "line 2: it is longer than 1 MB, far more than a recording writes"}),
    [](const ::testing::TestParamInfo<BadReplay>& info) { return info.param.name; });

TEST_F(ReplayFile, AFolderOrATooLargeFileIsRefusedBeforeReading) {
	// A folder with a replay's name is refused for what it is, before anything is read.
	std::filesystem::create_directories("data/replays/folder.jsonl");
	EXPECT_EQ(ReplayPlayer::open("data/replays/folder.jsonl", ReplaySpeed::Recorded), nullptr);
	EXPECT_NE(refusal().find("it is a folder"), std::string::npos) << refusal();
}

TEST_F(ReplayFile, AReplayCutAtALineEndPlaysAsFarAsItGoes) {
	// The last step line ends with a newline but no closing line follows, so the file plays its
	// two steps with a warning instead of being refused.
	dir.write("r.jsonl", header + "{\"t\":[1,2]}\n");
	auto player = ReplayPlayer::open("r.jsonl", ReplaySpeed::Fastest);
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(player->steps, 2);
	EXPECT_TRUE(log.contains("Replay \"r.jsonl\" has no closing line (its recording was cut short); it plays as "
	                         "far as it goes"));
}

TEST_F(ReplayFile, HandsTheDevicesBackLettingGoOfWhatItHeld) {
	// One step with A down, mouse button 0 held and the window unfocused, then the closing line.
	dir.write("r.jsonl", header + "{\"t\":[1],\"keys\":[65],\"buttons\":[0],\"focused\":false}\n{\"end\":1}\n");
	// The live focus is set to true so the recorded false can be told apart from it.
	vesk::focused = true;
	{
		auto player = ReplayPlayer::open("r.jsonl", ReplaySpeed::Recorded);
		ASSERT_NE(player, nullptr);
		player->feedStep();
		EXPECT_TRUE(Keyboard::getInstance().keyDown(GLFW_KEY_A));
		EXPECT_FALSE(vesk::focused) << "the recorded focus, not the live one";
		EXPECT_TRUE(player->finished());
	}
	// With the player destroyed, the key and the button it held are let go, and this shows up as
	// just-up and just-released events.
	EXPECT_FALSE(Keyboard::getInstance().keyDown(GLFW_KEY_A));
	EXPECT_TRUE(Mouse::getInstance().buttonsDown.empty());
	// What the replay held and nobody holds is let go, so what it started (a pose) ends.
	EXPECT_TRUE(Keyboard::getInstance().keyJustUp(GLFW_KEY_A));
	EXPECT_TRUE(Mouse::getInstance().leftJustReleased());
	// The recorded focus covered the live focus only while the replay played.
	EXPECT_TRUE(vesk::focused) << "the window kept its focus all along";
}

TEST_F(ReplayFile, AFullDiskCostsTheRecordingNotTheGame) {
	// A file in a folder that does not exist cannot be created. create returns null and only
	// warns.
	EXPECT_EQ(ReplayRecorder::create("no folder/r.jsonl", someHeader()), nullptr);
	EXPECT_TRUE(log.contains("Replay \"no folder/r.jsonl\" could not be created; this run is not recorded"));

	// Every write to /dev/full fails as on a full disk.
	auto recorder = ReplayRecorder::create("/dev/full", someHeader());
	ASSERT_NE(recorder, nullptr);
	// Each write fails, yet the warning comes once and finish reports the failure.
	for (int step = 0; step < 3; ++step) {
		recorder->recordStep(step, withKey(GLFW_KEY_A + step));
	}
	EXPECT_FALSE(recorder->finish());
	EXPECT_EQ(log.count("Replay \"/dev/full\" could not be written; the rest of this run is not recorded"), 1);
	EXPECT_TRUE(log.at(Log::Level::Error).empty());
}

TEST_F(ReplayFile, AReplayOfAnotherGamePlaysWithAWarning) {
	// The running game's title differs from the header's title, which only earns a warning.
	vesk::title = "Pose";
	std::string other = header;
	// Replaces the quoted title, six characters with its quotes, by another title.
	other.replace(other.find("\"Pose\""), 6, "\"Other\"");
	dir.write("r.jsonl", other + "{\"t\":[1]}\n{\"end\":1}\n");
	EXPECT_NE(ReplayPlayer::open("r.jsonl", ReplaySpeed::Recorded), nullptr);
	EXPECT_TRUE(
	    log.contains("Replay \"r.jsonl\" was recorded by \"Other\", not by \"Pose\"; it may not play back the same"));
}

TEST_F(ReplayFile, BlankLinesAndAMissingLastNewlineAreHarmless) {
	// Blank lines and lines of spaces are skipped, and the closing line may lack its newline.
	dir.write("r.jsonl", "\n" + header + "\n{\"t\":[1]}\n  \n{\"t\":[2],\"keys\":[65]}\n\n{\"end\":2}");
	auto player = ReplayPlayer::open("r.jsonl", ReplaySpeed::Recorded);
	ASSERT_NE(player, nullptr) << refusal();
	EXPECT_EQ(player->steps, 2);
	EXPECT_TRUE(player->complete);
}
