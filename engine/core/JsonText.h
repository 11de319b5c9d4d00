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
} // namespace vesk
