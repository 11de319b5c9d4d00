#pragma once

#include <GL/glew.h>

/// The engine's record of GL bindings that every draw would otherwise set again: the program
/// in use, the active texture unit, the 2D texture on each unit and the sampling parameters
/// of each texture. A call is made only when the record says it would change something.
///
/// Every engine site that changes these goes through here, and a deleted name is forgotten
/// (GL hands names out again). The frame loop's per-frame pass forgets everything, so GL
/// calls made behind the engine's back last no longer than the frame they were made in.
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
/// unit, which is `texture` (0: not known, and every parameter is set).
void setSampling(GLuint texture, GLenum wrap, GLenum magFilter, GLenum minFilter);
/// The name was deleted: no binding or parameter is remembered for it.
void forgetTexture(GLuint texture);
void forgetProgram(GLuint program);
/// Nothing is known any more.
void forgetBindings();

} // namespace vesk
