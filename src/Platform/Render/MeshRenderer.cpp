#include "Platform/Render/MeshRenderer.h"

namespace Platform {

SNIPER_COMPONENT(MeshRenderer);

} // namespace Platform
