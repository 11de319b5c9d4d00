/*
 * Tests Event's reading of JSON arguments into three separate typed maps (float, int, string) and
 * EventManager's dispatch. triggerEvent queues an event and sets its manager; update dispatches
 * the queue in order to the listeners of each tag and deletes the events. handleEvent dispatches a
 * single event at once and forwards it to child managers depth-first. Parent and child links are
 * stored on both sides, so either destructor can cut them, and links that would form a cycle are
 * refused.
 */
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Step.h"
#include "support/LogCapture.h"
#include "support/ParseJson.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Records "tag@manager-name" for every listener call.
struct Recorder {
	std::vector<std::string> calls;
	vesk::EventListener as(const std::string& who) {
		// The listener captures this, so the Recorder must outlive every dispatch that can call
		// it.
		return [this, who](vesk::Event* event) { calls.push_back(event->tag + "@" + who); };
	}
};
} // namespace

TEST(Event, ReadsArgumentsFromJson) {
	struct Case {
		const char* name;
		const char* argument;
		float floatValue;
		int intValue;
		const char* stringValue;
		bool anyArgument;
	};
	// Type names match in any case, and an untyped number goes to the float map. An untyped
	// boolean is dropped without a log. A declared type with no value still stores a zero, so
	// exactly one argument exists.
	const Case cases[] = {
	    {"number without type becomes a float", R"({"value": 3})", 3.0f, 0, "", true},
	    {"real without type", R"({"value": 2.5})", 2.5f, 0, "", true},
	    {"text without type", R"({"value": "hi"})", 0.0f, 0, "hi", true},
	    {"boolean without type is skipped", R"({"value": true})", 0.0f, 0, "", false},
	    {"lower-case int", R"({"type": "int", "value": 3})", 0.0f, 3, "", true},
	    {"mixed-case float", R"({"type": "Float", "value": 1.25})", 1.25f, 0, "", true},
	    {"double goes to the float map", R"({"type": "DOUBLE", "value": 0.5})", 0.5f, 0, "", true},
	    {"string", R"({"type": "string", "value": "x y"})", 0.0f, 0, "x y", true},
	    {"missing value reads as zero", R"({"type": "INT"})", 0.0f, 0, "", true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		LogCapture log;
		// Builds {"type": "said", "args": {"a": <argument>}}, so "a" is the only argument each
		// case can store.
		vesk::Event event(parse(std::string(R"({"type": "said", "args": {"a": )") + c.argument + "}}"));
		EXPECT_EQ(event.tag, "said");
		EXPECT_EQ(event.getFloatArg("a"), c.floatValue);
		EXPECT_EQ(event.getIntArg("a"), c.intValue);
		EXPECT_EQ(event.getStringArg("a"), c.stringValue);
		// Summing across the three maps catches an argument that landed in the wrong map or in
		// more than one.
		const std::size_t stored = event.floatArgs.size() + event.intArgs.size() + event.stringArgs.size();
		EXPECT_EQ(stored, c.anyArgument ? 1u : 0u);
		EXPECT_TRUE(log.messages.empty());
	}
}

TEST(Event, SkipsArgumentsOfUnknownTypeWithAnError) {
	LogCapture log;
	// The bad argument is skipped on its own and logged as an error, while the good one beside it
	// is still read.
	vesk::Event event(parse(R"({"type": "t", "args": {
		"bad": {"type": "vector", "value": 3},
		"good": {"type": "int", "value": 7}}})"));
	EXPECT_EQ(event.getIntArg("good"), 7);
	EXPECT_TRUE(event.floatArgs.empty());
	EXPECT_EQ(event.intArgs.size(), 1u);
	EXPECT_TRUE(event.stringArgs.empty());
	EXPECT_EQ(log.at(Log::Level::Error), std::vector<std::string>{"Invalid argument type"});
}

TEST(Event, MalformedJsonGivesAnEmptyEventOrSkipsTheArgument) {
	LogCapture log;
	// Shapes jsoncpp would throw on if asked naively: no crash, no error, nothing invented.
	for (const char* text : {R"([1, 2])", R"({"type": [1], "args": [1]})", R"({"args": {"a": 5}})",
	                         R"({"args": {"a": {"type": {"x": 1}, "value": 1}}})"}) {
		SCOPED_TRACE(text);
		vesk::Event event(parse(text));
		EXPECT_TRUE(event.floatArgs.empty() && event.intArgs.empty() && event.stringArgs.empty());
	}
	// A declared type the value cannot take is skipped with a warning.
	vesk::Event event(parse(R"({"args": {"n": {"type": "float", "value": "abc"},
		"i": {"type": "int", "value": 1e12}, "s": {"type": "string", "value": [1]}}})"));
	EXPECT_TRUE(event.floatArgs.empty() && event.intArgs.empty() && event.stringArgs.empty());
	EXPECT_EQ(log.at(Log::Level::Warning).size(), 3u);
	// Of all the messages logged in this test, exactly one reads "Invalid argument type".
	EXPECT_EQ(log.count("Invalid argument type"), 1);
}

