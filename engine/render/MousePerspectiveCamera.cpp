/*
 * Builds the perspective camera and hangs its new controller under its child transform.
 */
#include "render/MousePerspectiveCamera.h"

#include "core/Transform.h"
#include "render/CameraController.h"

MousePerspectiveCamera::MousePerspectiveCamera() : controller(new CameraController(this)) {
	childTransform->addChild(controller);
}
