// Splash scenes: the engine's default pair in front of the first scene, chaining and the
// duplicate key, the fade, fitting the image into the window, skipping, the two ready-made
// animations, and the fade as it reaches the screen.
#include "audio/OpenAL_SoundSimple.h"
#include "audio/OpenAL_Source.h"
#include "core/Clock.h"
#include "core/Engine.h"
#include "core/Event.h"
#include "core/Game.h"
#include "core/Scene_Splash.h"
#include "core/Scene_Splash_Engine.h"
#include "core/Scene_Splash_Quorrin.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "render/MeshEntity.h"
#include "render/MeshInterface.h"
#include "render/OrthographicCamera.h"
#include "render/RenderTarget.h"
#include "render/Shader.h"
#include "render/ShaderComponents.h"
#include "render/Texture.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/ScriptedClock.h"
#include "support/TempWorkDir.h"

#include <AL/al.h>
#include <GLFW/glfw3.h>

#include <memory>
#include <string>
#include <vector>

namespace {
/// 8 fps: every frame time is exact in binary, so the frame a timeout ends in is known.
constexpr double period = 0.125;
constexpr float splashSeconds = 2.5f;
const RenderTarget::Pixel background{51, 102, 153, 255};
const RenderTarget::Pixel red{255, 0, 0, 255};
const RenderTarget::Pixel green{0, 255, 0, 255};
const RenderTarget::Pixel blue{0, 0, 255, 255};
const RenderTarget::Pixel white{255, 255, 255, 255};

/// An image whose quadrants are red (top left), green (top right), blue (bottom left) and
/// white (bottom right), written as a PNG; rows top first.
void writeQuadrants(const std::string& path, int width, int height) {
	std::vector<unsigned char> pixels;
	for (int y = 0; y < height; ++y) {
		for (int x = 0; x < width; ++x) {
			const bool top = y < height / 2;
			const bool left = x < width / 2;
			const RenderTarget::Pixel& c = top ? (left ? red : green) : (left ? blue : white);
			pixels.insert(pixels.end(), c.begin(), c.end());
		}
	}
	writeImage(path, width, height, 4, pixels);
}

/// A splash over a quadrant image of the given shape on a blue-grey background, lasting
/// 2.5 s. The texture is not loaded: the splash decodes it when it starts.
Scene_Splash* quadrantSplash(Game* game, int width = 8, int height = 4) {
	const std::string path = "quadrants" + std::to_string(width) + "x" + std::to_string(height) + ".png";
	writeQuadrants(path, width, height);
	return new Scene_Splash(game, new Texture(path, false, true, true),
	                        new OpenAL_SoundSimple("assets/engine basics/Quorrin.ogg", false, true, "sfx"),
	                        splashSeconds, 0.2f, 0.4f, 0.6f);
}

/// A game whose first scene is "menu" (drawn as nothing) behind a number of quadrant splashes.
class SplashGame : public Game {
public:
	explicit SplashGame(int splashes) : Game("menu", new Scene(nullptr), true), splashes(splashes) {
		currentScene->setVisible(false);
		printFps = false;
	}
	void addSplashes() override {
		for (int i = 0; i < splashes; ++i) {
			addSplash(quadrantSplash(this));
		}
	}
	Scene_Splash& splash(const std::string& key) { return dynamic_cast<Scene_Splash&>(*scenes.at(key)); }

private:
	int splashes;
};

std::vector<std::string> keysOf(const Game& game) {
	std::vector<std::string> keys;
	for (const auto& [key, scene] : game.scenes) {
		keys.push_back(key);
	}
	return keys;
}

/// Hands the splash a "progress" event now, as its timeout would.
void sendProgress(Scene_Splash& splash, float progress) {
	vesk::Event event("progress");
	event.setFloatArg("progress", progress);
	splash.timeout->eventManager->handleEvent(&event);
}

/// The texture's v at the four corners, top edge first.
std::vector<float> cornerVs(const Scene_Splash& splash) {
	std::vector<float> vs;
	for (const Vertex& vertex : splash.imageEntity->mesh->vertices) {
		vs.push_back(vertex.v);
	}
	return vs;
}

/// Splashes in a scratch folder that sees the project's assets, with the loop on a hand-driven
/// clock.
class SplashTest : public GlTest {
protected:
	TempWorkDir dir;
	LogCapture log;
	ScriptedClock clock;
	Keyboard& keyboard = Keyboard::getInstance();
	Mouse& mouse = Mouse::getInstance();

