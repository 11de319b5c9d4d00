#include "core/JsonText.h"

#include <json/json.h>

#include <memory>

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
} // namespace vesk
