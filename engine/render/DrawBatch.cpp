#include "render/DrawBatch.h"

#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "render/ComponentShaderBase.h"
#include "render/GlBindings.h"
#include "render/GlCheck.h"
#include "render/MeshInterface.h"
#include "render/Texture.h"

#include <glm/gtc/type_ptr.hpp>

DrawBatch::Held DrawBatch::held;

void vesk::sendHeldDraws() {
	DrawBatch::send();
}

namespace {

bool sameTextures(const std::vector<GLuint>& names, const std::vector<Texture*>& textures) {
	if (names.size() != textures.size()) {
		return false;
	}
	for (std::size_t i = 0; i < names.size(); ++i) {
		if (names[i] != textures[i]->textureId) {
			return false;
		}
	}
	return true;
}

} // namespace

bool DrawBatch::mayHold(const Shader* shader, const RenderOptions* renderOptions) {
	return renderOptions->batchDraws && shader->drawsInstanced;
}

bool DrawBatch::append(MeshInterface* mesh, Shader* shader, MatrixStack* matrixStack, RenderOptions* renderOptions) {
	// A shader made dirty since the first draw would send its uniforms again: that draw goes
	// the usual way, after the held ones.
	if (!vesk::drawsHeld || held.mesh != mesh || held.shader != shader || shader->isDirty ||
	    held.walk != renderOptions->walk || held.uvEdgeMode != mesh->uvEdgeMode ||
	    held.scaleModeMag != mesh->scaleModeMag || held.scaleModeMin != mesh->scaleModeMin ||
	    !sameTextures(held.textures, mesh->textures)) {
		return false;
	}
	if (held.mvps.size() == 1 && mesh->drawsCopies()) {
		// The mesh is clean here (a dirty one would have sent the held draws to upload), so
		// its lists hold what its buffers hold.
		held.vertices = mesh->vertices;
		held.indices = mesh->uploadedIndices();
	}
	held.mvps.push_back(matrixStack->getMVP());
	return true;
}

void DrawBatch::hold(MeshInterface* mesh, Shader* shader, MatrixStack* matrixStack, RenderOptions* renderOptions,
                     GLuint outsideVao) {
	// Draws of another mesh may still be held when setting this one up needed no GL call: the
	// state is still theirs, so they go now.
	vesk::sendHeldDrawsFirst();
	held.mesh = mesh;
	// Only component shaders draw instanced.
	held.shader = static_cast<ComponentShaderBase*>(shader);
	held.outsideVao = outsideVao;
	held.walk = renderOptions->walk;
	held.textures.clear();
	for (const Texture* texture : mesh->textures) {
		held.textures.push_back(texture->textureId);
	}
	held.uvEdgeMode = mesh->uvEdgeMode;
	held.scaleModeMag = mesh->scaleModeMag;
	held.scaleModeMin = mesh->scaleModeMin;
	held.mvps.clear();
	held.mvps.push_back(matrixStack->getMVP());
	vesk::drawsHeld = true;
}

void DrawBatch::send() {
	if (!vesk::drawsHeld) {
		return;
	}
	// Lowered first: the calls below go through the gateway, which would send again.
	vesk::drawsHeld = false;
	MeshInterface* mesh = held.mesh;
	ComponentShaderBase* shader = held.shader;
	const auto count = static_cast<GLsizei>(held.mvps.size());
	const GLuint program = count > 1 ? shader->instancedProgram() : 0;
	if (program == 0) {
		// The program holds the first draw's MVP; any further ones are sent one by one, and the
		// first put back, so the program ends as a draw of its own would leave it.
		const GLint mvpLocation = count > 1 ? shader->uniformLocation("MVP") : -1;
		glCheck(glBindVertexArray(mesh->vaoId));
		for (GLsizei i = 0; i < count; ++i) {
			if (i > 0) {
				glCheck(glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(held.mvps[i])));
			}
			mesh->drawElements();
		}
		if (count > 1) {
			glCheck(glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, glm::value_ptr(held.mvps[0])));
		}
	} else {
		vesk::useProgram(program);
		shader->setInstancedTextureCount(static_cast<int>(held.textures.size()));
		if (!held.vertices.empty()) {
			mesh->drawCopies(held.vertices, held.indices, held.mvps);
		} else {
			mesh->bindInstances(held.mvps);
			mesh->drawElementsInstanced(count);
		}
		// The program of a draw of its own stays in use.
		vesk::useProgram(shader->programId);
	}
	glCheck(glBindVertexArray(held.outsideVao));
	held.mesh = nullptr;
	held.shader = nullptr;
	held.mvps.clear();
	held.vertices.clear();
	held.indices.clear();
}
