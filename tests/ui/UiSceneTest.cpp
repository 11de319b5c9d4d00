// A game's scene that draws its UI layer alone, or after a scene draw without a camera, in the
// game's real frames: the text looks the same whatever GL state the previous draw left, and
// the missing camera is reported once.
#include "core/Engine.h"
#include "core/Game.h"
#include "core/Scene.h"
#include "core/Step.h"
#include "render/ComponentShaderText.h"
#include "render/Plane.h"
#include "render/ShaderComponents.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ScriptedClock.h"
#include "ui/Font.h"
#include "ui/TextLabel.h"
#include "ui/UIBackground.h"
#include "ui/UILayer.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string openSans = std::string(NIMBREL_SOURCE_DIR) + "/assets/engine basics/OpenSans-Regular.ttf";
constexpr int side = 256;
using Picture = std::vector<unsigned char>;

/// White text on black in a layer over the window. Before the layer draws, `leaveState` sets
/// GL up as some earlier draw of the frame might have left it; with `sceneDraw` the scene's
/// own draw (with no camera) comes first.
class TextScene : public Scene {
public:
	explicit TextScene(Game* game) : Scene(game), font(openSans, false, PIXELS, 40.0f) {
		shader->incrementReferenceCount();
		shader->textComponent->textColor = {1.0f, 1.0f, 1.0f, 1.0f};
		layer->background->setVisible(false);
		auto* label = new TextLabel(layer->world, &font, shader);
		label->background->setVisible(false);
		layer->addChild(label);
		label->setMarginLeft(10);
		label->setMarginBottom(100);
		label->setText("Nimbrel");
	}
	~TextScene() override {
		layer.reset();
		shader->decrementAndDelete();
	}

	void update(Step* step) override {
		Scene::update(step);
		layer->update(step);
	}
	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override {
		glClearColor(0, 0, 0, 1);
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		if (sceneDraw) {
			Scene::render(matrixStack, renderOptions);
		}
		leaveState();
		layer->render(matrixStack, renderOptions);
		picture.assign(side * side * 4, 0);
		glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
	}

	Font font;
	ComponentShaderText* shader = new ComponentShaderText();
	std::unique_ptr<UILayer> layer = std::make_unique<UILayer>(0, side, 0, side);
	bool sceneDraw = false;
	std::function<void()> leaveState = [] {};
	Picture picture;
};

class UiSceneTest : public GlTest {
protected:
	void SetUp() override {
		GlTest::SetUp();
		game.printFps = false;
	}
	/// One loop pass that makes one frame; the picture the scene drew.
	const Picture& frame() {
		const auto before = vesk::step.cycles;
		clock.now += (1.0 / 60.0) * (1.0 + 1e-9);
		game.performGameLoop();
		EXPECT_EQ(vesk::step.cycles, before + 1);
		return scene->picture;
	}

	ScriptedClock clock;
	LogCapture log;
	TextScene* scene = nullptr;
	Game game{"text", scene = new TextScene(&game), true};
};

/// Pixels that differ between two pictures.
int differing(const Picture& actual, const Picture& expected) {
	int count = 0;
	for (std::size_t i = 0; i < actual.size(); i += 4) {
		count += std::equal(&actual[i], &actual[i] + 4, &expected[i]) ? 0 : 1;
	}
	return count;
}

int lit(const Picture& picture) {
	int count = 0;
	for (std::size_t i = 0; i < picture.size(); i += 4) {
		count += picture[i] > 0 ? 1 : 0;
	}
	return count;
}

} // namespace

TEST_F(UiSceneTest, TextIsBlendedWhateverStateThePreviousDrawLeftAndAMissingCameraIsSaidOnce) {
	// The picture with blending set as the layer needs it.
	scene->leaveState = [] {
		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	};
	// The label lays out in the first update; its second frame shows it as it stays.
	frame();
	const Picture expected = frame();
	// Glyph edges blend into the black: some grey, and far fewer lit pixels than the boxes of
	// the glyphs would cover.
	const int litPixels = lit(expected);
	EXPECT_GT(litPixels, 200);
	ASSERT_LT(litPixels, 2200);

	struct Case {
		const char* name;
		bool sceneDraw;
		std::function<void()> leaveState;
	};
	const Case cases[] = {
	    {"blending off", false, [] { glDisable(GL_BLEND); }},
	    {"adding blend", false,
	     [] {
		     glEnable(GL_BLEND);
		     glBlendFunc(GL_ONE, GL_ONE);
	     }},
	    {"scene draw without a camera, then blending off", true, [] { glDisable(GL_BLEND); }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		scene->sceneDraw = c.sceneDraw;
		scene->leaveState = c.leaveState;
		for (int i = 0; i < 3; ++i) {
			EXPECT_EQ(differing(frame(), expected), 0)
			    << "frame " << i << ": " << lit(scene->picture) << " lit pixels, not " << litPixels;
		}
	}
	EXPECT_EQ(log.count("No active camera; scene cannot be rendered."), 1);
	glDisable(GL_BLEND);
	EXPECT_TRUE(noGlError());
}
