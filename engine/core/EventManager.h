#pragma once

#include "core/Event.h"
#include "core/NodeUpdatable.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vesk {

/// Called with the event being dispatched. Pointers it captures are the registrant's business.
using EventListener = std::function<void(Event*)>;

/// Queues events and dispatches them at the next `update`, so a reaction comes one update
/// after its cause. Listeners are kept by tag in registration order. Every event a manager
/// handles is passed on to its child managers; parent and child links are not owning and are
/// cut on both sides when either manager is destroyed. A listener must not destroy the
/// manager that is calling it.
class EventManager final : public NodeUpdatable {
public:
	EventManager() = default;
	/// Deletes the queued events without dispatching them and unlinks from parents and children.
	~EventManager() override;

	/// Queues a new event with this tag.
	void triggerEvent(const std::string& tag);
	/// Queues the event and takes ownership of it.
	void triggerEvent(Event* event);
	/// Stores a copy of the listener; an empty one is ignored.
	void addEventListener(const std::string& tag, EventListener listener);
	/// There is at least one listener for the tag.
	bool hasListeners(const std::string& tag) const;
	/// Calls the listeners for the event's tag now, then the children's; the caller keeps the event.
	void handleEvent(Event* event);
	/// Dispatches and deletes every queued event, including events queued while dispatching.
	void update(Step* step) override;

	/// Passes every event this manager handles on to the child from now on. Refuses (returns
	/// false) a link that exists already, a link to itself and one that would close a cycle,
	/// since forwarding round a cycle would never end.
	bool addChildManager(EventManager* child);
	/// Cuts the link on both sides; false when there was none.
	bool removeChildManager(EventManager* child);
	/// This manager passes its events on to the other one, directly or through children.
	bool forwardsTo(const EventManager* other) const;

	std::deque<std::unique_ptr<Event>> events;
	/// Managers that pass their events on to this one (not owning).
	std::vector<EventManager*> parents;
	/// Managers this one passes its events on to (not owning).
	std::vector<EventManager*> children;
	std::map<std::string, std::vector<EventListener>> listeners;
};

} // namespace vesk