	void SetUp() override {
		GlTest::SetUp();
		dir.linkAssets();
		vesk::config.fps = 1.0 / period;
		vesk::focused = true;
	}
	/// One pass of the loop; passes are one period apart, so each makes a frame of one period
	/// of game time, the first one too.
	void frame(Game& game) {
		game.performGameLoop();
		clock.now += period;
	}
	/// What the loop does after a drawn frame: the "just" input states are forgotten.
	void endFrame() {
		keyboard.update(nullptr);
		mouse.update(nullptr);
	}
};
} // namespace

TEST_F(SplashTest, TheDefaultHookShowsTheEngineSplashThenTheMakersThenTheFirstScene) {
	Game game("menu", new Scene(nullptr), true);
	game.currentScene->setVisible(false);
	game.printFps = false;
	game.init();
	EXPECT_EQ(keysOf(game), (std::vector<std::string>{"SCENE_SPLASH1", "SCENE_SPLASH2", "menu"}));
	auto* engine = dynamic_cast<Scene_Splash_Engine*>(game.scenes.at("SCENE_SPLASH1"));
	auto* makers = dynamic_cast<Scene_Splash_Quorrin*>(game.scenes.at("SCENE_SPLASH2"));
	ASSERT_NE(engine, nullptr);
	ASSERT_NE(makers, nullptr);
	EXPECT_EQ(engine->nextScene, "SCENE_SPLASH2");
	EXPECT_EQ(makers->nextScene, "menu");
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH1");
	EXPECT_EQ(game.currentScene, engine);
	EXPECT_EQ(engine->texture->width, 0) << "nothing is decoded before a splash runs";
	const std::size_t shaders = Shader::allShaders.size();

	frame(game);
	EXPECT_EQ(engine->texture->width, 768);
	EXPECT_EQ(engine->aspectRatio, 2.0f);
	EXPECT_EQ(engine->sound->source->state, AL_PLAYING);
	EXPECT_NE(makers->sound->source->state, AL_PLAYING) << "the next splash waits its turn";

	// 10 s: the 80th frame reaches them, the 81st delivers "complete" and switches.
	for (int k = 2; k <= 80; ++k) {
		frame(game);
	}
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH1");
	frame(game);
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH2");
	EXPECT_EQ(game.currentScene, makers);
	EXPECT_FALSE(game.scenes.contains("SCENE_SPLASH1"));
	EXPECT_EQ(Shader::allShaders.size(), shaders - 1) << "the engine splash is deleted with its shader";

	// 4 s: the makers' first frame already counts one period, so 32 frames reach them.
	for (int k = 1; k <= 32; ++k) {
		frame(game);
	}
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH2");
	EXPECT_EQ(makers->sound->source->state, AL_PLAYING);
	EXPECT_EQ(makers->aspectRatio, 2.0f);
	frame(game);
	EXPECT_EQ(game.currentSceneKey, "menu");
	EXPECT_EQ(keysOf(game), (std::vector<std::string>{"menu"}));
	EXPECT_EQ(Shader::allShaders.size(), shaders - 2);
	EXPECT_TRUE(log.at(Log::Level::Warning).empty());
}

