#include "content/AssetFont.h"

#include "core/JsonMembers.h"
#include "core/Log.h"
#include "ui/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {
std::string lowerCase(std::string text) {
	std::transform(text.begin(), text.end(), text.begin(),
	               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
	return text;
}

std::string withoutLast(const std::string& text, std::size_t count) {
	return text.substr(0, text.size() - std::min(count, text.size()));
}

/// The number at the start of the text (leading spaces allowed), as a float; false when
/// there is none or it is not finite.
bool readNumber(const std::string& text, float& number) {
	const char* start = text.c_str();
	char* end = nullptr;
	number = std::strtof(start, &end);
	return end != start && std::isfinite(number);
}
} // namespace

AssetFont::AssetFont(const Json::Value& json, Scenario* scenario) : Asset(json, scenario) {
	const std::string path =
	    resolveSource(json, "assets/fonts/", "NO_FONT", "Loaded font without a src: Open Sans substitution in effect.",
	                  "assets/engine basics/OpenSans-Regular.ttf");
	const std::string sizeText = vesk::stringMember(json, "size", "5%");
	const std::string lowered = lowerCase(sizeText);
	FontSizeUnit unit = POINTS;
	std::string number;
	if (lowered.find("px") != std::string::npos) {
		unit = PIXELS;
		number = withoutLast(lowered, 2);
	} else if (lowered.find('%') != std::string::npos) {
		unit = PERCENT;
		number = withoutLast(lowered, 1);
	} else {
		// Any two letters name points; a size must always carry a unit.
		number = withoutLast(lowered, 2);
	}
	float size = 0.0f;
	if (!readNumber(number, size)) {
		Log::error("Font size \"" + sizeText + "\" is not a number.");
		// Going on without stop-on-error: the size a font without one gets.
		unit = PERCENT;
		size = 5.0f;
	}
	font = new Font(path, false, unit, size);
	font->antiAliased = vesk::boolMember(json, "antiAliased", false);
}

AssetFont::~AssetFont() {
	delete font;
}

AssetFont* AssetFont::create(const Json::Value& json, Scenario* scenario) {
	return new AssetFont(json, scenario);
}

void AssetFont::load() {
	if (loaded) {
		return;
	}
	font->load();
	NodeLoadable::load();
}

void AssetFont::unload() {
	if (!loaded) {
		return;
	}
	font->unload();
	NodeLoadable::unload();
}
