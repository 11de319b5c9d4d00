/*
 * Checks when Timeout dispatches its "start", "progress" and "complete" events, measured against
 * the updates that drive it. The Watched harness numbers each update before handing it to the
 * timeout, so each logged event carries the update that dispatched it. The tests show that start()
 * dispatches nothing by itself, and that an event raised during one update reaches listeners at
 * the next one. Progress is the elapsed share of the target and is capped at 1 on the completing
 * update. The last test lets a Transform's update drive the timeout, and the timeout is freed when
 * that Transform is destroyed.
 */
#include "core/Step.h"
#include "core/Timeout.h"
#include "core/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A timeout whose "start", "progress" and "complete" are written down with the number of the
// update that dispatched them.
struct Watched {
	explicit Watched(double target, bool listenToProgress = true)
	    : timeout(target, [this](vesk::Event*) { log.push_back("complete@" + std::to_string(updates)); }) {
		timeout.eventManager->addEventListener(
		    "start", [this](vesk::Event*) { log.push_back("start@" + std::to_string(updates)); });
		if (listenToProgress) {
			timeout.eventManager->addEventListener("progress", [this](vesk::Event* event) {
				progress.push_back(event->getFloatArg("progress"));
				log.push_back("progress@" + std::to_string(updates));
			});
		}
	}
	// updates is raised before each timeout.update, so events dispatched inside that call are
	// tagged with its number, counting from 1.
	void update(double deltaTime, int times = 1) {
		step.deltaTime = deltaTime;
		for (int i = 0; i < times; ++i) {
			++updates;
			timeout.update(&step);
		}
	}

	Timeout timeout;
	Step step;
	int updates = 0;
	std::vector<std::string> log;
	std::vector<float> progress;
};
} // namespace

TEST(Timeout, ReportsStartProgressAndCompleteOneUpdateAfterRaisingThem) {
	Watched w(0.5);
	w.timeout.start();
	EXPECT_TRUE(w.log.empty());

	// With a target of 0.5 and steps of 0.2, update 1 reaches 0.2 (progress 0.4) and update 2
	// reaches 0.4 (progress 0.8). Update 3 would reach 0.6, so it completes and sets the elapsed
	// time to 0.5; each event is dispatched one update later.
	w.update(0.2, 3);
	EXPECT_TRUE(w.timeout.completed);
	EXPECT_EQ(w.timeout.elapsedSeconds, 0.5) << "completing sets the elapsed time to the target";
	EXPECT_EQ(w.log, (std::vector<std::string>{"start@1", "progress@2", "progress@3"}));

	w.update(0.2, 3);
	// The progress and complete raised in update 3 are both dispatched in update 4; updates 5 and
	// 6 add nothing, because the completed timeout stops counting.
	EXPECT_EQ(w.log, (std::vector<std::string>{"start@1", "progress@2", "progress@3", "progress@4", "complete@4"}));
	ASSERT_EQ(w.progress.size(), 3u);
	EXPECT_FLOAT_EQ(w.progress[0], 0.4f);
	EXPECT_FLOAT_EQ(w.progress[1], 0.8f);
	EXPECT_EQ(w.progress[2], 1.0f) << "an overshooting last step is capped";
	EXPECT_EQ(w.timeout.elapsedSeconds, 0.5);
}

TEST(Timeout, NeverStartedNeverFires) {
	Watched w(0.5);
	w.update(1.0, 50);
	EXPECT_TRUE(w.log.empty());
	EXPECT_EQ(w.timeout.elapsedSeconds, 0.0);
	EXPECT_FALSE(w.timeout.completed);
}

TEST(Timeout, StartingTwiceQueuesOneStart) {
	Watched w(10.0, false);
	w.timeout.start();
	w.timeout.start();
	// A second start() while the first is still queued, and a third while running, queue no
	// further "start".
	w.update(0.1);
	w.timeout.start();
	w.update(0.1, 2);
	EXPECT_EQ(w.log, std::vector<std::string>{"start@1"});
	// Three updates of 0.1 s: counting began in the first update, and no later start() reset it.
	EXPECT_DOUBLE_EQ(w.timeout.elapsedSeconds, 0.3);
}