TEST_F(SplashTest, AddedSplashesRunInInsertionOrderAndTheLastLeadsToTheFirstScene) {
	SplashGame none(0);
	none.init();
	EXPECT_EQ(none.currentSceneKey, "menu");
	EXPECT_EQ(none.currentScene, none.scenes.at("menu"));
	EXPECT_EQ(none.scenes.size(), 1u);

	SplashGame one(1);
	one.init();
	EXPECT_EQ(one.currentSceneKey, "SCENE_SPLASH1");
	EXPECT_EQ(one.splash("SCENE_SPLASH1").nextScene, "menu");

	SplashGame three(3);
	three.init();
	EXPECT_EQ(three.splashCount, 3u);
	EXPECT_EQ(three.currentSceneKey, "SCENE_SPLASH1");
	EXPECT_EQ(three.currentScene, three.scenes.at("SCENE_SPLASH1"));
	EXPECT_EQ(three.splash("SCENE_SPLASH1").nextScene, "SCENE_SPLASH2");
	EXPECT_EQ(three.splash("SCENE_SPLASH2").nextScene, "SCENE_SPLASH3");
	EXPECT_EQ(three.splash("SCENE_SPLASH3").nextScene, "menu");
	EXPECT_EQ(three.scenes.size(), 4u);
}

TEST_F(SplashTest, ASplashUnderATakenKeyStopsTheProgram) {
	StopOnError stop;
	Game game("SCENE_SPLASH1", new Scene(nullptr), true);
	try {
		game.addSplash(quadrantSplash(&game));
		ADD_FAILURE() << "did not stop";
	} catch (const EngineStop& e) {
		EXPECT_EQ(std::string(e.what()),
		          "Scene with name\"SCENE_SPLASH1\" already exists, splash scene could not be inserted.");
	}
	EXPECT_EQ(game.scenes.size(), 1u);
}

TEST_F(SplashTest, FadesInOverTheFirstTenthAndOutOverTheLast) {
	const std::unique_ptr<Scene_Splash> splash(quadrantSplash(nullptr));
	EXPECT_EQ(splash->alphaComponent->alpha, 0.0f) << "invisible until the first progress";
	const struct {
		float progress, alpha;
	} cases[] = {{0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.5f, 1.0f}, {0.9f, 1.0f}, {0.95f, 0.5f}, {1.0f, 0.0f}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.progress);
		splash->alphaComponent->dirty = false;
		sendProgress(*splash, c.progress);
		EXPECT_NEAR(splash->alphaComponent->alpha, c.alpha, 1e-6f);
		EXPECT_TRUE(splash->alphaComponent->dirty) << "the new alpha is sent at the next draw";
	}
}

TEST_F(SplashTest, TheImageKeepsItsShapeCentredInTheWindowAndIsASquareUntilItStarts) {
	glfwSetWindowSize(vesk::window, 640, 480);
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	ASSERT_EQ(width, 640);
	ASSERT_EQ(height, 480);
	const struct {
		int imageWidth, imageHeight;
		glm::vec3 size;
	} cases[] = {{8, 4, {640.0f, 320.0f, 1.0f}}, {4, 8, {240.0f, 480.0f, 1.0f}}};
	for (const auto& c : cases) {
		SCOPED_TRACE(std::to_string(c.imageWidth) + "x" + std::to_string(c.imageHeight));
		const std::unique_ptr<Scene_Splash> splash(quadrantSplash(nullptr, c.imageWidth, c.imageHeight));
		Transform* image = splash->imageEntity->childTransform;
		splash->update(&vesk::step);
		EXPECT_EQ(image->getScaleVector(), glm::vec3(480.0f, 480.0f, 1.0f)) << "fitted before the image is known";
		EXPECT_EQ(splash->alphaComponent->alpha, 0.0f);
		EXPECT_EQ(image->getTranslationVector(), glm::vec3(320.0f, 240.0f, 0.0f));
		const OrthographicCamera& camera = *splash->camera;
		EXPECT_EQ((std::vector<float>{camera.left, camera.right, camera.bottom, camera.top}),
		          (std::vector<float>{0.0f, 640.0f, 0.0f, 480.0f}))
		    << "one world unit per window pixel";

		splash->update(&vesk::step);
		EXPECT_EQ(image->getScaleVector(), c.size);
		EXPECT_EQ(image->getTranslationVector(), glm::vec3(320.0f, 240.0f, 0.0f));
	}
	glfwSetWindowSize(vesk::window, 256, 256);
}

