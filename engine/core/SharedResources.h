#pragma once

class NodeResource;

/// Resources the engine itself holds one reference on for the whole run (the transform
/// indicator, the shared UI shaders). Each is registered once, when first created; the
/// engine's reference is dropped at shutdown while the GL context still exists.
namespace vesk {

/// Takes the engine's reference on the resource.
void holdSharedResource(NodeResource* resource);
/// Drops every held reference, last registered first.
void releaseSharedResources();

} // namespace vesk
