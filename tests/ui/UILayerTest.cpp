/*
 * Tests a UI layer's pointer handling, resizing and child order by feeding the shared Mouse
 * singleton as the window callbacks would and stepping the layer one frame at a time. The recorded
 * listeners turn each dispatched event into a "frame name tag" string, and the tests compare the
 * whole list. Events are queued in one frame and reach listeners in the next, so the expected
 * frame numbers are one later than the frame where the input happened.
 */
#include "UiTestSupport.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "input/Mouse.h"
#include "physics/BulletDebugDrawer.h"
#include "render/OrthographicCamera.h"
#include "ui/HorizontalLinearLayout.h"
#include "ui/UILayer.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A 200 x 100 layer with a 50 x 20 button at (20, 10). The pointer and the left button are
/// fed to the mouse the way the window callbacks do; `frame` runs one frame of the layer.
class UILayerTest : public UiTest {
protected:
	void SetUp() override {
		UiTest::SetUp();
		// Nodes from `place` and `box` must live on the layer's own world, not the fixture's spare
		// one.
		uiWorld = layer.world;
		layer.resize(0, 200, 0, 100);
		button = place(20, 10, 50, 20);
		layer.addChild(button);
		// The pointer starts at (0, 0), outside the button, which spans x 20 to 70 and y 10 to 30.
		mouse.mousePositionListener(0, 0);
	}
	void TearDown() override {
		// The Mouse is a singleton shared by every test, so a held button must not carry over into
		// the next test.
		mouse.buttonsDown.clear();
		mouse.update(&step);
	}

	NodeUI* place(float x, float y, float w, float h) {
		NodeUI* node = box(w, h, true);
		node->setMarginLeft(x);
		node->setMarginBottom(y);
		node->boxSizing = 0;
		return node;
	}

	/// Every event the node dispatches, as "name tag", with the frame it reached listeners in.
	void record(NodeUI* node, const std::string& name) {
		for (const char* tag : {"mousedown", "mouseup", "click", "mousein", "mouseout", "mousewheel"}) {
			node->eventManager->addEventListener(tag, [this, name](vesk::Event* event) {
				std::string entry = std::to_string(frameNumber) + " " + name + " " + event->tag;
				if (event->tag == "mousewheel") {
					// std::to_string prints six decimals, so a delta of 1 is recorded as
					// "1.000000".
					entry += " " + std::to_string(event->getFloatArg("delta"));
				}
				events.push_back(entry);
			});
		}
	}

	void frame() {
		++frameNumber;
		layer.update(&step);
		mouse.update(&step);
	}
	void frames(int count) {
		for (int i = 0; i < count; ++i) {
			frame();
		}
	}

