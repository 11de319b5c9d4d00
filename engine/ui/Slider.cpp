#include "ui/Slider.h"

#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Transform.h"
#include "input/Mouse.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "ui/VerticalLinearLayout.h"

#include <cmath>
#include <limits>

namespace {
constexpr float floatEpsilon = std::numeric_limits<float>::epsilon();
constexpr float sliderWidth = 10.0f;
} // namespace

Slider::Slider(BulletWorld* world, float initialValue, float rangeMin, float rangeMax)
    : NodeUI(world, false), rangeMin(rangeMin), rangeMax(rangeMax), value(rangeMin) {
	setBackgroundColour(0.0f, 0.0f, 0.0f, 1.0f);
	setPixelWidth(sliderWidth);

	// Each part joins the tree at once, so the tree owns it from there on.
	layout = new VerticalLinearLayout(world);
	addChild(layout);
	layout->setRationalWidth(1.0f, this);
	layout->setRationalHeight(1.0f, this);
	layout->verticalAlignment = VerticalLinearLayout::BOTTOM;

	thumb = new NodeUI(world, false);
	layout->addChild(thumb);
	thumb->setRationalWidth(1.0f, this);
	thumb->setBackgroundColour(0.5f, 1.0f, 1.0f, 0.5f);
	// In the unit square's space, before the background's transform scales it to the box.
	thumb->background->meshTransform->translate(0.0f, -0.5f, 0.0f, false);

	fill = new NodeUI(world, false);
	layout->addChild(fill);
	fill->setRationalWidth(1.0f, this);
	fill->setRationalHeight(0.0f, this);
	fill->setBackgroundColour(1.0f, 1.0f, 1.0f, 1.0f);

	layout->invalidateLayout();
	setMouseEnabled(true);
	setValue(initialValue);
}

void Slider::autoResize() {
	NodeUI::autoResize();
	// The marker's height follows its width, read as a plain length (a fraction is of the
	// layout's height).
	const UIUnit::Plain side = UIUnit::readPlain(thumb->getWidth(true, false));
	if (side.type == UIUnit::AUTO) {
		thumb->height.type = UIUnit::AUTO;
	} else if (side.type == UIUnit::RATIONAL) {
		thumb->setRationalHeight(side.size, layout);
	} else {
		thumb->setPixelHeight(side.size);
	}
}

void Slider::setValue(float newValue) {
	// NaN passes both comparisons of the clamp; it would blank the bar and raise a "change"
	// every frame. The value stays as it was.
	if (std::isnan(newValue)) {
		return;
	}
	if (newValue > rangeMax) {
		newValue = rangeMax;
	} else if (newValue < rangeMin) {
		newValue = rangeMin;
	}
	value = newValue;
	updateView();
}

void Slider::updateView() {
	// An empty range has its only value at the maximum as much as at the minimum; it shows
	// full rather than dividing by zero.
	const float span = rangeMax - rangeMin;
	const float fraction = span != 0.0f ? (value - rangeMin) / span : 1.0f;
	if (std::abs(fraction - lastFraction) < floatEpsilon) {
		return;
	}
	const float delta = fraction - lastFraction;
	lastFraction = fraction;
	fill->setRationalHeight(fraction, this);
	MeshInterface* bar = fill->background->mesh;
	bar->setUV(0, 0.0f, 1.0f - fraction);
	bar->setUV(1, 1.0f, 1.0f - fraction);
	layout->invalidateLayout();
	fill->invalidateLayout();

	auto* change = new vesk::Event("change");
	change->setFloatArg("delta", delta);
	eventManager->triggerEvent(change);
}

void Slider::update(Step* step) {
	if (isDown) {
		// From the bottom of the padding box, which is the part of the slider that shows
		// and takes the press; the node's own position is that of its margin box.
		const float y = static_cast<float>(mouse->mouseY) - getWorldPos(0).y - marginBottom.getSize();
		const auto fraction = static_cast<float>(static_cast<double>(y) / getHeight(true, false));
		setValue(rangeMin + (rangeMax - rangeMin) * fraction);
	}
	NodeUI::update(step);
}
