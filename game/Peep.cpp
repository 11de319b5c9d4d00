#include "Peep.h"

#include "MY_Scene_Base.h"
#include "core/Engine.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Random.h"
#include "core/Timeout.h"
#include "core/Transform.h"

#include <cmath>

namespace {
/// The marker rises a tenth of a pixel of the 64-pixel frame per frame at 60 frames a second.
constexpr float plusRisePerFrame = 0.0015625f;

double walkPace() {
	return 0.1 + 0.15 * Peep::randomUnit();
}
} // namespace

float Peep::randomUnit() {
	return static_cast<float>(vesk::randomInt(0, (1 << 30) - 1)) * 0x1p-30f;
}

Peep::Peep(BulletWorld* world) : NodeUI(world, false) {
	boxSizing = 0;
	MY_Scene_Base::showPicture(this, "peep");

	picTexTimeout = new Timeout(0.5, [this](vesk::Event*) { MY_Scene_Base::showPicture(this, "peep"); });
	childTransform->addChild(picTexTimeout, false);
	picTexTimeout->name = "pic tex timeout";

	pic1Timeout = new Timeout(3.5 + 6.5 * randomUnit(), [this](vesk::Event*) {
		// Only near the middle of the screen; elsewhere it tries again after the same wait.
		const float m = marginLeft.rationalSize;
		if (m > -0.5f && m < 0.5f) {
			MY_Scene_Base::showPicture(this, "peep-ready");
			pic2Timeout->restart();
		} else {
			pic1Timeout->restart();
		}
	});
	pic1Timeout->start();
	childTransform->addChild(pic1Timeout, false);
	pic1Timeout->name = "pic 1 timeout";

	pic2Timeout = new Timeout(0.45, [this](vesk::Event*) {
		MY_Scene_Base::showPicture(this, "peep-flash");
		flashPending = true;
		pic1Timeout->restart();
		picTexTimeout->restart();
	});
	childTransform->addChild(pic2Timeout, false);
	pic2Timeout->name = "pic 2 timeout";

	walkTimeout = new Timeout(walkPace(), [this](vesk::Event*) {
		walkTimeout->restart();
		stepPending = true;
	});
	walkTimeout->start();
	childTransform->addChild(walkTimeout, false);
	walkTimeout->name = "walk timeout";

	speedTimeout = new Timeout(0.5 + 2.0 * randomUnit(), [this](vesk::Event*) {
		speedTimeout->restart();
		// The step under way keeps its elapsed time and ends at the new pace.
		walkTimeout->targetSeconds = walkPace();
	});
	speedTimeout->start();
	childTransform->addChild(speedTimeout, false);
	speedTimeout->name = "speed timeout";

	plus = new NodeUI(world, false);
	addChild(plus, true);
	plus->setRationalWidth(1.0f, this);
	plus->setRationalHeight(1.0f, this);
	// A fraction set directly: the margin setter would read 0 as a pixel length.
	plus->marginBottom.setFraction(0.0f, &height);
	plus->setVisible(false);
	plus->boxSizing = 0;
	MY_Scene_Base::showPicture(plus, "plus");

	plusTimeout = new Timeout(0.75, [this](vesk::Event*) { plus->setVisible(false); });
	plusTimeout->eventManager->addEventListener("progress", [this](vesk::Event* event) {
		plus->marginBottom.rationalSize += plusRisePerFrame * MY_Scene_Base::ruleFrames(&vesk::step);
		plus->autoResize();
		// Fades along a quarter circle: slowly at first, then quickly.
		const float p = event->getFloatArg("progress");
		const float alpha = (std::sqrt(1.0f - p * p) - 1.0f) + 1.0f;
		plus->setBackgroundColour(1.0f, 1.0f, 1.0f, alpha);
	});
	plusTimeout->eventManager->addEventListener("start", [this](vesk::Event*) {
		plus->marginBottom.rationalSize = 0.0f;
		plus->setVisible(true);
	});
	childTransform->addChild(plusTimeout, false);
}
