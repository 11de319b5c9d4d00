#pragma once

#include "core/NodeChild.h"

#include <glm/vec3.hpp>

/// A light of a scene. The scene's tree owns it (it hangs under a transform); the scene's
/// light list only points to it. The diffuse shader component sends a light while
/// `lightDirty` is set, and the scene clears the flag after each drawn frame, so whoever
/// changes a light sets the flag again.
class Light : public virtual NodeChild {
public:
	enum Type { DIRECTIONAL = 1, POINT = 2 };

	/// For a directional light, the direction towards the light; otherwise its position.
	glm::vec3 position{0.0f, 0.0f, 1.0f};
	bool lightDirty = true;
	/// `DIRECTIONAL`; anything else is a point light with a spot cone.
	int type = DIRECTIONAL;
	glm::vec3 intensities{1.0f};
	float ambientCoefficient = 0.0f;
	float attenuation = 1.0f;
	/// Distance at which a point light fades out completely; 0 for no cut-off.
	float cutoff = 0.0f;
	/// Half angle of the spot cone in degrees; 180 lights every direction.
	float coneAngle = 180.0f;
	glm::vec3 coneDirection{0.0f, 0.0f, -1.0f};
};
