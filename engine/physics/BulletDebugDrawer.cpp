/*
 * Collects Bullet's debug geometry into a line mesh and a triangle mesh and draws them with the
 * drawer's own shader. The constructor builds the shader and both meshes and takes a reference on
 * each, which the destructor drops. In render the meshes are emptied and the world's
 * debugDrawWorld calls back into the draw methods to refill them. Each mesh with indices is then
 * drawn, with the line width, depth test and shader set around the draw and put back afterwards.
 */
#include "physics/BulletDebugDrawer.h"

#include "core/Log.h"
#include "core/MatrixStack.h"
#include "core/RenderOptions.h"
#include "core/Transform.h"
#include "render/ComponentShaderBase.h"
#include "render/GlCheck.h"
#include "render/MeshInterface.h"
#include "render/RenderState.h"
#include "render/ShaderComponents.h"
#include "render/TriMesh.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

namespace {

constexpr GLfloat lineWidth = 2.5f;
constexpr int sphereBands = 5;

Vertex vertexAt(const btVector3& position, const btVector3& colour, float alpha) {
	return Vertex(position.x(), position.y(), position.z(), colour.x(), colour.y(), colour.z(), alpha);
}

// Both meshes are rewritten on every draw, hence stream usage; the reference taken here is the
// drawer's.
MeshInterface* streamedMesh(MeshInterface* mesh, ComponentShaderBase* shader) {
	mesh->usage = GL_STREAM_DRAW;
	mesh->configureDefaultVertexAttributes(shader);
	mesh->incrementReferenceCount();
	return mesh;
}

} // namespace

// The shader is compiled and loaded here, so a GL context must be current; both meshes configure
// their attributes against it.
BulletDebugDrawer::BulletDebugDrawer(btDiscreteDynamicsWorld* world) : world(world), shader(new ComponentShaderBase()) {
	shader->name = "Bullet Debug Drawer shader";
	shader->addComponent(new ShaderComponentMVP(shader));
	shader->addComponent(new ShaderComponentTexture(shader, -1.0f));
	shader->compileShader();
	shader->load();
	shader->incrementReferenceCount();
	lines = streamedMesh(new MeshInterface(GL_LINES), shader);
	triangles = streamedMesh(new TriMesh(true), shader);
}

// Drops exactly the references taken in the constructor, the meshes before the shader they were
// configured with.
BulletDebugDrawer::~BulletDebugDrawer() {
	triangles->decrementAndDelete();
	lines->decrementAndDelete();
	shader->decrementAndDelete();
}

void BulletDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColour,
                                 const btVector3& toColour) {
	lines->pushVert(vertexAt(from, fromColour, 1.0f));
	lines->pushVert(vertexAt(to, toColour, 1.0f));
}

void BulletDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) {
	drawLine(from, to, colour, colour);
}

void BulletDebugDrawer::drawSphere(const btVector3& point, btScalar radius, const btVector3& colour) {
	// Bands of quads between two latitudes, each quad split into two triangles; normals
	// point away from the centre.
	for (int i = 0; i <= sphereBands; ++i) {
		const float lat0 = SIMD_PI * (static_cast<float>(i - 1) / sphereBands - 0.5f);
		const float lat1 = SIMD_PI * (static_cast<float>(i) / sphereBands - 0.5f);
		const float z0 = radius * std::sin(lat0);
		const float r0 = radius * std::cos(lat0);
		const float z1 = radius * std::sin(lat1);
		const float r1 = radius * std::cos(lat1);
		btVector3 previousLow;
		btVector3 previousHigh;
		for (int j = 0; j <= sphereBands; ++j) {
			const float lng = 2.0f * SIMD_PI * static_cast<float>(j - 1) / sphereBands;
			const btVector3 low(std::cos(lng) * r0, std::sin(lng) * r0, z0);
			const btVector3 high(std::cos(lng) * r1, std::sin(lng) * r1, z1);
			// The first longitude of a band only seeds the previous corners, so each band gets 5
			// quads, or 30 vertices.
			if (j > 0) {
				const btVector3 corners[4] = {previousLow, previousHigh, high, low};
				// Corners 0,1,2 and 2,3,0 split the quad previousLow, previousHigh, high, low into
				// two triangles that share the diagonal from corner 0 to corner 2.
				for (int corner : {0, 1, 2, 2, 3, 0}) {
					Vertex vertex = vertexAt(point + corners[corner], colour, 1.0f);
					// The normal is the corner's offset from the centre, not normalised, so its
					// length is the radius.
					vertex.nx = corners[corner].x();
					vertex.ny = corners[corner].y();
					vertex.nz = corners[corner].z();
					triangles->pushVert(vertex);
				}
			}
			previousLow = low;
			previousHigh = high;
		}
	}
}

