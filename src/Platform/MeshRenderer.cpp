/*
 * Applies the component macro to MeshRenderer, which adds nothing to Renderer.
 */
#include "Platform/MeshRenderer.h"

namespace Platform {

SNIPER_COMPONENT(MeshRenderer);

} // namespace Platform
