#include "UiTestSupport.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/FBOTexture.h"
#include "render/Plane.h"
#include "render/StandardFrameBuffer.h"
#include "ui/UILayer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// A layer over the whole 256 x 256 window, drawn into a frame buffer of that size the way
/// a scene draws (blending on, no depth test), with a blue 100 x 60 panel at (30, 40) that
/// holds a red and a green square inside a padding of 5.
class NodeUIRenderTest : public UiTest {
protected:
	static constexpr int size = 256;
	using Picture = std::vector<unsigned char>;

	void SetUp() override {
		UiTest::SetUp();
		target = std::make_unique<StandardFrameBuffer>(false);
		target->bindFrameBuffer();
		glViewport(0, 0, size, size);
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glDisable(GL_DEPTH_TEST);
		options.viewPortDimensions = {0, 0, size, size};
		options.depthTest = false;

		uiWorld = layer.world;
		layer.resize(0, size, 0, size);
		// The layer's own background is white like any node's; the scene shows through here.
		layer.background->setVisible(false);
		panel = box(100, 60);
		layer.addChild(panel);
		panel->boxSizing = 0;
		panel->setMarginLeft(30);
		panel->setMarginBottom(40);
		panel->setPadding(5);
		panel->setBackgroundColour(0, 0, 1, 1);
		NodeUI* red = box(20, 20);
		red->setBackgroundColour(1, 0, 0, 1);
		panel->addChild(red);
		NodeUI* green = box(10, 30);
		green->setBackgroundColour(0, 1, 0, 1);
		panel->addChild(green);
		green->translatePhysical(60, 10, 0, false);
	}
	void TearDown() override {
		glDisable(GL_BLEND);
		target.reset();
		FrameBufferInterface::popFrameBuffer();
	}

	/// One frame: update, clear, draw; then the picture, bottom row first, RGBA.
	Picture draw() {
		layer.update(&step);
		glClearColor(0, 0, 0, 0);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		MatrixStack stack;
		layer.render(&stack, &options);
		Picture picture(size * size * 4);
		glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
		return picture;
	}

	static std::array<int, 4> at(const Picture& picture, int x, int y) {
		const unsigned char* p = &picture[static_cast<std::size_t>((y * size + x) * 4)];
		return {p[0], p[1], p[2], p[3]};
	}

	std::unique_ptr<StandardFrameBuffer> target;
	RenderOptions options;
	UILayer layer{0, 0, 0, 0};
	NodeUI* panel = nullptr;
};

using Rgba = std::array<int, 4>;

/// The same picture, or where the first difference lies and how many pixels differ.
::testing::AssertionResult samePicture(const std::vector<unsigned char>& actual,
                                       const std::vector<unsigned char>& expected) {
	int differing = 0;
	std::size_t first = 0;
	for (std::size_t i = 0; i < actual.size(); i += 4) {
		if (!std::equal(&actual[i], &actual[i] + 4, &expected[i])) {
			first = differing == 0 ? i / 4 : first;
			++differing;
		}
	}
	if (differing == 0) {
		return ::testing::AssertionSuccess();
	}
	const int size = 256;
	return ::testing::AssertionFailure() << differing << " pixels differ, first at (" << first % size << ", "
	                                     << first / size << "): (" << int(actual[first * 4]) << ", "
	                                     << int(actual[first * 4 + 1]) << ", " << int(actual[first * 4 + 2]) << ", "
	                                     << int(actual[first * 4 + 3]) << ") instead of (" << int(expected[first * 4])
	                                     << ", " << int(expected[first * 4 + 1]) << ", " << int(expected[first * 4 + 2])
	                                     << ", " << int(expected[first * 4 + 3]) << ")";
}

} // namespace

TEST_F(NodeUIRenderTest, NodesDrawTheirBackgroundsAtWindowPixels) {
	const Picture picture = draw();
	// The panel's padding box runs from (30, 40) to (140, 110); its contents start at (35, 45).
	EXPECT_EQ(at(picture, 30, 40), (Rgba{0, 0, 255, 255}));
	EXPECT_EQ(at(picture, 139, 109), (Rgba{0, 0, 255, 255}));
	EXPECT_EQ(at(picture, 29, 40), (Rgba{0, 0, 0, 0}));
	EXPECT_EQ(at(picture, 140, 109), (Rgba{0, 0, 0, 0}));
	EXPECT_EQ(at(picture, 35, 45), (Rgba{255, 0, 0, 255}));
	EXPECT_EQ(at(picture, 54, 64), (Rgba{255, 0, 0, 255}));
	EXPECT_EQ(at(picture, 55, 64), (Rgba{0, 0, 255, 255}));
	EXPECT_EQ(at(picture, 95, 55), (Rgba{0, 255, 0, 255}));
	EXPECT_EQ(at(picture, 104, 84), (Rgba{0, 255, 0, 255}));
}