TEST(Timeout, RestartWhileRunningCountsAgainFromZero) {
	Watched w(0.5, false);
	w.timeout.start();
	w.update(0.2, 2);
	w.timeout.restart();
	// restart() clears the elapsed 0.4 at once, but its "start" is dispatched only in update 3.
	EXPECT_EQ(w.timeout.elapsedSeconds, 0.0);
	EXPECT_TRUE(w.timeout.started);
	w.update(0.2, 4);
	// 0.6 s after the restart the target is reached in update 5 and reported in update 6.
	EXPECT_EQ(w.log, (std::vector<std::string>{"start@1", "start@3", "complete@6"}));
}

TEST(Timeout, RestartFromItsOwnCompleteListenerRepeats) {
	Step step;
	step.deltaTime = 0.2;
	int completions = 0;
	// The listener needs the timeout's own address, which exists only once it is built, so it
	// reads through self, set right after; it runs only inside update().
	Timeout* self = nullptr;
	Timeout timeout(0.3, [&](vesk::Event*) {
		++completions;
		self->restart();
	});
	self = &timeout;
	timeout.start();
	// Reached at update 2, dispatched at 3, where the restart's "start" is dispatched and
	// counting resumes at once: every second update completes.
	std::vector<int> completedAt;
	for (int update = 1; update <= 8; ++update) {
		const int before = completions;
		timeout.update(&step);
		if (completions != before) {
			completedAt.push_back(update);
		}
	}
	EXPECT_EQ(completedAt, (std::vector<int>{3, 5, 7}));
}

TEST(Timeout, MakesProgressEventsOnlyForListenersOrChildManagers) {
	Watched w(1.0, false);
	w.timeout.start();
	// With no "progress" listener and no child manager, the update queues nothing.
	w.update(0.1);
	EXPECT_TRUE(w.timeout.eventManager->events.empty());

	vesk::EventManager child;
	float forwarded = -1.0f;
	child.addEventListener("progress", [&](vesk::Event* event) { forwarded = event->getFloatArg("progress"); });
	w.timeout.eventManager->addChildManager(&child);
	// Once a child manager is attached, the progress raised here (elapsed 0.2 of a 1.0 target) is
	// queued, and it is forwarded to the child when the next update dispatches it.
	w.update(0.1);
	ASSERT_EQ(w.timeout.eventManager->events.size(), 1u);
	w.update(0.1);
	EXPECT_FLOAT_EQ(forwarded, 0.2f);
}

TEST(Timeout, CompleteOnAnIdleTimeoutFiresOnceAtTheNextUpdateAndStopsCounting) {
	Watched w(0.5);
	w.timeout.complete();
	EXPECT_TRUE(w.timeout.completed);
	EXPECT_FALSE(w.timeout.started);
	// complete() on a timeout never started sets completed but not started; the first update
	// dispatches "complete" and sets the elapsed time to the 0.5 target, and no later update
	// counts.
	w.update(0.2, 5);
	EXPECT_EQ(w.log, std::vector<std::string>{"complete@1"});
	EXPECT_EQ(w.timeout.elapsedSeconds, 0.5);

	// Completing again is not guarded against: it reports again.
	w.timeout.complete();
	w.update(0.2);
	EXPECT_EQ(w.log, (std::vector<std::string>{"complete@1", "complete@6"}));
}

TEST(Timeout, RunsInATransformTreeAndDiesWithIt) {
	Step step;
	step.deltaTime = 0.25;
	bool fired = false;
	auto* timeout = new Timeout(0.5, [&](vesk::Event*) { fired = true; });
	timeout->name = "tree timeout";
	{
		Transform root;
		// Added without a wrapper, the timeout is deleted by root when root leaves the scope, so
		// the test never deletes it.
		root.addChild(timeout, false);
		timeout->start();
		for (int i = 0; i < 3; ++i) {
			// At 0.25 s an update, 0.5 s is reached in update 2 and reported in update 3, the last
			// one run.
			root.update(&step);
		}
		EXPECT_TRUE(fired);
		// Queued events die with the tree too; the sanitizers check it.
		timeout->complete();
	}
}
