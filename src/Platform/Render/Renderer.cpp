#include "Platform/Render/Renderer.h"

namespace Platform {

SNIPER_COMPONENT(Renderer);

void Renderer::Bind(Binder& binder) {
    binder("material", material)("castShadows", castShadows)("receiveShadows", receiveShadows);
}

} // namespace Platform
