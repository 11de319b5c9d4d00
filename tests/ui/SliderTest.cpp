#include "UiTestSupport.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "input/Mouse.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "render/StandardFrameBuffer.h"
#include "ui/Slider.h"
#include "ui/SliderControlled.h"
#include "ui/UILayer.h"
#include "ui/VerticalLinearLayout.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

/// Sliders in a 256 x 256 UI layer, with the pointer and the left button fed to the mouse
/// the way the window callbacks do.
class SliderTest : public UiTest {
protected:
	void SetUp() override {
		UiTest::SetUp();
		uiWorld = layer.world;
		layer.resize(0, 256, 0, 256);
		mouse.mousePositionListener(0, 0);
	}
	void TearDown() override {
		mouse.buttonsDown.clear();
		mouse.update(&step);
	}

	/// A 200-pixel slider in the layer.
	Slider* slider(float initial, float low, float high) {
		auto* s = new Slider(layer.world, initial, low, high);
		layer.addChild(s);
		s->setPixelHeight(200);
		return s;
	}

	/// The "delta" of every "change" the node dispatches from now on.
	void recordChanges(NodeUI* node) {
		node->eventManager->addEventListener(
		    "change", [this](vesk::Event* event) { deltas.push_back(event->getFloatArg("delta")); });
	}

	void frame() {
		layer.update(&step);
		mouse.update(&step);
	}
	void frames(int count) {
		for (int i = 0; i < count; ++i) {
			frame();
		}
	}

	UILayer layer{0, 0, 0, 0};
	Mouse& mouse = Mouse::getInstance();
	std::vector<float> deltas;
};

} // namespace

TEST_F(SliderTest, SetValueClampsShowsTheFractionAndReportsEachChange) {
	Slider* s = slider(0, 0, 100);
	recordChanges(s);
	EXPECT_EQ(s->getWidth(), 10.0f);
	EXPECT_TRUE(s->mouseEnabled);
	EXPECT_FALSE(s->fill->mouseEnabled || s->thumb->mouseEnabled || s->layout->mouseEnabled);

	struct Step {
		float set;
		float value;
		/// The "change" reported, or NAN for none.
		float delta;
	};
	const Step steps[] = {
	    {150, 100, 1.0f}, {150, 100, NAN}, {NAN, 100, NAN}, {25, 25, -0.75f}, {-5, 0, -0.25f}, {0, 0, NAN},
	};
	for (const Step& st : steps) {
		SCOPED_TRACE(st.set);
		deltas.clear();
		s->setValue(st.set);
		EXPECT_EQ(s->value, st.value);
		const float fraction = st.value / 100.0f;
		EXPECT_FLOAT_EQ(s->fill->getHeight(), 200.0f * fraction);
		// A textured fill would show the top part of its texture.
		const MeshInterface* bar = s->fill->background->mesh;
		EXPECT_FLOAT_EQ(bar->vertices[0].v, 1.0f - fraction);
		EXPECT_FLOAT_EQ(bar->vertices[1].v, 1.0f - fraction);
		EXPECT_EQ(bar->vertices[2].v, 1.0f);
		frame();
		if (std::isnan(st.delta)) {
			EXPECT_TRUE(deltas.empty());
		} else {
			EXPECT_EQ(deltas, std::vector<float>{st.delta});
		}
	}
}

TEST_F(SliderTest, TheMarkerIsASquareCentredOnTheTopOfTheFill) {
	Slider* s = slider(30, 0, 100);
	recordChanges(s);
	frame();
	EXPECT_EQ(deltas, std::vector<float>{0.3f}) << "the initial value is a change too";
	EXPECT_EQ(placeOf(s->fill), glm::vec3(0.0f));
	EXPECT_FLOAT_EQ(placeOf(s->thumb).y, 60.0f);
	EXPECT_EQ(s->thumb->getWidth(), 10.0f);
	EXPECT_EQ(s->thumb->getHeight(), 10.0f);

	s->setPixelWidth(16);
	s->invalidateLayout();
	frame();
	EXPECT_EQ(s->thumb->getWidth(), 16.0f);
	EXPECT_EQ(s->thumb->getHeight(), 16.0f);
	EXPECT_EQ(s->fill->getWidth(), 16.0f);

	// Drawn: black slider, white fill, and the marker straddling the fill's top edge.
	s->setMarginLeft(40);
	s->setMarginBottom(20);
	s->invalidateLayout();
	layer.background->setVisible(false);
	StandardFrameBuffer target(false);
	target.bindFrameBuffer();
	glViewport(0, 0, 256, 256);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	frame();
	glClearColor(0, 0, 1, 1);
	glClear(GL_COLOR_BUFFER_BIT);
	MatrixStack stack;
	RenderOptions options;
	options.viewPortDimensions = {0, 0, 256, 256};
	options.depthTest = false;
	layer.render(&stack, &options);
	using Rgb = std::array<int, 3>;
	const auto at = [](int x, int y) {
		unsigned char p[4];
		glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
		return Rgb{p[0], p[1], p[2]};
	};
	// The fill runs from 20 to 80, the marker from 72 to 88.
	EXPECT_EQ(at(41, 21), (Rgb{255, 255, 255}));
	EXPECT_EQ(at(41, 71), (Rgb{255, 255, 255}));
	EXPECT_EQ(at(41, 100), (Rgb{0, 0, 0}));
	EXPECT_EQ(at(41, 219), (Rgb{0, 0, 0}));
	EXPECT_EQ(at(41, 220), (Rgb{0, 0, 255})) << "above the slider";
	// The fill comes after the marker in the layout, so it covers the marker's lower half.
	EXPECT_EQ(at(41, 74), (Rgb{255, 255, 255}));
	const Rgb aboveFill = at(41, 85);
	EXPECT_NEAR(aboveFill[0], 64, 1);
	EXPECT_NEAR(aboveFill[1], 128, 1);
	EXPECT_NEAR(aboveFill[2], 128, 1);
	EXPECT_EQ(at(41, 89), (Rgb{0, 0, 0}));
	glDisable(GL_BLEND);
	FrameBufferInterface::popFrameBuffer();
}

