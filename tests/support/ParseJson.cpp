/*
 * Parses with jsoncpp directly, reporting errors as a non-fatal test failure.
 */
#include "support/ParseJson.h"

#include <gtest/gtest.h>

#include <memory>

Json::Value parse(const std::string& text) {
	Json::Value root;
	const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
	std::string errors;
	EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
	return root;
}
