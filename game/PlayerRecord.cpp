/*
 * Loads and saves the player's record as a JSON object of "best", "rounds" and "caught". A missing
 * key reads as 0 or false, and anything else malformed sends the file aside under a new name.
 * `load` runs first, then `roundBegun` and `roundEnded` each rewrite the whole file through
 * `save`. `writable` decides whether saving happens at all: `load` clears it when the path holds
 * something other than a file, or when an unreadable file cannot be renamed.
 */
#include "PlayerRecord.h"

#include "core/Files.h"
#include "core/JsonText.h"
#include "core/Log.h"

#include <json/json.h>

#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {
/// A whole number from 0 up, or nothing.
bool readCount(const Json::Value& root, const char* key, int& count) {
	// On a const value, a key that is absent reads as null, so an older record without it still
	// loads.
	const Json::Value& member = root[key];
	if (member.isNull()) {
		count = 0;
		return true;
	}
	if (!member.isInt() || member.asInt() < 0) {
		return false;
	}
	count = member.asInt();
	return true;
}
} // namespace

PlayerRecord::PlayerRecord(std::string path) : path(std::move(path)) {
}

void PlayerRecord::load() {
	std::error_code error;
	// symlink_status: a dangling link still counts as present and goes on to the checks below.
	if (!fs::exists(fs::symlink_status(path, error))) {
		return;
	}
	const std::string notAFile = vesk::notAFileReason(path);
	if (!notAFile.empty()) {
		Log::warn("The player's record \"" + path + "\" is not read (" + notAFile +
		          "); nothing is kept until it is moved away");
		writable = false;
		return;
	}
	std::string problem;
	const std::optional<std::string> text = vesk::tryReadFile(path, problem);
	Json::Value root;
	std::string errors;
	if (!text) {
		// The reader's words already name the file.
	} else if (text->empty()) {
		problem = "it is empty";
	} else if (!vesk::parseJson(*text, root, errors)) {
		problem = vesk::oneLineJsonProblem(errors);
	} else if (!root.isObject() || !readCount(root, "best", best) || !readCount(root, "rounds", rounds) ||
	           !(root["caught"].isNull() || root["caught"].isBool())) {
		problem = "it is not a record of \"best\" and \"rounds\" (whole numbers) and \"caught\" (true or false)";
	} else {
		caught = root["caught"].asBool();
		return;
	}
	// `readCount` may already have set `best` before a later check failed, so every field goes
	// back to a new player's.
	best = 0;
	rounds = 0;
	caught = false;
	// Kept under a free name beside it: a record the game cannot read may still be the player's.
	const fs::path file(path);
	const std::string folder = file.parent_path().empty() ? "" : file.parent_path().string() + "/";
	const std::string aside = folder + vesk::unusedName(folder, file.stem().string() + "-unreadable", ".json");
	fs::rename(path, aside, error);
	if (error) {
		Log::warn("The player's record \"" + path + "\" could not be read (" + problem + ") nor moved aside (" +
		          error.message() + "); nothing is kept in this run");
		writable = false;
		return;
	}
	Log::warn("The player's record \"" + path + "\" could not be read (" + problem + "); it is kept as \"" + aside +
	          "\" and a new record begins");
}

void PlayerRecord::roundBegun() {
	// Capped, so counting never overflows; the record then stays at the largest int.
	if (rounds < std::numeric_limits<int>::max()) {
		++rounds;
	}
	save();
}

void PlayerRecord::flashCaught() {
	caught = true;
}

bool PlayerRecord::roundEnded(int score) {
	// Strictly greater: tying the best does not count as beating it.
	const bool beaten = score > best;
	if (beaten) {
		best = score;
	}
	save();
	return beaten;
}

bool PlayerRecord::teaches() const {
	// Rounds are counted as they begin, so with 2 here the first and second rounds teach (rounds 1
	// and 2) and the third does not.
	return !caught && rounds <= teachingRounds;
}

void PlayerRecord::save() {
	if (!writable) {
		return;
	}
	Json::Value root(Json::objectValue);
	root["best"] = best;
	root["rounds"] = rounds;
	root["caught"] = caught;
	Json::StreamWriterBuilder builder;
	builder["indentation"] = "\t";
	std::string problem;
	if (vesk::replaceFile(path, Json::writeString(builder, root) + '\n', problem) != vesk::WriteResult::Written &&
	    !std::exchange(writeWarned, true)) {
		Log::warn("The player's record could not be kept in \"" + path + "\" (" + problem + "); play goes on");
	}
}
