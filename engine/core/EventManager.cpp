#include "core/EventManager.h"

#include <algorithm>

namespace vesk {
namespace {
bool eraseOne(std::vector<EventManager*>& list, const EventManager* manager) {
	const auto found = std::find(list.begin(), list.end(), manager);
	if (found == list.end()) {
		return false;
	}
	list.erase(found);
	return true;
}
} // namespace

EventManager::~EventManager() {
	for (EventManager* parent : parents) {
		eraseOne(parent->children, this);
	}
	for (EventManager* child : children) {
		eraseOne(child->parents, this);
	}
}

void EventManager::triggerEvent(const std::string& tag) {
	triggerEvent(new Event(tag));
}

void EventManager::triggerEvent(Event* event) {
	if (event == nullptr) {
		return;
	}
	event->manager = this;
	events.emplace_back(event);
}

void EventManager::addEventListener(const std::string& tag, EventListener listener) {
	if (listener) {
		listeners[tag].push_back(std::move(listener));
	}
}

bool EventManager::hasListeners(const std::string& tag) const {
	const auto found = listeners.find(tag);
	return found != listeners.end() && !found->second.empty();
}

void EventManager::handleEvent(Event* event) {
	// A copy, so listeners added while dispatching wait for the next event.
	const auto found = listeners.find(event->tag);
	if (found != listeners.end()) {
		const std::vector<EventListener> current = found->second;
		for (const EventListener& listener : current) {
			event->currentManager = this;
			listener(event);
		}
	}
	// By index: a listener may unlink a child (or destroy one, which unlinks it) meanwhile.
	for (std::size_t i = 0; i < children.size(); ++i) {
		children[i]->handleEvent(event);
	}
}

void EventManager::update(Step*) {
	// The queue is tested again after every event, so events that listeners queue here,
	// on this manager too, are dispatched before update returns.
	while (!events.empty()) {
		std::unique_ptr<Event> event = std::move(events.front());
		events.pop_front();
		handleEvent(event.get());
	}
}

bool EventManager::addChildManager(EventManager* child) {
	if (child == nullptr || child == this || child->forwardsTo(this) ||
	    std::find(children.begin(), children.end(), child) != children.end()) {
		return false;
	}
	children.push_back(child);
	child->parents.push_back(this);
	return true;
}

bool EventManager::removeChildManager(EventManager* child) {
	if (child == nullptr || !eraseOne(children, child)) {
		return false;
	}
	eraseOne(child->parents, this);
	return true;
}

bool EventManager::forwardsTo(const EventManager* other) const {
	for (const EventManager* child : children) {
		if (child == other || child->forwardsTo(other)) {
			return true;
		}
	}
	return false;
}

} // namespace vesk
