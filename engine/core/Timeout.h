#pragma once

#include "core/EventManager.h"
#include "core/NodeChild.h"
#include "core/NodeUpdatable.h"

#include <memory>

/// Counts seconds of frame time (`Step::deltaTime`) towards a target and reports "start",
/// "progress" (float argument "progress", 0 to 1) and "complete" through its own event manager.
/// Its events are queued and reach their listeners at the next `update`, one update after
/// they were raised. A timeout runs only after `start`; `restart` runs it again. It hangs in a
/// transform tree, which updates it and deletes it; it owns its event manager.
class Timeout : public virtual NodeChild, public virtual NodeUpdatable {
public:
	Timeout(double targetSeconds, vesk::EventListener onComplete);

	/// Queues "start" the first time only.
	virtual void start();
	/// Queues "complete" even if it has already run, and stops counting.
	virtual void complete();
	/// Back to idle, then `start`.
	void restart();
	/// Dispatches the queued events first, then counts while running.
	void update(Step* step) override;

	bool completed = false;
	bool started = false;
	double elapsedSeconds = 0.0;
	double targetSeconds;
	const std::unique_ptr<vesk::EventManager> eventManager;
};
