#pragma once

#include <GL/glew.h>

/// The engine's record of GL bindings that every draw would otherwise set again: the program
/// in use, the active texture unit, the 2D texture on each unit and the sampling parameters
/// of each texture. A call is made only when the record says it would change something.
///
/// Every engine site that changes these goes through here, and a deleted name is forgotten
/// (GL hands names out again). The frame loop's per-frame pass forgets everything. Code that
/// calls GL itself in the middle of a frame calls `flushGlState` first.
namespace vesk {

/// glUseProgram, unless the program is already in use.
void useProgram(GLuint program);
/// Makes `unit` the active texture unit and binds `texture` to its 2D target.
void bindTexture2D(GLuint unit, GLuint texture);
/// Records a binding made by the caller itself: `texture` on `unit`, which is now active.
void noteTextureBound(GLuint unit, GLuint texture);
/// Binds `texture` to the 2D target of the active unit, whichever it is.
void bindTexture2DOnActiveUnit(GLuint texture);
/// The texture on the active unit's 2D target; 0 when the engine does not know it.
GLuint textureOnActiveUnit();
/// Sets wrap (S and T), magnification and minification on the texture bound to the active
/// unit, which is `texture`. Only a texture the engine made (`noteTextureMade`) has its
/// sampling remembered and calls skipped; for any other name (0: not known) every parameter
/// is set and nothing is remembered.
void setSampling(GLuint texture, GLenum wrap, GLenum magFilter, GLenum minFilter);
/// GL has just handed the engine this texture name: nothing is known of it yet, and its
/// sampling will be remembered.
void noteTextureMade(GLuint texture);
/// The name was deleted: no binding or parameter is remembered for it, and it is no longer
/// the engine's.
void forgetTexture(GLuint texture);
void forgetProgram(GLuint program);
/// Nothing is known any more.
void forgetBindings();

/// The GL state is about to change behind the engine: draws the engine still holds go out
/// now, while the state is theirs, and the record of bindings is forgotten, so the engine's
/// next draw sets its program, textures and sampling again.
///
/// A render node of a game's own may draw with GL itself (its own program, textures, vertex
/// arrays, buffers) in `render`: it calls this once before its own GL calls. What it leaves
/// bound (program, textures, vertex array, active texture unit) it need not restore. Depth
/// testing goes through `vesk::setDepthTest` (render/RenderState.h), so the walk's record of
/// it stays true; blending or any other capability the node switches it puts back before it
/// returns; the uniforms of the engine's own shaders are left alone.
void flushGlState();

} // namespace vesk
