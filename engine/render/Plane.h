#pragma once

#include "render/MeshEntity.h"

#include <glm/vec3.hpp>

/// A flat square mesh entity: `size` wide and high, shifted by −`center` (so center
/// (−0.5, −0.5, 0) and size 1 give the unit square [0, 1] × [0, 1]). The UI gives it its
/// shared background shader.
class Plane : public MeshEntity {
public:
	Plane(const glm::vec3& center, float size, Shader* shader);
};
