#include "MY_Scene_Main.h"

#include "GameOver.h"
#include "MY_Game.h"
#include "MY_ResourceManager.h"
#include "Peep.h"
#include "audio/OpenAL_Sound.h"
#include "content/AssetAudio.h"
#include "content/AssetFont.h"
#include "core/Engine.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Random.h"
#include "core/RenderOptions.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "render/ComponentShaderText.h"
#include "render/LowResolutionFrame.h"
#include "render/MeshInterface.h"
#include "render/Plane.h"
#include "render/Shader.h"
#include "ui/Font.h"
#include "ui/SliderControlled.h"
#include "ui/TextLabelControlled.h"
#include "ui/UILayer.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace {
/// Below this the game is over.
constexpr float exhausted = FLT_EPSILON;

OpenAL_Sound* sound(const char* id) {
	return MY_ResourceManager::getAudio(id)->sound;
}

/// A photographer stands 0 to 4 pixels below the floor line, so the walk bobs.
float randomBob() {
	return static_cast<float>(vesk::randomInt(-4, 0)) * MY_Scene_Main::framePixel;
}

/// Each fade keeps three quarters per frame at 60 frames a second (so the same share per
/// second at any rate) and snaps to 0 once it is faint.
void decay(float& value, float ruleFrames) {
	const float lost = ruleFrames == 1.0f ? 0.25f : 1.0f - std::pow(0.75f, ruleFrames);
	value -= value * lost;
	if (std::abs(value) < 0.1f) {
		value = 0.0f;
	}
}

/// How many times a count of rule frames, advancing by `ruleFrames` a frame, passed a
/// multiple of `period` in the frame numbered `cycle`: at 60 frames a second, 1 exactly when
/// the cycle is a multiple of the period.
std::uint64_t multiplesPassed(std::uint64_t cycle, float ruleFrames, std::uint64_t period) {
	if (cycle == 0) {
		return 0;
	}
	const auto before = static_cast<std::uint64_t>(std::floor(static_cast<double>(cycle - 1) * ruleFrames / period));
	const auto now = static_cast<std::uint64_t>(std::floor(static_cast<double>(cycle) * ruleFrames / period));
	return now - before;
}
} // namespace

