#include "Platform/Render/Outline.h"

#include "Platform/Core/TypeRegistry.h"

namespace Platform {

SNIPER_COMPONENT(Outline);

void Outline::Bind(Binder& binder) { binder("OutlineColor", OutlineColor)("OutlineWidth", OutlineWidth); }

} // namespace Platform