TEST(Event, ArgumentMapsAreIndependentAndReadingNeverInserts) {
	vesk::Event event("e");
	event.setFloatArg("x", 1.5f);
	event.setIntArg("x", 2);
	event.setStringArg("x", "three");
	// Setting the same key again in one map overwrites it, so the int is 4, while the float and
	// string under "x" are untouched.
	event.setIntArg("x", 4);
	EXPECT_EQ(event.getFloatArg("x"), 1.5f);
	EXPECT_EQ(event.getIntArg("x"), 4);
	EXPECT_EQ(event.getStringArg("x"), "three");

	EXPECT_EQ(event.getFloatArg("absent"), 0.0f);
	EXPECT_EQ(event.getIntArg("absent"), 0);
	EXPECT_EQ(event.getStringArg("absent"), "");
	// The total stays 3, so the getters returned defaults for "absent" without inserting it.
	EXPECT_EQ(event.floatArgs.size() + event.intArgs.size() + event.stringArgs.size(), 3u);
	EXPECT_EQ(event.manager, nullptr);
	EXPECT_EQ(event.currentManager, nullptr);
}

TEST(EventManager, DispatchesQueuedEventsInOrderAtUpdateAndDeletesThem) {
	vesk::EventManager manager;
	Recorder recorder;
	manager.addEventListener("a", recorder.as("first"));
	manager.addEventListener("a", recorder.as("second"));
	manager.addEventListener("b", recorder.as("first"));
	// An empty listener is registered here; after the update, hasListeners reports false for
	// "unused".
	manager.addEventListener("unused", vesk::EventListener());

	auto* withArgument = new vesk::Event("b");
	withArgument->setFloatArg("delta", -1.0f);
	float delta = 0.0f;
	manager.addEventListener("b", [&](vesk::Event* event) {
		delta = event->getFloatArg("delta");
		EXPECT_EQ(event->manager, &manager);
		EXPECT_EQ(event->currentManager, &manager);
	});
	manager.triggerEvent("a");
	manager.triggerEvent(withArgument);
	manager.triggerEvent("nobody listens");
	// The manager is set when the event is queued, before any dispatch.
	EXPECT_EQ(withArgument->manager, &manager);
	EXPECT_TRUE(recorder.calls.empty());

	Step step;
	manager.update(&step);
	// Listeners run in the order they were added, per event in queue order. The queued "nobody
	// listens" event is dropped without a call.
	EXPECT_EQ(recorder.calls, (std::vector<std::string>{"a@first", "a@second", "b@first"}));
	EXPECT_EQ(delta, -1.0f);
	EXPECT_TRUE(manager.events.empty());
	EXPECT_FALSE(manager.hasListeners("unused"));
}

TEST(EventManager, EventsQueuedByListenersAreDispatchedInTheSameUpdate) {
	vesk::EventManager manager;
	vesk::EventManager other;
	std::vector<std::string> calls;
	manager.addEventListener("ping", [&](vesk::Event*) {
		calls.push_back("ping");
		// "pong" is queued on the same manager during its update and is dispatched before that
		// update returns. "elsewhere" stays queued in the other manager, which only its own update
		// drains.
		manager.triggerEvent("pong");
		other.triggerEvent("elsewhere");
	});
	manager.addEventListener("pong", [&](vesk::Event*) { calls.push_back("pong"); });
	other.addEventListener("elsewhere", [&](vesk::Event*) { calls.push_back("elsewhere"); });

	manager.triggerEvent("ping");
	manager.triggerEvent("after");
	Step step;
	manager.update(&step);
	EXPECT_EQ(calls, (std::vector<std::string>{"ping", "pong"}));
	EXPECT_EQ(other.events.size(), 1u);
}

TEST(EventManager, ListenersAddedDuringDispatchWaitForTheNextEvent) {
	vesk::EventManager manager;
	int late = 0;
	// handleEvent dispatches at once without queueing. It does not delete the event, so one stack
	// Event can be handled twice.
	manager.addEventListener("e", [&](vesk::Event*) { manager.addEventListener("e", [&](vesk::Event*) { ++late; }); });
	vesk::Event event("e");
	manager.handleEvent(&event);
	EXPECT_EQ(late, 0);
	manager.handleEvent(&event);
	EXPECT_EQ(late, 1);
}

