#include "core/Timeout.h"

#include "core/Step.h"

Timeout::Timeout(double targetSeconds, vesk::EventListener onComplete)
    : targetSeconds(targetSeconds), eventManager(std::make_unique<vesk::EventManager>()) {
	eventManager->addEventListener("complete", std::move(onComplete));
}

void Timeout::start() {
	if (!started) {
		eventManager->triggerEvent("start");
		started = true;
	}
}

void Timeout::complete() {
	completed = true;
	elapsedSeconds = targetSeconds;
	eventManager->triggerEvent("complete");
}

void Timeout::restart() {
	completed = false;
	started = false;
	elapsedSeconds = 0.0;
	start();
}

void Timeout::update(Step* step) {
	eventManager->update(step);
	if (completed || !started) {
		return;
	}
	elapsedSeconds += step->deltaTime;
	// Progress events cost an allocation per frame, so they are made only for an audience.
	if (eventManager->hasListeners("progress") || !eventManager->children.empty()) {
		// Capped at 1; also keeps a zero target from producing 0/0.
		const double ratio = elapsedSeconds >= targetSeconds ? 1.0 : elapsedSeconds / targetSeconds;
		auto* progress = new vesk::Event("progress");
		progress->setFloatArg("progress", static_cast<float>(ratio));
		eventManager->triggerEvent(progress);
	}
	if (elapsedSeconds >= targetSeconds) {
		complete();
	}
}