TEST_F(NodeUIRenderTest, ATextureModeNodeShowsWhatItWouldDrawDirectly) {
	const Picture direct = draw();
	panel->renderMode = NodeUI::TEXTURE;
	EXPECT_TRUE(samePicture(draw(), direct));
	ASSERT_NE(panel->textureMode.renderedTexture, nullptr);
	EXPECT_EQ(panel->textureMode.renderedTexture->width, 140);
	EXPECT_EQ(panel->textureMode.renderedTexture->height, 110);

	// Rebuilt from nothing after an unload.
	layer.unload();
	EXPECT_EQ(panel->textureMode.renderedTexture, nullptr);
	EXPECT_EQ(panel->textureMode.renderFrameBuffer, nullptr);
	layer.load();
	EXPECT_TRUE(samePicture(draw(), direct));

	// A change of size makes a texture of the new size.
	panel->setPixelWidth(50);
	panel->invalidateLayout();
	const Picture smaller = draw();
	EXPECT_EQ(panel->textureMode.renderedTexture->width, 90);
	EXPECT_EQ(at(smaller, 89, 50), (Rgba{0, 0, 255, 255}));
	EXPECT_EQ(at(smaller, 90, 50), (Rgba{0, 0, 0, 0}));
	// The texture holds the node's box only: the green child now reaches past it and is cut
	// off, where a direct draw shows it.
	EXPECT_EQ(at(smaller, 95, 55), (Rgba{0, 0, 0, 0}));
	panel->renderMode = NodeUI::DIRECT;
	EXPECT_EQ(at(draw(), 95, 55), (Rgba{0, 255, 0, 255}));
}

TEST_F(NodeUIRenderTest, ANodeBelowOnePixelKeepsItsLastTexture) {
	panel->renderMode = NodeUI::TEXTURE;
	const Picture before = draw();
	Texture* texture = panel->textureMode.renderedTexture;

	panel->setMarginLeft(0);
	panel->setMarginBottom(0);
	panel->setPadding(0);
	panel->setPixelWidth(0.5f);
	panel->invalidateLayout();
	EXPECT_EQ(panel->renderToTexture(&options), texture);
	EXPECT_TRUE(samePicture(draw(), before));
	EXPECT_EQ(panel->textureMode.renderedTexture, texture);

	// Not even a first texture: nothing is shown.
	panel->setVisible(false);
	NodeUI* tiny = box(0.5f, 0.5f);
	tiny->renderMode = NodeUI::TEXTURE;
	layer.addChild(tiny);
	draw();
	EXPECT_EQ(tiny->textureMode.renderedTexture, nullptr);
	EXPECT_EQ(at(draw(), 0, 0), (Rgba{0, 0, 0, 0}));
}

TEST_F(NodeUIRenderTest, ABackgroundThatShowsNothingStillLeavesItsContentsDrawn) {
	// A transparent background is left out only where blending would hide it anyway.
	struct Case {
		const char* what;
		float alpha;
		bool blending;
		Rgba shown;
	};
	const Case cases[] = {
	    {"transparent, blended", 0.0f, true, {0, 0, 0, 0}},
	    {"transparent, not blended: its colour is written", 0.0f, false, {0, 0, 255, 0}},
	    {"opaque", 1.0f, true, {0, 0, 255, 255}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.what);
		panel->setBackgroundColour(0, 0, 1, c.alpha);
		if (c.blending) {
			glEnable(GL_BLEND);
		} else {
			glDisable(GL_BLEND);
		}
		options.alphaBlending = c.blending;
		const Picture picture = draw();
		EXPECT_EQ(at(picture, 130, 100), c.shown);
		EXPECT_EQ(at(picture, 35, 45), (Rgba{255, 0, 0, 255})) << "the children are drawn";
		EXPECT_TRUE(panel->background->visible);
	}

	// A padding box without height covers no pixel; the children still show.
	panel->setPadding(0);
	panel->setPixelHeight(0);
	panel->setBackgroundColour(0, 0, 1, 1);
	glEnable(GL_BLEND);
	options.alphaBlending = true;
	panel->invalidateLayout();
	const Picture flat = draw();
	EXPECT_EQ(at(flat, 30, 40), (Rgba{255, 0, 0, 255}));
	EXPECT_EQ(at(flat, 129, 40), (Rgba{0, 0, 0, 0}));
	EXPECT_TRUE(panel->background->visible);
}

TEST_F(NodeUIRenderTest, TheUIIsDrawnWithoutDepthTestingWhichIsHandedBackAsTheOptionsHadIt) {
	/// Notes, at each draw, whether GL tests depth and whether the options say so.
	struct Probe : NodeUI {
		using NodeUI::NodeUI;
		void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
			seen.emplace_back(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, renderOptions->depthTest);
			NodeUI::render(matrixStack, renderOptions);
		}
		std::vector<std::pair<bool, bool>> seen;
	};
	auto* probe = new Probe(layer.world, false);
	probe->setPixelWidth(4);
	probe->setPixelHeight(4);
	panel->addChild(probe);
	for (int mode : {NodeUI::DIRECT, NodeUI::TEXTURE}) {
		for (bool depthTest : {true, false}) {
			SCOPED_TRACE(std::string(mode == NodeUI::TEXTURE ? "texture mode" : "direct") +
			             (depthTest ? ", depth test on" : ", depth test off"));
			panel->renderMode = mode;
			panel->invalidateLayout();
			options.depthTest = depthTest;
			depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
			probe->seen.clear();
			draw();
			ASSERT_EQ(probe->seen.size(), 1u);
			EXPECT_EQ(probe->seen[0], std::make_pair(false, false));
			EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, depthTest);
			EXPECT_EQ(options.depthTest, depthTest);
		}
	}
	glDisable(GL_DEPTH_TEST);
}
