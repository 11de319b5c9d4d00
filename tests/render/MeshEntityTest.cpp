/*
 * Checks how a mesh entity takes and gives back references on its mesh and shader. An uncompiled
 * shader is refused with a runtime error before any reference is taken or any parent is set.
 * setShader moves the shader reference from the old shader to the new one, and deleting the entity
 * drops both its references. Each expected referenceCount includes the test's own hold through
 * Held, so a shader held by the test and used by one entity reads 2.
 */
#include "RenderTarget.h"
#include "core/Transform.h"
#include "render/MeshEntity.h"
#include "render/MeshFactory.h"
#include "render/Plane.h"
#include "render/QuadMesh.h"
#include "render/TriMesh.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class MeshEntityTest : public GlTest {};

// Adds only the MVP component and never loads the shader, so it stays uncompiled; the entity
// constructors, setShader and Plane must all refuse it.
ComponentShaderBase* uncompiledShader() {
	auto* shader = new ComponentShaderBase();
	shader->addComponent(new ShaderComponentMVP(shader));
	return shader;
}

// Passes only on std::runtime_error with this exact message; an action that returns normally is a
// failure, and any other exception escapes and fails the test.
void expectRefused(const std::function<void()>& action) {
	try {
		action();
		ADD_FAILURE() << "an uncompiled shader was accepted";
	} catch (const std::runtime_error& e) {
		EXPECT_STREQ(e.what(), "shader not compiled; cannot setShader");
	}
}

} // namespace

TEST_F(MeshEntityTest, AnUncompiledShaderIsRefusedAndNoReferenceIsKept) {
	Held<ComponentShaderBase> uncompiled(uncompiledShader());
	Held<TriMesh> mesh(new TriMesh(true));

	// The entity is built inside the lambda, so a refused constructor leaves nothing to destroy;
	// the counts that follow show the refusal came before the mesh or shader was referenced or the
	// mesh got a parent.
	expectRefused([&] { MeshEntity entity(mesh.get(), uncompiled.get()); });
	EXPECT_EQ(uncompiled->referenceCount, 1);
	EXPECT_EQ(mesh->referenceCount, 1) << "the mesh was neither taken nor released";
	EXPECT_TRUE(mesh->parents.empty());

	Held<ComponentShaderBase> compiled(texturedShader());
	MeshEntity entity(mesh.get(), compiled.get());
	// A refused setShader keeps the current shader; compiled stays at 2, one for the holder and
	// one for the entity.
	expectRefused([&] { entity.setShader(uncompiled.get(), true); });
	EXPECT_EQ(entity.shader, compiled.get());
	EXPECT_EQ(compiled->referenceCount, 2);
	EXPECT_EQ(uncompiled->referenceCount, 1);

	// An unloaded shader is no longer compiled until it is loaded again.
	compiled->unload();
	expectRefused([&] { MeshEntity other(mesh.get(), compiled.get()); });
	compiled->load();
	EXPECT_TRUE(compiled->isCompiled);

	// A plane checks the shader before it makes its mesh.
	expectRefused([&] { Plane plane(glm::vec3(0.0f), 1.0f, uncompiled.get()); });
}

TEST_F(MeshEntityTest, ShaderReferencesFollowSetShader) {
	Held<ComponentShaderBase> first(texturedShader());
	Held<ComponentShaderBase> second(texturedShader());
	// The test keeps no hold on this TriMesh, so its count of 1 is the entity's reference alone.
	MeshEntity entity(new TriMesh(true), first.get());
	EXPECT_EQ(entity.mesh->referenceCount, 1);
	EXPECT_TRUE(entity.childTransform->hasDescendant(entity.mesh));
	EXPECT_TRUE(entity.meshTransform->hasChild(entity.mesh));
	EXPECT_EQ(first->referenceCount, 2);

	entity.setShader(first.get(), true);
	EXPECT_EQ(first->referenceCount, 2) << "setting the same shader again takes nothing";
	// Switching gives back the old shader's reference and takes one on the new shader: first drops
	// to 1 and second rises to 2.
	entity.setShader(second.get(), false);
	EXPECT_EQ(first->referenceCount, 1);
	EXPECT_EQ(second->referenceCount, 2);
	// Null is accepted and only releases the current shader; the next call takes a fresh reference
	// on first.
	entity.setShader(nullptr, true);
	EXPECT_EQ(entity.shader, nullptr);
	EXPECT_EQ(second->referenceCount, 1);
	entity.setShader(first.get(), true);
	EXPECT_EQ(first->referenceCount, 2);
}