	// The zero size is replaced by the resize in SetUp.
	UILayer layer{0, 0, 0, 0};
	Mouse& mouse = Mouse::getInstance();
	NodeUI* button = nullptr;
	std::vector<std::string> events;
	int frameNumber = 0;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(UILayerTest, PressAndReleaseOverANodeClickBeforeTheRelease) {
	record(button, "b");
	mouse.mousePositionListener(30, 15);
	frame(); // picked
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	frame(); // "mousein", "mousedown" queued
	EXPECT_TRUE(events.empty());
	EXPECT_TRUE(button->isDown);
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	// The release lands in the same frame that dispatches the press. "click" reaches listeners
	// before "mouseup" in the following frame.
	frame(); // the press dispatched; "click" and "mouseup" queued
	frame();
	EXPECT_EQ(events, (Events{"3 b mousein", "3 b mousedown", "4 b click", "4 b mouseup"}));
	EXPECT_FALSE(button->isDown);
	EXPECT_TRUE(button->isHovered);
}

TEST_F(UILayerTest, MovingOutBeforeTheReleaseCancelsTheClick) {
	record(button, "b");
	mouse.mousePositionListener(30, 15);
	frame();
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	frame();
	mouse.mousePositionListener(150, 80);
	frames(2);
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	frames(2);
	// The pointer left before the release, so the release sends neither "click" nor "mouseup",
	// only the later "mouseout".
	EXPECT_EQ(events, (Events{"3 b mousein", "3 b mousedown", "5 b mouseout"}));
	EXPECT_FALSE(button->isDown);
	EXPECT_FALSE(button->isHovered);
}

TEST_F(UILayerTest, EveryNodeUnderThePointerIsHitWhereverItSits) {
	NodeUI* sibling = place(40, 5, 50, 20);
	layer.addChild(sibling);
	auto* row = new HorizontalLinearLayout(layer.world);
	layer.addChild(row);
	NodeUI* inRow = new NodeUI(layer.world, true);
	inRow->setPixelWidth(100);
	inRow->setPixelHeight(40);
	row->addChild(inRow);
	NodeUI* elsewhere = place(150, 60, 10, 10);
	layer.addChild(elsewhere);
	// The point (45, 15) lies in the button, in the sibling (x 40 to 90, y 5 to 25) and in inRow's
	// 100 x 40 box, but not in elsewhere (x 150 to 160). Every hit node gets the events, in the
	// order the nodes were added.
	for (auto [node, name] :
	     {std::pair{button, "button"}, {sibling, "sibling"}, {inRow, "inRow"}, {elsewhere, "elsewhere"}}) {
		record(node, name);
	}

	mouse.mousePositionListener(45, 15);
	frame();
	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	frames(2);
	EXPECT_EQ(events, (Events{"3 button mousein", "3 button mousedown", "3 sibling mousein", "3 sibling mousedown",
	                          "3 inRow mousein", "3 inRow mousedown"}));
	EXPECT_FALSE(row->mouseHit);
	EXPECT_FALSE(elsewhere->isHovered);
}

TEST_F(UILayerTest, TheWheelIsReportedOnlyOverTheNodeAndBeforeItsMouseIn) {
	record(button, "b");
	// With the pointer at (0, 0), over no node, the wheel produces no event.
	mouse.mouseWheelListener(3);
	frames(2);
	EXPECT_TRUE(events.empty());

	mouse.mousePositionListener(30, 15);
	frame();
	mouse.mouseWheelListener(1);
	frames(2);
	mouse.mouseWheelListener(-2);
	frames(2);
	// In the same frame the wheel event comes before "mousein".
	EXPECT_EQ(events, (Events{"5 b mousewheel 1.000000", "5 b mousein", "7 b mousewheel -2.000000"}));
}

TEST_F(UILayerTest, ResizingToANewWindowSizeMarksTheTreeDirtyAndTheSameSizeDoesNothing) {
	auto* half = new NodeUI(layer.world, false);
	layer.addChild(half);
	// Half the layer's width, so 640 gives 320 and 800 gives 400.
	half->setRationalWidth(0.5f, &layer);
	layer.resize(0, 640, 0, 480);
	frame();
	EXPECT_FALSE(half->layoutDirty);
	EXPECT_FLOAT_EQ(half->getWidth(), 320.0f);

	// Resizing to the size the layer already has leaves every dirty flag clear.
	layer.resize(0, 640, 0, 480);
	EXPECT_FALSE(half->layoutDirty);
	EXPECT_FALSE(layer.layoutDirty);

	layer.resize(0, 800, 0, 600);
	EXPECT_EQ(layer.camera->left, 0.0f);
	EXPECT_EQ(layer.camera->right, 800.0f);
	EXPECT_EQ(layer.camera->bottom, 0.0f);
	EXPECT_EQ(layer.camera->top, 600.0f);
	EXPECT_FLOAT_EQ(layer.getWidth(), 800.0f);
	EXPECT_FLOAT_EQ(layer.getHeight(), 600.0f);
	// A new size marks the layer and each node below it dirty, and the ratio width follows at
	// once: 0.5 × 800 = 400.
	EXPECT_TRUE(layer.layoutDirty && half->layoutDirty && button->layoutDirty);
	EXPECT_FLOAT_EQ(half->getWidth(), 400.0f);
}

TEST_F(UILayerTest, TheDebugDrawerStaysTheLastChildOfTheLayer) {
	EXPECT_EQ(layer.camera->name, "UILayer Camera");
	EXPECT_EQ(layer.debugDrawer->getDebugMode(), 0);
	// A transform added after the drawer sits behind it until the next frame puts the drawer back
	// at the end.
	layer.childTransform->addChild(new Transform(), false);
	EXPECT_NE(layer.childTransform->children.back(), static_cast<NodeChild*>(layer.debugDrawer));
	frame();
	EXPECT_EQ(layer.childTransform->children.back(), static_cast<NodeChild*>(layer.debugDrawer));
	EXPECT_EQ(layer.childTransform->children.front(), static_cast<NodeChild*>(layer.marginTransform));
}
