#pragma once

#include <json/json.h>

#include <string>

/// The JSON document in `text`, read by the JSON library itself (not through the engine); text
/// that does not parse fails the calling test and gives a null value.
Json::Value parse(const std::string& text);