TEST_F(MeshEntityTest, DeletingTheEntityReleasesItsMeshAndShaderAndTheMeshItsTextures) {
	Held<ComponentShaderBase> shader(texturedShader());
	// The watcher adds the test's own hold, so the mesh can still be read after the entity is
	// deleted: 2 with the entity, 1 after.
	auto* mesh = MeshFactory::getPlaneMesh(1, 1, true);
	Held<QuadMesh> meshWatcher(mesh);
	Held<Texture> texture(loadedTexture("t.png", 1, 1, 4, {1, 2, 3, 4}));
	mesh->pushTexture2D(texture.get());

	auto* entity = new MeshEntity(mesh, shader.get());
	EXPECT_EQ(mesh->referenceCount, 2);
	EXPECT_EQ(shader->referenceCount, 2);
	delete entity;
	EXPECT_EQ(mesh->referenceCount, 1);
	EXPECT_EQ(shader->referenceCount, 1);
	// The texture keeps 2, the holder and the still-living mesh, because only the entity went
	// away.
	EXPECT_EQ(texture->referenceCount, 2);
	// The last holders drop the mesh, and with it its reference on the texture; the
	// sanitizers check that nothing is left or freed twice.
}

TEST_F(MeshEntityTest, LoadConfiguresTheAttributesAndUnloadReleasesGlObjects) {
	auto* shader = texturedShader();
	// The entity is already loaded when its constructor returns.
	MeshEntity entity(MeshFactory::getPlaneMesh(1, 1, true), shader);
	EXPECT_TRUE(entity.loaded);
	entity.unload();
	EXPECT_FALSE(entity.loaded);
	EXPECT_FALSE(shader->loaded);
	EXPECT_FALSE(entity.mesh->loaded);
	entity.load();
	EXPECT_TRUE(shader->loaded);
	EXPECT_TRUE(entity.mesh->loaded);
	// The UV attribute is enabled in the mesh's vertex array, so load set up the attributes
	// against the reloaded shader.
	glBindVertexArray(entity.mesh->vaoId);
	GLint enabled = 0;
	glGetVertexAttribiv(static_cast<GLuint>(shader->aVertexUVsLocation), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
	glBindVertexArray(0);
	EXPECT_EQ(enabled, GL_TRUE);
}

TEST_F(MeshEntityTest, APlaneCoversItsSquareShiftedAgainstItsCentre) {
	Held<ComponentShaderBase> shader(texturedShader());
	// A position of (-0.5, -0.5, 0) and a size of 1 give corners at 0 and 1 rather than -0.5 and
	// 0.5, in the order top-left, top-right, bottom-right, bottom-left.
	Plane plane(glm::vec3(-0.5f, -0.5f, 0.0f), 1.0f, shader.get());
	// The corners are edited on the CPU side and wait for the next upload.
	EXPECT_TRUE(plane.mesh->dirty);
	const float expected[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
	ASSERT_EQ(plane.mesh->vertices.size(), 4u);
	for (std::size_t i = 0; i < 4; ++i) {
		EXPECT_EQ(plane.mesh->vertices[i].x, expected[i][0]);
		EXPECT_EQ(plane.mesh->vertices[i].y, expected[i][1]);
		EXPECT_EQ(plane.mesh->vertices[i].z, 0.0f);
	}
	EXPECT_EQ(plane.shader, shader.get());
}
