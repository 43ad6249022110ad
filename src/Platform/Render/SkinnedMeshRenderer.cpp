#include "Platform/Render/SkinnedMeshRenderer.h"

namespace Platform {

SNIPER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Bind(Binder& binder) {
    Renderer::Bind(binder);
    binder("mesh", mesh, AssetKind::Mesh);
}

} // namespace Platform
