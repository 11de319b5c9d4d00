/*
 * Builds the ending scene: a picture chosen by score, the best score from MY_Game, and a
 * half-second timeout that shows a click prompt and accepts clicks. A click then resets the menu's
 * ready delay and switches back.
 */
#include "GameOver.h"

#include "MY_Game.h"
#include "MY_Scene_Menu.h"
#include "core/Game.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "input/Mouse.h"
#include "ui/UILayer.h"

#include <string>

GameOver::GameOver(Game* game, float score)
    : MY_Scene_Base(game), ending(endingFor(score)), best(addPicture(this, ending)) {
	if (auto* pose = dynamic_cast<MY_Game*>(game)) {
		best.show(pose->roundBest, pose->roundSetBest);
	}

	doneTimeout = new Timeout(0.5, [this](vesk::Event*) {
		done = true;
		auto* prompt = new NodeUI(uiLayer->world, false);
		prompt->setRationalHeight(1.0f, uiLayer);
		prompt->setRationalWidth(1.0f, uiLayer);
		uiLayer->addChild(prompt, true);
		showPicture(prompt, "CLICK");
	});
	doneTimeout->start();
	doneTimeout->name = "done timeout";
	childTransform->addChild(doneTimeout, false);
}

MY_Scene_Base* GameOver::addPicture(GameOver* scene, int ending) {
	scene->addCentredPicture("ENDING_" + std::to_string(ending));
	return scene;
}

int GameOver::endingFor(float score) {
	// Each bound is strict: 210 gives 4, exactly 200 gives 3.
	if (score > 300.0f) {
		return 5;
	}
	if (score > 200.0f) {
		return 4;
	}
	if (score > 125.0f) {
		return 3;
	}
	if (score > 50.0f) {
		return 2;
	}
	return 1;
}

void GameOver::update(Step* step) {
	// Space is how the game is played, so a player still tapping it stays on the ending.
	if (done && mouse.leftJustPressed()) {
		const auto entry = game->scenes.find("menu");
		// A missing menu, or one of another type, is skipped; the switch still happens.
		if (auto* menu = entry != game->scenes.end() ? dynamic_cast<MY_Scene_Menu*>(entry->second) : nullptr) {
			menu->readyTimeout->restart();
			menu->ready = false;
		}
		game->switchScene("menu", true);
	}
	best.update();
	MY_Scene_Base::update(step);
}