void BulletDebugDrawer::drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c,
                                     const btVector3& colour, btScalar alpha) {
	// A degenerate triangle (collinear corners) has a zero cross product; it is left zero, because
	// normalising a zero vector would divide by zero.
	btVector3 normal = (b - a).cross(c - a);
	if (normal.length2() > 0) {
		normal.normalize();
	}
	pushTriangle(a, b, c, normal, colour, alpha);
}

void BulletDebugDrawer::pushTriangle(const btVector3& a, const btVector3& b, const btVector3& c,
                                     const btVector3& normal, const btVector3& colour, float alpha) {
	for (const btVector3* corner : {&a, &b, &c}) {
		Vertex vertex = vertexAt(*corner, colour, alpha);
		vertex.nx = normal.x();
		vertex.ny = normal.y();
		vertex.nz = normal.z();
		triangles->pushVert(vertex);
	}
}

void BulletDebugDrawer::drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                                         const btVector3& colour) {
	// The normal is drawn at its given length, so a unit normal gives a one-unit line.
	drawLine(point, point + normal, colour);
}

void BulletDebugDrawer::reportErrorWarning(const char* text) {
	// Bullet ends its texts with a line break; the log makes its own lines.
	std::string message = text;
	// Strips every trailing line break, so "text\n\n" becomes "text"; an empty text stays empty.
	while (!message.empty() && message.back() == '\n') {
		message.pop_back();
	}
	Log::warnFromCallback(message);
}

void BulletDebugDrawer::draw3dText(const btVector3&, const char*) {
}

void BulletDebugDrawer::setDebugMode(int mode) {
	debugMode = mode;
}

int BulletDebugDrawer::getDebugMode() const {
	return debugMode;
}

void BulletDebugDrawer::render(MatrixStack* matrixStack, RenderOptions* renderOptions) {
	if (!visible) {
		return;
	}
	// Through the gateway, so that draws held from before this one go out with the state they
	// were set up with, not with this drawer's line width and depth test.
	GLfloat previousLineWidth = 1.0f;
	// Saved so the caller's line width is put back at the end.
	glCheck(glGetFloatv(GL_LINE_WIDTH, &previousLineWidth));
	glCheck(glLineWidth(lineWidth));
	// Returns the setting it replaces, which is handed back at the end.
	const bool depthTest = vesk::setDepthTest(renderOptions, false);
	// Set only for the duration of debugDrawWorld, then cleared again.
	currentMatrixStack = matrixStack;
	currentRenderOptions = renderOptions;
	Shader* previousShader = renderOptions->shader;
	renderOptions->shader = shader;

	// Emptied and marked dirty, so the buffers are refilled from what Bullet draws this time
	// rather than adding to the previous draw.
	for (MeshInterface* mesh : {lines, triangles}) {
		mesh->vertices.clear();
		mesh->indices.clear();
		mesh->dirty = true;
	}
	// Bullet calls drawLine, drawTriangle and the other overrides from here, filling lines and
	// triangles.
	world->debugDrawWorld();
	for (MeshInterface* mesh : {lines, triangles}) {
		// A mesh Bullet left empty is not drawn.
		if (!mesh->indices.empty()) {
			mesh->render(matrixStack, renderOptions);
		}
	}

	// Restored in reverse order of setting.
	renderOptions->shader = previousShader;
	currentMatrixStack = nullptr;
	currentRenderOptions = nullptr;
	vesk::setDepthTest(renderOptions, depthTest);
	glCheck(glLineWidth(previousLineWidth));
}

void BulletDebugDrawer::load() {
	shader->load();
	for (MeshInterface* mesh : {lines, triangles}) {
		mesh->load();
		// Attributes are configured again against the shader once the meshes are loaded again.
		mesh->configureDefaultVertexAttributes(shader);
	}
	Entity::load();
}

void BulletDebugDrawer::unload() {
	lines->unload();
	triangles->unload();
	shader->unload();
	Entity::unload();
}
