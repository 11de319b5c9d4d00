#include "core/JsonText.h"

#include <json/json.h>

#include <memory>
#include <sstream>

namespace vesk {
bool parseJson(const std::string& text, Json::Value& root, std::string& errors, bool allowComments) {
	Json::CharReaderBuilder builder;
	builder["allowComments"] = allowComments;
	const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	try {
		return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
	} catch (const Json::Exception& e) {
		errors = e.what();
		return false;
	}
}

std::string oneLineJsonProblem(const std::string& problem) {
	// The reader writes "* Line 1, Column 9" and its message below, indented; on one line the
	// message stays a single line of the log.
	std::string joined;
	std::istringstream lines(problem);
	for (std::string line; std::getline(lines, line);) {
		const std::size_t start = line.find_first_not_of(' ');
		if (start == std::string::npos) {
			continue;
		}
		line = line.substr(start);
		if (line.rfind("* ", 0) == 0) {
			line = line.substr(2) + ":";
		}
		joined += (joined.empty() ? "" : " ") + line;
	}
	return joined;
}

std::string jsonParseFailure(const std::string& path, const std::string& problem) {
	return "JSON parse failed: \"" + path + "\": " + oneLineJsonProblem(problem);
}
} // namespace vesk
