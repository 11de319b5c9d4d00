#pragma once

#include "core/Step.h"
#include "core/Transform.h"
#include "physics/BulletWorld.h"
#include "support/GlContext.h"
#include "ui/NodeUI.h"

#include <glm/vec3.hpp>

/// A UI world and a frame record for tests that build UI nodes (their backgrounds need the
/// shared GL context).
class UiTest : public GlTest {
protected:
	/// A node without mouse input of the given content size (pixels, box sizing 1, so with
	/// no margins or paddings also its outer size). The caller adds it to a parent, which
	/// then owns it, or deletes it.
	NodeUI* box(float width, float height, bool mouseEnabled = false) {
		auto* node = new NodeUI(uiWorld, mouseEnabled);
		node->setPixelWidth(width);
		node->setPixelHeight(height);
		return node;
	}

	/// Where the node's wrapping transform puts it inside its parent's contents.
	static glm::vec3 placeOf(NodeUI* node) { return node->firstParent()->getTranslationVector(); }

	BulletWorld world{glm::vec3(0.0f, -9.8f, 0.0f)};
	/// The world `box` builds nodes on.
	BulletWorld* uiWorld = &world;
	Step step;
};
