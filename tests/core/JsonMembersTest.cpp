/*
 * Checks the JSON helpers: valueAs converts a parsed value to bool, int, float, double or string,
 * and when the value's kind cannot give that type it returns nothing and writes the library's
 * reason into a problem string. The member readers give a fallback for a member that is missing,
 * null or unconvertible, or whose holder is not an object at all. Each conversion table goes
 * through one helper that checks the value and the exact problem text together.
 */
#include "core/JsonMembers.h"
#include "support/ParseJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {
template <typename T> struct Conversion {
	const char* json;
	/// Empty when the kind cannot give a T.
	std::optional<T> value;
	/// The library's message then.
	std::string problem;
};

// Each row starts from an empty problem string, so a row that converts must leave it empty, and a
// row that fails must give the whole message word for word.
template <typename T> void expectConversions(const std::vector<Conversion<T>>& cases) {
	for (const Conversion<T>& c : cases) {
		// Any failure is labelled with the JSON text of its row.
		SCOPED_TRACE(c.json);
		std::string problem;
		EXPECT_EQ(vesk::valueAs<T>(parse(c.json), &problem), c.value);
		EXPECT_EQ(problem, c.problem);
	}
}
} // namespace

// The settings file stops with these messages, and content reads its defaults where they occur.
TEST(JsonMembers, ValuesConvertTheLibrarysWayOrSayWhyNot) {
	// Numbers and null give a bool: 0 and null give false, and 2.5 gives true. Text and objects
	// never give a bool, even text that reads as yes.
	expectConversions<bool>({{"true", true, ""},
	                         {"0", false, ""},
	                         {"2.5", true, ""},
	                         {"null", false, ""},
	                         {R"("yes")", std::nullopt, "Value is not convertible to bool."},
	                         {R"({"on": true})", std::nullopt, "Value is not convertible to bool."}});
	// Fractions are cut toward zero, so 7.9 gives 7, and null gives 0. 1e12 is parsed as a double
	// and 4294967296 (2^32) as an integer. Both overflow an int, and each gets its own message.
	expectConversions<int>({{"7", 7, ""},
	                        {"7.9", 7, ""},
	                        {"true", 1, ""},
	                        {"null", 0, ""},
	                        {"1e12", std::nullopt, "double out of Int range"},
	                        {"4294967296", std::nullopt, "LargestInt out of Int range"},
	                        {R"("seven")", std::nullopt, "Value is not convertible to Int."}});
	// Text that spells a number is still text, so it is refused as a float here and would be
	// refused as a double too.
	expectConversions<float>({{"0.25", 0.25f, ""}, {R"("1.5")", std::nullopt, "Value is not convertible to float."}});
	expectConversions<double>({{"-3", -3.0, ""}, {"[1]", std::nullopt, "Value is not convertible to double."}});
	// Numbers and bools give their written form and null gives the empty string. An array is
	// refused, with a message worded differently from the numeric kinds.
	expectConversions<std::string>({{R"("hi")", "hi", ""},
	                                {"3", "3", ""},
	                                {"false", "false", ""},
	                                {"null", "", ""},
	                                {"[1]", std::nullopt, "Type is not convertible to string"}});
}

TEST(JsonMembers, MissingNullOrUnconvertibleMembersReadAsTheFallback) {
	// One object holds every case: a string, a present null, an array, a number read as a bool or
	// a float, and text read as a float.
	const Json::Value object = parse(R"({"name": "poser", "none": null, "list": [1], "flag": 1, "size": "big"})");
	EXPECT_EQ(vesk::stringMember(object, "name", "x"), "poser");
	EXPECT_EQ(vesk::stringMember(object, "missing", "x"), "x");
	EXPECT_EQ(vesk::stringMember(object, "none", "x"), "x");
	EXPECT_EQ(vesk::stringMember(object, "list", "x"), "x");
	EXPECT_TRUE(vesk::boolMember(object, "flag", false));
	// Text where a float is wanted falls back to 2.0f, while the number 1 under "flag" reads as
	// 1.0f.
	EXPECT_EQ(vesk::floatMember(object, "size", 2.0f), 2.0f);
	EXPECT_EQ(vesk::floatMember(object, "flag", 2.0f), 1.0f);

	// Members of what is not an object are missing, where the library would throw.
	for (const char* notAnObject : {"[1, 2]", "3", R"("text")", "null"}) {
		SCOPED_TRACE(notAnObject);
		const Json::Value value = parse(notAnObject);
		// Asking an array, number, string or null for a member gives null rather than an
		// exception, and the readers built on it fall back.
		EXPECT_EQ(vesk::findMember(value, "name"), nullptr);
		EXPECT_TRUE(vesk::memberOf(value, "name").isNull());
		EXPECT_EQ(vesk::stringMember(value, "name", "x"), "x");
	}
	// A present null is found; only a missing member is not.
	EXPECT_NE(vesk::findMember(object, "none"), nullptr);
	// findMember tells a present null apart from an absent key, which stringMember alone cannot
	// do.
	EXPECT_EQ(vesk::findMember(object, "missing"), nullptr);
}
