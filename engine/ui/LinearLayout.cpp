/*
 * Sets up automatic sizing and works out the content-box point that alignment measures from.
 */
#include "ui/LinearLayout.h"

LinearLayout::LinearLayout(BulletWorld* world) : Layout(world) {
	setAutoresizeWidth();
	setAutoresizeHeight();
}

glm::vec3 LinearLayout::getAlignmentOrigin() {
	glm::vec3 origin(0.0f);
	if (horizontalAlignment == CENTER) {
		origin.x = getWidth() * 0.5f;
	} else if (horizontalAlignment == RIGHT) {
		origin.x = getWidth();
	}
	// Left and bottom alignment leave the origin at 0.
	if (verticalAlignment == MIDDLE) {
		origin.y = getHeight() * 0.5f;
	} else if (verticalAlignment == TOP) {
		origin.y = getHeight();
	}
	return origin;
}
