/*
 * Checks how a conversation asset is built from scenario JSON: its dialogue steps, each step's
 * text lines, triggers and conditions, and its options. Most tests write a one-asset scenario
 * through the fixture, construct a Scenario from it and fetch the conversation "talk". The others
 * build Conversation, Dialogue or Option straight from parsed JSON with a null scenario. The last
 * two tests follow a condition from its file entry to its event, which carries the scenario's
 * path, and then to the predicate that the scenario's implementation table registers for its tag.
 */
#include "ContentTest.h"
#include "content/AssetConversation.h"
#include "content/Condition.h"
#include "content/Conversation.h"
#include "content/Dialogue.h"
#include "content/Option.h"
#include "core/Event.h"
#include "support/LogCapture.h"
#include "support/ParseJson.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <map>
#include <memory>

namespace {
// The scenario is kept as a member, not a local, because tests read the returned conversation and
// compare against the scenario pointer after conversationOf returns.
class ConversationTest : public ContentTest {
protected:
	/// The conversation "talk" of a scenario read from "assets/scenario.json".
	Conversation& conversationOf(const std::string& asset) {
		// The asset text becomes the only element of the asset list, and its id must be "talk" for
		// the lookup below.
		writeScenario("[" + asset + "]");
		scenario = std::make_unique<Scenario>("assets/scenario.json");
		auto* found = dynamic_cast<AssetConversation*>(scenario->getAsset("conversation", "talk"));
		EXPECT_NE(found, nullptr);
		return *found->conversation;
	}

	// Replaced on each call to conversationOf, so it always holds the scenario that made the
	// latest conversation.
	std::unique_ptr<Scenario> scenario;
};
} // namespace

// Built from an empty object with no scenario, each class falls back to its own placeholders, and
// both current indices start at -1.
TEST(ConversationDefaultsTest, MissingMembersTakeTheirDefaults) {
	const Json::Value empty(Json::objectValue);
	Conversation conversation(empty, nullptr);
	EXPECT_EQ(conversation.id, "NO_ID");
	EXPECT_EQ(conversation.currentDialogue, -1);
	EXPECT_TRUE(conversation.dialogue.empty());
	EXPECT_TRUE(conversation.options.empty());

	Dialogue step(empty, nullptr);
	EXPECT_EQ(step.speaker, "NO_SPEAKER_DEFINED");
	EXPECT_EQ(step.currentText, -1);
	EXPECT_TRUE(step.text.empty());
	EXPECT_TRUE(step.triggers.empty());
	EXPECT_TRUE(step.conditions.empty());

	// Option takes only the JSON, and a choice with no target gets "END".
	Option option(empty);
	EXPECT_EQ(option.label, "");
	EXPECT_EQ(option.convoId, "END");
}

// Arrays keep their file order. The number 3 among the text lines comes back as the string "3".
// The trigger arg "times" is typed INT, so it is read with getIntArg. The second option has no
// convoId and gets "END".
TEST_F(ConversationTest, StepsLinesEventsAndChoicesKeepTheFileOrder) {
	Conversation& talk = conversationOf(R"({
		"type": "conversation", "id": "talk",
		"dialogue": [
			{"speaker": "Pip", "text": ["Hello.", "Nice day.", 3],
			 "triggers": [{"type": "wave", "args": {"times": {"type": "INT", "value": 2}}}, {"type": "smile"}]},
			{"speaker": "Bo"}
		],
		"options": [{"label": "Bye", "convoId": "farewell"}, {"label": "Stay"}]
	})");
	EXPECT_EQ(talk.id, "talk");
	EXPECT_EQ(talk.scenario, scenario.get());
	ASSERT_EQ(talk.dialogue.size(), 2u);
	const Dialogue& first = *talk.dialogue[0];
	EXPECT_EQ(first.speaker, "Pip");
	EXPECT_EQ(first.text, (std::vector<std::string>{"Hello.", "Nice day.", "3"}));
	ASSERT_EQ(first.triggers.size(), 2u);
	EXPECT_EQ(first.triggers[0]->tag, "wave");
	EXPECT_EQ(first.triggers[0]->getIntArg("times"), 2);
	EXPECT_EQ(first.triggers[1]->tag, "smile");
	EXPECT_EQ(talk.dialogue[1]->speaker, "Bo");
	EXPECT_TRUE(talk.dialogue[1]->text.empty());
	ASSERT_EQ(talk.options.size(), 2u);
	EXPECT_EQ(talk.options[0]->label, "Bye");
	EXPECT_EQ(talk.options[0]->convoId, "farewell");
	EXPECT_EQ(talk.options[1]->convoId, "END");
}