TEST(EventManager, DestructionDeletesQueuedEventsWithoutCallingListeners) {
	int calls = 0;
	{
		vesk::EventManager manager;
		manager.addEventListener("e", [&](vesk::Event*) { ++calls; });
		// Covers both ways of queueing: by tag, where the manager builds the event, and by heap
		// pointer, which the manager then owns.
		manager.triggerEvent("e");
		manager.triggerEvent(new vesk::Event("e"));
	}
	// The sanitizers prove the queued events were freed.
	EXPECT_EQ(calls, 0);
}

TEST(EventManager, ForwardsHandledEventsToChildrenDepthFirst) {
	vesk::EventManager root;
	vesk::EventManager left;
	vesk::EventManager right;
	vesk::EventManager grandchild;
	ASSERT_TRUE(root.addChildManager(&left));
	ASSERT_TRUE(root.addChildManager(&right));
	ASSERT_TRUE(left.addChildManager(&grandchild));

	std::vector<std::string> calls;
	auto record = [&](const std::string& who) { return [&calls, who](vesk::Event*) { calls.push_back(who); }; };
	vesk::EventManager* seenBy = nullptr;
	root.addEventListener("e", record("root"));
	left.addEventListener("e", record("left"));
	right.addEventListener("e", [&](vesk::Event* event) {
		seenBy = event->currentManager;
		calls.push_back("right");
	});
	grandchild.addEventListener("e", record("grandchild"));

	// root.update drains only root's queue. Each handled event goes to root, then to left and its
	// grandchild, then to right, with currentManager set to whichever manager is calling.
	root.triggerEvent("e");
	left.triggerEvent("e");
	Step step;
	root.update(&step);
	EXPECT_EQ(calls, (std::vector<std::string>{"root", "left", "grandchild", "right"}));
	EXPECT_EQ(seenBy, &right);
	// A child only forwards what it handles itself; its queue waits for its own update.
	calls.clear();
	left.update(&step);
	EXPECT_EQ(calls, (std::vector<std::string>{"left", "grandchild"}));
}

TEST(EventManager, LinksAreKeptOnBothSidesAndCutByEitherDestructor) {
	vesk::EventManager parent;
	vesk::EventManager child;
	EXPECT_TRUE(parent.addChildManager(&child));
	EXPECT_EQ(parent.children, std::vector<vesk::EventManager*>{&child});
	EXPECT_EQ(child.parents, std::vector<vesk::EventManager*>{&parent});

	// A duplicate link, a self link and a reverse link that would make a cycle are all refused
	// without changing either list.
	EXPECT_FALSE(parent.addChildManager(&child)) << "duplicate";
	EXPECT_FALSE(parent.addChildManager(&parent)) << "itself";
	EXPECT_FALSE(child.addChildManager(&parent)) << "cycle";
	EXPECT_EQ(parent.children.size(), 1u);
	EXPECT_TRUE(parent.parents.empty());

	{
		vesk::EventManager grandchild;
		EXPECT_TRUE(child.addChildManager(&grandchild));
		// A cycle through an intermediate manager is refused too. Leaving the block destroys the
		// grandchild, which removes itself from child.children.
		EXPECT_FALSE(grandchild.addChildManager(&parent)) << "longer cycle";
	}
	EXPECT_TRUE(child.children.empty());
	{
		auto* middle = new vesk::EventManager();
		parent.addChildManager(middle);
		middle->addChildManager(&child);
		// Deleting the middle manager unlinks it from both sides and leaves the direct
		// parent-to-child link as it was.
		delete middle;
	}
	EXPECT_EQ(parent.children, std::vector<vesk::EventManager*>{&child});
	EXPECT_EQ(child.parents, std::vector<vesk::EventManager*>{&parent});

	EXPECT_TRUE(parent.removeChildManager(&child));
	EXPECT_FALSE(parent.removeChildManager(&child));
	EXPECT_TRUE(parent.children.empty());
	EXPECT_TRUE(child.parents.empty());
}

TEST(EventManager, AChildDestroyedByAListenerIsNotCalled) {
	vesk::EventManager root;
	auto* doomed = new vesk::EventManager();
	vesk::EventManager survivor;
	root.addChildManager(doomed);
	root.addChildManager(&survivor);
	int survivorCalls = 0;
	survivor.addEventListener("e", [&](vesk::Event*) { ++survivorCalls; });
	// The listener deletes a child during dispatch. Forwarding then skips it, and the survivor is
	// still called exactly once.
	root.addEventListener("e", [&](vesk::Event*) { delete doomed; });
	vesk::Event event("e");
	root.handleEvent(&event);
	EXPECT_EQ(survivorCalls, 1);
	EXPECT_EQ(root.children, std::vector<vesk::EventManager*>{&survivor});
}