TEST_F(SplashTest, ReleasingEnterOrTheLeftButtonSkipsOnceAndHoldingDoesNot) {
	const struct {
		const char* name;
		bool isMouse;
		int code;
		bool skips;
	} cases[] = {
	    {"Enter", false, GLFW_KEY_ENTER, true},
	    {"keypad Enter", false, GLFW_KEY_KP_ENTER, false},
	    {"Space", false, GLFW_KEY_SPACE, false},
	    {"left button", true, GLFW_MOUSE_BUTTON_LEFT, true},
	    {"right button", true, GLFW_MOUSE_BUTTON_RIGHT, false},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		LogCapture switches;
		SplashGame game(1);
		game.init();
		Scene_Splash& splash = game.splash("SCENE_SPLASH1");
		Step step;
		step.deltaTime = 0.01;
		splash.update(&step);
		endFrame();

		c.isMouse ? mouse.mouseDownListener(c.code) : keyboard.keyDownListener(c.code);
		splash.update(&step);
		endFrame();
		splash.update(&step);
		endFrame();
		EXPECT_FALSE(game.switchingScene) << "pressing and holding";
		EXPECT_EQ(splash.sound->source->state, AL_PLAYING);

		c.isMouse ? mouse.mouseUpListener(c.code) : keyboard.keyUpListener(c.code);
		splash.update(&step);
		EXPECT_EQ(game.switchingScene, c.skips) << "the switch is asked for in the frame of the release";
		EXPECT_EQ(splash.sound->source->state, c.skips ? AL_STOPPED : AL_PLAYING);
		endFrame();
		splash.update(&step);
		EXPECT_EQ(switches.count("newSceneKey: menu"), c.skips ? 1 : 0);
		endFrame();
	}
}

TEST_F(SplashTest, TheReleaseThatSkipsOneSplashDoesNotAlsoSkipTheNext) {
	SplashGame game(2);
	game.init();
	frame(game);
	keyboard.keyDownListener(GLFW_KEY_ENTER);
	frame(game);
	keyboard.keyUpListener(GLFW_KEY_ENTER);
	frame(game);
	ASSERT_EQ(game.currentSceneKey, "SCENE_SPLASH2");
	// The switching frame cleared no input, so the next splash's first update still sees the
	// release.
	ASSERT_TRUE(keyboard.keyJustUp(GLFW_KEY_ENTER));
	frame(game);
	frame(game);
	EXPECT_EQ(game.currentSceneKey, "SCENE_SPLASH2");
	EXPECT_EQ(log.count("newSceneKey: menu"), 0);

	mouse.mouseDownListener(GLFW_MOUSE_BUTTON_LEFT);
	mouse.mouseUpListener(GLFW_MOUSE_BUTTON_LEFT);
	frame(game);
	EXPECT_EQ(game.currentSceneKey, "menu") << "a new release skips it";
}