MY_Scene_Main::MY_Scene_Main(Game* game)
    : MY_Scene_Base(game), surfaceShader(new Shader("assets/RenderSurface_1", false, true)) {
	// The effects take the first reference, so a shader that does not compile goes with the
	// surface that failed to load it rather than staying behind with this scene's reference.
	frame->setEffects(surfaceShader);
	surfaceShader->incrementReferenceCount();

	backgroundLayer = new NodeUI(uiLayer->world, false);
	poserLayer = new NodeUI(uiLayer->world, false);
	peepLayer = new NodeUI(uiLayer->world, false);
	for (NodeUI* layer : {backgroundLayer, poserLayer, peepLayer}) {
		layer->setRationalHeight(1.0f, uiLayer);
	}
	for (NodeUI* layer : {backgroundLayer, poserLayer, peepLayer}) {
		layer->setRationalWidth(1.0f, uiLayer);
	}
	// In drawing order: the room behind the poser, the photographers in front.
	for (NodeUI* layer : {backgroundLayer, poserLayer, peepLayer}) {
		uiLayer->addChild(layer, false);
	}
	backgroundLayer->background->setVisible(false);
	showPicture(backgroundLayer, "bg");
	showPicture(poserLayer, "poser");
	peepLayer->background->setVisible(false);

	for (int i = 1; i <= 3; ++i) {
		clouds.push_back(newLayerNode(backgroundLayer, ("cloud_" + std::to_string(i)).c_str())->background->mesh);
	}
	// The room, whose window panes let the clouds show through.
	newLayerNode(backgroundLayer, "bg");

	snapshot = new NodeUI(uiLayer->world, false);
	uiLayer->addChild(snapshot, true);
	snapshot->setRationalHeight(1.0f, uiLayer);
	snapshot->setRationalWidth(1.0f, uiLayer);
	nearestFiltering(snapshot);
	snapshot->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f);

	// The "+10" of a catch rises while the snapshot of that catch is up, so it is drawn over it.
	plusLayer = new NodeUI(uiLayer->world, false);
	plusLayer->setRationalHeight(1.0f, uiLayer);
	plusLayer->setRationalWidth(1.0f, uiLayer);
	uiLayer->addChild(plusLayer, false);
	plusLayer->background->setVisible(false);

	hint = new NodeUI(uiLayer->world, false);
	hint->setRationalHeight(1.0f, uiLayer);
	hint->setRationalWidth(1.0f, uiLayer);
	uiLayer->addChild(hint, true);
	showPicture(hint, "HOLD");
	hint->setVisible(false);

	poseTimeout = new Timeout(0.5, [this](vesk::Event*) { snapshot->setBackgroundColour(1.0f, 1.0f, 1.0f, 0.0f); });
	poseTimeout->eventManager->addEventListener("start", [this](vesk::Event*) {
		snapshot->setBackgroundColour(1.0f, 1.0f, 1.0f, 1.0f);
		showPicture(snapshot, "uiPose_" + std::to_string(vesk::randomInt(1, 13)));
	});
	poseTimeout->eventManager->addEventListener("progress", [this](vesk::Event* event) {
		// Fades along a quarter circle: slowly at first, then quickly.
		const float p = event->getFloatArg("progress");
		snapshot->setBackgroundColour(1.0f, 1.0f, 1.0f, (std::sqrt(1.0f - p * p) - 1.0f) + 1.0f);
	});
	poseTimeout->name = "pose timeout";
	childTransform->addChild(poseTimeout, false);

	energySlider = new SliderControlled(uiLayer->world, &energy, 0.0f, 100.0f);
	uiLayer->addChild(energySlider, false);
	// A bar 2 pixels wide and 60 high, 2 pixels in from the frame's edges.
	energySlider->setRationalHeight(60.0f * framePixel, uiLayer);
	energySlider->setRationalWidth(2.0f * framePixel, uiLayer);
	energySlider->setMarginLeft(2.0f * framePixel);
	energySlider->setMarginRight(2.0f * framePixel);
	energySlider->setMarginBottom(2.0f * framePixel);
	energySlider->setMarginTop(2.0f * framePixel);
	energySlider->boxSizing = 0;
	energySlider->thumb->setVisible(false);
	nearestFiltering(energySlider->fill);
	nearestFiltering(energySlider);
	// Colours the warm room around it does not have, so it reads as a gauge that empties: the
	// energy left in the sky's blue, the energy spent in dark plum.
	energySlider->fill->setBackgroundColour(95.0f / 255.0f, 168.0f / 255.0f, 232.0f / 255.0f, 1.0f);
	energySlider->setBackgroundColour(74.0f / 255.0f, 40.0f / 255.0f, 72.0f / 255.0f, 1.0f);

	uiLayer->invalidateLayout();

	peepTimeout = new Timeout(5.0, [this](vesk::Event*) {
		peepTimeout->restart();
		spawnPeep();
	});
	// Completed before it starts, so the first photographer comes in the first frame.
	peepTimeout->complete();
	peepTimeout->start();
	childTransform->addChild(peepTimeout, false);
	peepTimeout->name = "peep timeout";

	scoreLabel = new TextLabelControlled(&score, 0.0f, FLT_MAX, uiLayer->world,
	                                     MY_ResourceManager::getFont("font")->font, textShader);
	uiLayer->addChild(scoreLabel, true);
	// On the plain wall at the top left: 5 pixels in, 52 up.
	scoreLabel->setMarginLeft(5.0f * framePixel);
	scoreLabel->setMarginBottom(52.0f * framePixel);
	scoreLabel->boxSizing = 0;
	scoreLabel->setRationalHeight(1.0f, uiLayer);
	scoreLabel->setRationalWidth(1.0f, uiLayer);
}

MY_Scene_Main::~MY_Scene_Main() {
	surfaceShader->decrementAndDelete();
	peeps.clear();
	clouds.clear();
}

NodeUI* MY_Scene_Main::newLayerNode(NodeUI* parent, const char* textureId) {
	auto* node = new NodeUI(uiLayer->world, false);
	parent->addChild(node, true);
	node->setRationalHeight(1.0f, parent);
	node->setRationalWidth(1.0f, parent);
	showPicture(node, textureId);
	return node;
}

void MY_Scene_Main::spawnPeep() {
	auto* peep = new Peep(uiLayer->world);
	peepLayer->addChild(peep, true);
	peep->setRationalHeight(1.0f, uiLayer);
	peep->setRationalWidth(1.0f, uiLayer);
	// Fractions set directly: the margin setter would read a negative value as "measured".
	peep->marginLeft.setFraction(-1.0f, &peepLayer->width);
	peep->marginBottom.setFraction(randomBob(), &peepLayer->height);
	// Its "+10" moves to the layer over the snapshot and follows the photographer's steps
	// there; it keeps its size and its rise, which are measured against the photographer.
	peep->removeChild(peep->plus, true);
	plusLayer->addChild(peep->plus, true);
	peep->plus->marginLeft.setFraction(peep->marginLeft.rationalSize, &peepLayer->width);
	peeps.push_back(peep);
}

void MY_Scene_Main::teach() {
	if (!teaching || hintShown) {
		return;
	}
	const bool lifted = std::any_of(peeps.begin(), peeps.end(), [](const Peep* peep) {
		return peep->pic2Timeout->started && !peep->pic2Timeout->completed;
	});
	if (lifted) {
		// A player already posing knows what to do.
		hint->setVisible(!posing);
		hintShown = true;
	}
}

void MY_Scene_Main::startPose() {
	hint->setVisible(false);
	showPicture(poserLayer, "poser-posing_" + std::to_string(vesk::randomInt(1, 3)));
	OpenAL_Sound* in = sound("in");
	in->gain = 0.5f;
	in->applyGain();
	in->play(false);
	redout = 1.0f;
	posing = true;
}

