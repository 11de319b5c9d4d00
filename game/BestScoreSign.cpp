#include "BestScoreSign.h"

#include "MY_ResourceManager.h"
#include "MY_Scene_Base.h"
#include "content/AssetFont.h"
#include "core/Engine.h"
#include "render/ComponentShaderText.h"
#include "ui/Font.h"
#include "ui/TextLabelControlled.h"
#include "ui/UILayer.h"

#include <GLFW/glfw3.h>

#include <cfloat>
#include <string>

namespace {
/// The board's inside, in frame pixels from the left and from the bottom, where the digits go.
constexpr int digitsLeft = 48;
constexpr int digitsWidth = 15;
constexpr int digitsBottom = 3;
/// The score font's size: one of its pixels is one frame pixel.
constexpr float fontSize = 18.0f;

NodeUI* fullFrame(MY_Scene_Base* scene, const char* textureId) {
	auto* node = new NodeUI(scene->uiLayer->world, false);
	node->setRationalHeight(1.0f, scene->uiLayer);
	node->setRationalWidth(1.0f, scene->uiLayer);
	scene->uiLayer->addChild(node, true);
	MY_Scene_Base::showPicture(node, textureId);
	node->setVisible(false);
	return node;
}
} // namespace

BestScoreSign::BestScoreSign(MY_Scene_Base* scene)
    : board(fullFrame(scene, "BEST")), newMark(fullFrame(scene, "BEST-NEW")),
      label(new TextLabelControlled(&best, 0.0f, FLT_MAX, scene->uiLayer->world,
                                    MY_ResourceManager::getFont("font")->font, scene->textShader)) {
	scene->uiLayer->addChild(label, true);
	label->boxSizing = 0;
	label->setRationalHeight(1.0f, scene->uiLayer);
	label->setRationalWidth(1.0f, scene->uiLayer);
	label->setMarginBottom(static_cast<float>(digitsBottom) * MY_Scene_Base::framePixel);
	placeDigits();
	label->setVisible(false);
}

void BestScoreSign::placeDigits() {
	// Centred on the board: each digit is three pixels and one of air.
	const int digits = static_cast<int>(std::to_string(static_cast<long long>(best)).size());
	const int left = digitsLeft + (digitsWidth - (4 * digits - 1)) / 2;
	label->setMarginLeft(static_cast<float>(left) * MY_Scene_Base::framePixel);
}

void BestScoreSign::show(int shownBest, bool justSet) {
	best = static_cast<float>(shownBest);
	placeDigits();
	board->setVisible(shownBest > 0);
	label->setVisible(shownBest > 0);
	newMark->setVisible(shownBest > 0 && justSet);
}

void BestScoreSign::update() {
	// The font is shared with the play scene's score and sized by the window's height.
	int width = 0;
	int height = 0;
	glfwGetWindowSize(vesk::window, &width, &height);
	if (height != fontHeight) {
		MY_ResourceManager::getFont("font")->font->resize(fontSize);
		label->clearGlyphs();
		label->updateText();
		label->invalidateLayout();
		fontHeight = height;
	}
}