TEST_F(SplashTest, TheEngineSplashRollsTheImageIntoPlaceAndAwayWithAFaintFlicker) {
	const std::unique_ptr<Scene_Splash> splash(new Scene_Splash_Engine(nullptr));
	EXPECT_EQ(splash->imageEntity->mesh->uvEdgeMode, static_cast<GLenum>(GL_REPEAT)) << "it rolls through repeats";
	const struct {
		float progress, offset, alpha;
	} cases[] = {
	    {0.0f, 0.0f, 0.0f},  {0.3f, -43.75f, 0.2373047f}, {0.6f, -50.0f, 1.0f},
	    {0.75f, 0.0f, 1.0f}, {1.0f, -8.192f, 0.0625f},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.progress);
		splash->imageEntity->mesh->dirty = false;
		sendProgress(*splash, c.progress);
		const std::vector<float> v = cornerVs(*splash);
		ASSERT_EQ(v.size(), 4u);
		// The jitter adds less than 0.005 to the offset, the flicker takes less than 0.1 off
		// the alpha.
		EXPECT_GE(v[0], c.offset - 1e-4f);
		EXPECT_LT(v[0], c.offset + 0.005f);
		EXPECT_EQ(v[1], v[0]);
		EXPECT_EQ(v[2], v[0] + 1.0f);
		EXPECT_EQ(v[3], v[0] + 1.0f);
		EXPECT_TRUE(splash->imageEntity->mesh->dirty);
		EXPECT_LE(splash->alphaComponent->alpha, c.alpha + 1e-5f);
		EXPECT_GT(splash->alphaComponent->alpha, c.alpha - 0.1f);
	}
}

TEST_F(SplashTest, TheMakersSplashSpringsInAndIsPulledOffTheTop) {
	const std::unique_ptr<Scene_Splash> splash(new Scene_Splash_Quorrin(nullptr));
	EXPECT_EQ(splash->imageEntity->mesh->uvEdgeMode, static_cast<GLenum>(GL_CLAMP_TO_EDGE))
	    << "one copy of the picture slides; none repeats into view";
	const struct {
		float progress, offset;
	} cases[] = {{0.0f, -1.0f}, {0.375f, 0.0072951f}, {0.75f, -0.03125f}, {1.0f, -1.0f}};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.progress);
		sendProgress(*splash, c.progress);
		const std::vector<float> v = cornerVs(*splash);
		EXPECT_NEAR(v[0], c.offset, 1e-4f);
		EXPECT_EQ(v[1], v[0]);
		EXPECT_EQ(v[2], v[0] + 1.0f);
		EXPECT_EQ(v[3], v[0] + 1.0f);
	}
	sendProgress(*splash, 0.05f);
	EXPECT_NEAR(splash->alphaComponent->alpha, 0.5f, 1e-6f) << "the plain fade stays";
}

TEST_F(SplashTest, TheImageFadesInOverTheBackground) {
	// The 256 x 256 window draws into a 64 x 64 target: the 2:1 image covers rows 16 to 47.
	RenderTarget target;
	SplashGame game(1);
	game.fullWindowViewport = false;
	game.init();
	const auto mix = [](const RenderTarget::Pixel& colour, float alpha) {
		RenderTarget::Pixel result{};
		for (std::size_t i = 0; i < 3; ++i) {
			result[i] = static_cast<int>(colour[i] * alpha + background[i] * (1.0f - alpha) + 0.5f);
		}
		result[3] = static_cast<int>(255.0f * (alpha * alpha + 1.0f - alpha) + 0.5f);
		return result;
	};
	const auto expectImage = [&](float alpha) {
		EXPECT_TRUE(near(target.pixel(16, 40), mix(red, alpha), 2));
		EXPECT_TRUE(near(target.pixel(48, 40), mix(green, alpha), 2));
		EXPECT_TRUE(near(target.pixel(16, 24), mix(blue, alpha), 2));
		EXPECT_TRUE(near(target.pixel(48, 24), mix(white, alpha), 2));
		EXPECT_TRUE(near(target.pixel(32, 4), background, 0)) << "the band below";
		EXPECT_TRUE(near(target.pixel(32, 59), background, 0)) << "the band above";
	};

	// The first frame starts the splash; its progress events arrive one frame later each.
	frame(game);
	expectImage(0.0f);
	frame(game);
	expectImage(0.5f);
	frame(game);
	expectImage(1.0f);
}
