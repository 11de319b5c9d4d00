#pragma once

#include "common/Canvas.h"

/// The engine's own pictures: the placeholder texture and the two splash images.
namespace engineart {

/// The picture the engine shows where a texture is missing: 256 x 256, a soft checker
/// with the engine's cloud emblem.
Canvas placeholder();
/// The engine's splash: the cloud emblem and the name, on transparency.
Canvas engineSplash();
/// The makers' splash: a quail and the studio's name, on transparency.
Canvas makersSplash();

} // namespace engineart