void MY_Scene_Main::endPose() {
	showPicture(poserLayer, "poser");
	OpenAL_Sound* out = sound("out");
	out->gain = 0.5f;
	out->applyGain();
	out->play(false);
	redout = -1.0f;
	posing = false;
}

void MY_Scene_Main::walkAndJudgePeeps() {
	// Last to first, so a removal leaves the ones still to visit where they are.
	for (auto it = peeps.rbegin(); it != peeps.rend();) {
		Peep* peep = *it;
		if (peep->stepPending) {
			peep->marginLeft.rationalSize += framePixel;
			peep->marginBottom.rationalSize = randomBob();
			peep->autoResize();
			peep->plus->marginLeft.rationalSize = peep->marginLeft.rationalSize;
			peep->plus->autoResize();
			peep->stepPending = false;
		}
		if (peep->flashPending) {
			peep->flashPending = false;
			whiteout = 1.0f;
			hint->setVisible(false);
			if (posing) {
				if (auto* pose = dynamic_cast<MY_Game*>(game)) {
					pose->flashCaught();
				}
				energy += 10.0f;
				score += 10.0f;
				peep->plusTimeout->restart();
				poseTimeout->restart();
				sound("flash")->play(false);
			} else {
				sound("flash-wrong")->play(false);
			}
		}
		if (peep->marginLeft.rationalSize >= 1.0f) {
			plusLayer->removeChild(peep->plus, true);
			delete peep->plus;
			peepLayer->removeChild(peep, true);
			delete peep;
			it = std::make_reverse_iterator(peeps.erase(std::next(it).base()));
		} else {
			++it;
		}
	}
}

void MY_Scene_Main::update(Step* step) {
	const float frames = ruleFrames(step);
	// The second track swells while the player poses.
	OpenAL_Sound* layer = sound("BGM2");
	const float swell = MY_Game::layerSwellStep * frames;
	layer->gain = std::clamp(layer->gain + (posing ? swell : -swell), MY_Game::layerRestGain, 1.0f);
	layer->applyGain();

	surfaceShader->setUniform("time", static_cast<float>(step->time));
	surfaceShader->setUniform("whiteout", whiteout);
	surfaceShader->setUniform("redout", redout);

	// Each cloud layer steps one texel at its own rate.
	for (std::size_t i = 0; i < clouds.size(); ++i) {
		const std::uint64_t period = 30 + 5 * i;
		if (const std::uint64_t texels = multiplesPassed(step->cycles, frames, period)) {
			for (Vertex& vertex : clouds[i]->vertices) {
				vertex.u += framePixel * static_cast<float>(texels);
			}
			clouds[i]->dirty = true;
		}
	}

	// The score font sizes its glyphs by the window's height and keeps them between games.
	// The window may have changed while another scene was current (or before this game
	// began), unseen by `windowResized`: a glyph cached then would show at its old size
	// beside new ones, so the height the glyphs were made for is checked too.
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	if (MY_Game::windowResized || height != scoreFontHeight) {
		MY_ResourceManager::getFont("font")->font->resize(18.0f);
		scoreLabel->clearGlyphs();
		scoreLabel->updateText();
		scoreLabel->invalidateLayout();
		scoreFontHeight = height;
	}

	if (inputEnabled) {
		if (mouse.leftJustPressed() || keyboard.keyJustDown(GLFW_KEY_SPACE)) {
			startPose();
		} else if (mouse.leftJustReleased() || keyboard.keyJustUp(GLFW_KEY_SPACE)) {
			endPose();
		}
	} else {
		// The release of the click that started the game (or any later one) turns input on.
		inputEnabled = mouse.leftJustReleased();
	}

	energy -= (score / 5000.0f + (posing ? 0.1f : 0.01f)) * frames;

	if (keyboard.keyJustDown(GLFW_KEY_P)) {
		spawnPeep();
	}
	if (keyboard.keyJustDown(GLFW_KEY_L)) {
		surfaceShader->unload();
		surfaceShader->loadFromFile(surfaceShader->vertFile, surfaceShader->fragFile);
		surfaceShader->load();
	}

	walkAndJudgePeeps();
	teach();

	energy = std::clamp(energy, 0.0f, 100.0f);
	decay(whiteout, frames);
	decay(redout, frames);

	if (energy <= exhausted) {
		// An ending left with Escape is still in the table; a second one would take its
		// place and leave it, its UI and its shaders behind for good.
		// The record first: the ending shows the best with this round's score in it.
		if (auto* pose = dynamic_cast<MY_Game*>(game)) {
			pose->endRound(static_cast<int>(score));
		}
		Scene*& ending = game->scenes["gameover"];
		delete ending;
		ending = new GameOver(game, score);
		game->switchScene("gameover", true);
	}

	MY_Scene_Base::update(step);
}

void MY_Scene_Main::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	renderOptions->clearColour = {1.0f, 0.0f, 1.0f, 0.0f};
	MY_Scene_Base::render(matrixStack, renderOptions);
}