TEST_F(SliderTest, DraggingSetsTheValueFromThePointerAndGoesOnOutsideTheSlider) {
	// Placed by its margin box and by the transform that holds it: either way the value is
	// read from the bottom of the slider that shows.
	for (bool byMargin : {true, false}) {
		SCOPED_TRACE(byMargin ? "by margin" : "by transform");
		Slider* s = slider(60, 0, 100);
		if (byMargin) {
			s->setMarginLeft(40);
			s->setMarginBottom(20);
			s->setPixelHeight(220);
		} else {
			s->translatePhysical(40, 20, 0, false);
		}
		s->invalidateLayout();
		frame();

		mouse.mousePositionListener(45, 20 + 50);
		frame(); // picked
		mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
		frames(2); // pressed, then dragged
		EXPECT_TRUE(s->isDown);
		EXPECT_FLOAT_EQ(s->value, 25.0f);

		mouse.mousePositionListener(45, 5);
		frame();
		EXPECT_EQ(s->value, 0.0f) << "below the slider";
		mouse.mousePositionListener(200, 250);
		frame();
		EXPECT_EQ(s->value, 100.0f) << "above and beside it";

		mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
		frame();
		EXPECT_FALSE(s->isDown);
		mouse.mousePositionListener(45, 20 + 150);
		frames(2);
		EXPECT_EQ(s->value, 100.0f) << "released: the pointer no longer moves it";
		layer.removeChild(s);
		delete s;
	}
}

TEST_F(SliderTest, AControlledSliderFollowsItsTargetAndIgnoresThePointer) {
	float energy = 10.0f;
	auto* s = new SliderControlled(layer.world, &energy, 0, 100);
	layer.addChild(s);
	s->setPixelHeight(200);
	recordChanges(s);
	EXPECT_FALSE(s->mouseEnabled);
	EXPECT_EQ(s->body, nullptr);
	frames(2);
	EXPECT_EQ(deltas, std::vector<float>{0.1f}) << "its initial value";

	deltas.clear();
	energy = 20.0f;
	frames(3);
	ASSERT_EQ(deltas.size(), 1u);
	EXPECT_NEAR(deltas[0], 0.1f, 1e-6f);
	EXPECT_FLOAT_EQ(s->fill->getHeight(), 40.0f);

	mouse.mousePositionListener(5, 150);
	frame();
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	frames(3);
	EXPECT_FALSE(s->isDown);
	EXPECT_EQ(s->value, 20.0f);
}

TEST_F(SliderTest, NaNNeverBecomesTheValue) {
	// A drag on a slider that lost its height, with the pointer at its bottom: 0 / 0.
	Slider* flat = slider(60, 0, 100);
	frame();
	mouse.mousePositionListener(5, 50);
	frame();
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	frames(2);
	ASSERT_TRUE(flat->isDown);
	ASSERT_FLOAT_EQ(flat->value, 25.0f);
	flat->setPixelHeight(0);
	flat->invalidateLayout();
	mouse.mousePositionListener(5, 0);
	recordChanges(flat);
	frames(3);
	EXPECT_FLOAT_EQ(flat->value, 25.0f);
	EXPECT_TRUE(deltas.empty()) << "no change with a NaN delta";
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	frame();
	layer.removeChild(flat);
	delete flat;

	Slider* fromStart = slider(NAN, 10, 20);
	EXPECT_EQ(fromStart->value, 10.0f) << "the minimum";
	EXPECT_EQ(fromStart->lastFraction, 0.0f);

	// A controlled slider whose target turns NaN keeps showing what it showed.
	float energy = 50.0f;
	auto* controlled = new SliderControlled(layer.world, &energy, 0, 100);
	layer.addChild(controlled);
	controlled->setPixelHeight(200);
	frames(2);
	deltas.clear();
	recordChanges(controlled);
	energy = NAN;
	frames(3);
	EXPECT_EQ(controlled->value, 50.0f);
	EXPECT_TRUE(deltas.empty());
	EXPECT_FLOAT_EQ(controlled->fill->getHeight(), 100.0f);
}

TEST_F(SliderTest, AnEmptyRangeShowsAFullBar) {
	Slider* s = slider(5, 5, 5);
	recordChanges(s);
	EXPECT_EQ(s->value, 5.0f);
	EXPECT_EQ(s->lastFraction, 1.0f);
	EXPECT_FLOAT_EQ(s->fill->getHeight(), 200.0f);
	s->setValue(-3);
	s->setValue(8);
	EXPECT_EQ(s->value, 5.0f);
	frame();
	EXPECT_EQ(deltas, std::vector<float>{1.0f}) << "only the initial one";

	// A press cannot move it either.
	mouse.mousePositionListener(5, 20);
	frame();
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	frames(2);
	EXPECT_TRUE(s->isDown);
	EXPECT_EQ(s->value, 5.0f);
	EXPECT_EQ(s->lastFraction, 1.0f);
}
