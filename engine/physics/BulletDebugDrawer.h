#pragma once

#include "core/Entity.h"

#include <LinearMath/btIDebugDraw.h>

class btDiscreteDynamicsWorld;
class ComponentShaderBase;
class MatrixStack;
class MeshInterface;
class RenderOptions;

/// Draws Bullet's debug picture of one world (collider edges, contact normals, AABBs, as
/// the debug mode asks) on top of whatever is below it: 2.5-pixel lines, no depth test.
///
/// Bullet hands over its lines, spheres and triangles one by one while the world is
/// drawn; they are gathered into a line mesh and a triangle mesh that are drawn in one go
/// with the drawer's own shader. The drawer owns that shader (one reference) and both
/// meshes (one reference each); the world is not owned and must outlive the drawer's
/// draws.
class BulletDebugDrawer : public btIDebugDraw, public Entity {
public:
	/// Needs a current GL context: the shader is compiled and loaded at once.
	explicit BulletDebugDrawer(btDiscreteDynamicsWorld* world);
	~BulletDebugDrawer() override;

	void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColour,
	              const btVector3& toColour) override;
	void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override;
	/// A latitude/longitude ball of 5 x 5 bands around the point.
	void drawSphere(const btVector3& point, btScalar radius, const btVector3& colour) override;
	using btIDebugDraw::drawSphere;
	void drawTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& colour,
	                  btScalar alpha) override;
	using btIDebugDraw::drawTriangle;
	/// A line from the point along the normal; distance and lifetime are not shown.
	void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar distance, int lifeTime,
	                      const btVector3& colour) override;
	/// Bullet's own warnings go to standard output.
	void reportErrorWarning(const char* text) override;
	/// Text is not drawn.
	void draw3dText(const btVector3& position, const char* text) override;
	void setDebugMode(int mode) override;
	int getDebugMode() const override;

	void render(MatrixStack* matrixStack, RenderOptions* renderOptions) override;
	void load() override;
	void unload() override;

	/// A bit set of btIDebugDraw::DebugDrawModes; 0 draws nothing.
	int debugMode = 0;
	btDiscreteDynamicsWorld* world;
	ComponentShaderBase* shader;
	/// Set only while a draw is in progress.
	MatrixStack* currentMatrixStack = nullptr;
	RenderOptions* currentRenderOptions = nullptr;

private:
	void pushTriangle(const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& normal,
	                  const btVector3& colour, float alpha);

	/// What Bullet drew in the current draw, in world coordinates.
	MeshInterface* lines;
	MeshInterface* triangles;
};