// When a list member is an object, its member values are taken in the JSON library's member order
// rather than the written order. For example, text {"y": "two", "x": "one"} yields one, two. Any
// other kind of value gives an empty list rather than an error.
TEST_F(ConversationTest, ListsGivenAsObjectsTakeTheirMemberValuesOtherKindsGiveNone) {
	Conversation& talk = conversationOf(R"({
		"type": "conversation", "id": "talk",
		"dialogue": {"b": {"speaker": "second", "text": {"y": "two", "x": "one"}}, "a": {"speaker": "first"}},
		"options": {"only": {"label": "Go"}}
	})");
	ASSERT_EQ(talk.dialogue.size(), 2u);
	// The JSON library keeps an object's members in name order.
	EXPECT_EQ(talk.dialogue[0]->speaker, "first");
	EXPECT_EQ(talk.dialogue[1]->speaker, "second");
	EXPECT_EQ(talk.dialogue[1]->text, (std::vector<std::string>{"one", "two"}));
	ASSERT_EQ(talk.options.size(), 1u);
	EXPECT_EQ(talk.options[0]->label, "Go");

	// Each kind is pasted raw into the JSON text, so the string case carries its own quotes.
	for (const char* kind : {"\"text\"", "12", "null", "true"}) {
		SCOPED_TRACE(kind);
		const std::string member = kind;
		// With no scenario, only the parsing of the lists is exercised.
		Conversation other(parse(R"({"dialogue": )" + member + R"(, "options": )" + member + "}"), nullptr);
		EXPECT_TRUE(other.dialogue.empty());
		EXPECT_TRUE(other.options.empty());
		Dialogue step(
		    parse(R"({"text": )" + member + R"(, "triggers": )" + member + R"(, "conditions": )" + member + "}"),
		    nullptr);
		EXPECT_TRUE(step.text.empty());
		EXPECT_TRUE(step.triggers.empty());
		EXPECT_TRUE(step.conditions.empty());
	}
}

// Each condition's event gets a "scenario" string arg holding the scenario's source path, beside
// any args from the file. A condition with no args therefore ends with that single string arg and
// no float or int args.
TEST_F(ConversationTest, AConditionCarriesTheNameOfItsScenarioFile) {
	Conversation& talk = conversationOf(R"({
		"type": "conversation", "id": "talk",
		"dialogue": [{"conditions": [{"type": "hasKey"},
		                             {"type": "atLeast", "args": {"n": {"type": "INT", "value": 3}}}]}]
	})");
	ASSERT_EQ(talk.dialogue.size(), 1u);
	const auto& conditions = talk.dialogue[0]->conditions;
	ASSERT_EQ(conditions.size(), 2u);
	const vesk::Event& hasKey = *conditions[0]->event;
	EXPECT_EQ(hasKey.tag, "hasKey");
	EXPECT_EQ(hasKey.stringArgs, (std::map<std::string, std::string>{{"scenario", "assets/scenario.json"}}));
	EXPECT_TRUE(hasKey.floatArgs.empty());
	EXPECT_TRUE(hasKey.intArgs.empty());
	EXPECT_EQ(conditions[1]->event->getIntArg("n"), 3);
	EXPECT_EQ(conditions[1]->event->getStringArg("scenario"), "assets/scenario.json");
	EXPECT_EQ(conditions[1]->scenario, scenario.get());
}

// Evaluation looks the event's tag up in the scenario's conditionImplementations table. Three
// cases are covered: no table, a tag with an entry, and a tag without one. A missing entry logs an
// error and gives false, and under StopOnError that error throws EngineStop instead.
TEST_F(ConversationTest, ConditionsAskThePredicateRegisteredForTheirTag) {
	Conversation& talk = conversationOf(R"({
		"type": "conversation", "id": "talk",
		"dialogue": [{"conditions": [{"type": "atLeast", "args": {"n": {"type": "INT", "value": 3}}},
		                             {"type": "unknown"}]}]
	})");
	Condition& atLeast = *talk.dialogue[0]->conditions[0];
	Condition& unknown = *talk.dialogue[0]->conditions[1];
	const std::string missing = "No condition implementation found for condition ";

	{
		// No table at all: every condition fails.
		LogCapture log;
		// conditionImplementations starts null, so this is the no-table case.
		EXPECT_FALSE(atLeast.evaluate());
		EXPECT_EQ(log.at(Log::Level::Error), std::vector<std::string>{missing + "atLeast"});
	}

	int coins = 5;
	vesk::Event* asked = nullptr;
	// coins is captured by reference, so changing it between calls changes the answer without
	// touching the table. asked shows that the predicate receives the condition's own event.
	ConditionImplementations implementations{{"atLeast", [&](vesk::Event* event) {
		                                          asked = event;
		                                          return coins >= event->getIntArg("n");
	                                          }}};
	// The scenario holds only a pointer, so implementations must outlive every evaluate call
	// below.
	scenario->conditionImplementations = &implementations;
	LogCapture log;
	EXPECT_TRUE(atLeast.evaluate());
	EXPECT_EQ(asked, atLeast.event.get());
	coins = 2;
	EXPECT_FALSE(atLeast.evaluate());
	// A found predicate logs nothing, whether it answers true or false.
	EXPECT_TRUE(log.messages.empty());

	EXPECT_FALSE(unknown.evaluate());
	EXPECT_EQ(log.at(Log::Level::Error), std::vector<std::string>{missing + "unknown"});

	// From here on, a logged error throws instead of letting evaluate return false.
	StopOnError stop;
	EXPECT_THROW(unknown.evaluate(), EngineStop);
}
