#pragma once

#include "core/NodeUpdatable.h"

#include <map>
#include <set>
#include <string>

/// One game controller in controller-independent terms: the named button and axis fields
/// hold this controller's own numbers (chosen by its name at construction; -1 where it has
/// no such control), and the per-frame state is kept in sets and maps keyed by them.
/// `update` must run exactly once per frame: the "just" sets are derived by comparing with
/// the previous frame's `buttonsDown`. The node's `name` is the controller's name.
class Joystick : public NodeUpdatable {
public:
	Joystick(int slot, float deadZone);

	/// The button is held in this frame.
	void buttonDownListener(int button);
	/// The button is not held in this frame.
	void buttonUpListener(int button);
	void clearButton(int button);
	void initDefaultMapping();
	void initPlayStationMapping();
	/// The PlayStation mapping for exactly "Wireless Controller" or "PLAYSTATION(R)3
	/// Controller", the default mapping for any other name.
	void initMappingFor(const std::string& controllerName);
	/// Polls the controller in `slot`.
	void update(Step* step) override;

	int faceButtonDown = -1;
	int faceButtonUp = -1;
	int faceButtonLeft = -1;
	int faceButtonRight = -1;
	int leftStickClick = -1;
	int rightStickClick = -1;
	int shoulderLeft = -1;
	int shoulderRight = -1;
	int select = -1;
	int homeButton = -1;
	int start = -1;
	int dpadDown = -1;
	int dpadUp = -1;
	int dpadLeft = -1;
	int dpadRight = -1;
	int axisLeftX = -1;
	int axisLeftY = -1;
	int axisTriggers = -1;
	int axisRightY = -1;
	int axisRightX = -1;

	/// Kept for readers; the engine applies no dead zone itself.
	float deadZone;
	int slot;
	std::set<int> buttonsDown;
	std::set<int> justPressedButtons;
	std::set<int> justReleasedButtons;
	std::map<int, float> axes;
	std::map<int, float> previousAxes;
};
