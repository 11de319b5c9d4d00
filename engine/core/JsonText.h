#pragma once

#include <string>

namespace Json {
class Value;
}

namespace vesk {
/// Parses JSON text into `root`. False, with the reader's message in `errors`, when the text is
/// not JSON, including nesting deeper than the reader allows (which it signals by throwing).
/// `allowComments` accepts // and /* */ comments, as authored content files may carry them.
bool parseJson(const std::string& text, Json::Value& root, std::string& errors, bool allowComments = false);
/// The message for a file that is not the JSON it must be: "JSON parse failed: ", the path in
/// quotes, ": " and the problem on one line ("Line 1, Column 9: Missing ',' or '}' ...").
std::string jsonParseFailure(const std::string& path, const std::string& problem);
/// The reader's message on one line: "Line 1, Column 9: Missing ',' or '}' ...".
std::string oneLineJsonProblem(const std::string& problem);
} // namespace vesk
