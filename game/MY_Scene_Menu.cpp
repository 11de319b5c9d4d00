#include "MY_Scene_Menu.h"

#include "MY_Game.h"
#include "MY_Scene_Main.h"
#include "core/Game.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"

#include <GLFW/glfw3.h>

MY_Scene_Menu::MY_Scene_Menu(Game* game) : MY_Scene_Base(game), best(addPictures(this)) {

	readyTimeout = new Timeout(0.5, [this](vesk::Event*) { ready = true; });
	childTransform->addChild(readyTimeout, false);
	readyTimeout->start();
	readyTimeout->name = "ready timeout";
}

MY_Scene_Base* MY_Scene_Menu::addPictures(MY_Scene_Menu* menu) {
	menu->addCentredPicture("MENU");
	menu->addCentredPicture("CLICK");
	return menu;
}

void MY_Scene_Menu::update(Step* step) {
	// The record is read after the menu is made, and the best changes while an ending shows.
	if (auto* pose = dynamic_cast<MY_Game*>(game)) {
		if (static_cast<float>(pose->record.best) != best.best) {
			best.show(pose->record.best, false);
		}
	}
	best.update();
	if (ready && (mouse.leftJustPressed() || keyboard.keyJustDown(GLFW_KEY_SPACE))) {
		// A game left with Escape is still in the table and goes on where it stopped.
		if (!game->scenes.contains("main")) {
			if (auto* pose = dynamic_cast<MY_Game*>(game)) {
				pose->startRound();
			} else {
				game->scenes["main"] = new MY_Scene_Main(game);
			}
		}
		game->switchScene("main", false);
	}
	MY_Scene_Base::update(step);
}
