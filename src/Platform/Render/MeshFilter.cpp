#include "Platform/Render/MeshFilter.h"

namespace Platform {

SNIPER_COMPONENT(MeshFilter);

void MeshFilter::Bind(Binder& binder) { binder("mesh", mesh, AssetKind::Mesh); }

} // namespace Platform
