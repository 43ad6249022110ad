#include "Platform/UI/Text.h"

namespace Platform {

SNIPER_COMPONENT(Text);

void Text::Bind(Binder& binder) {
    binder("text", text)("font", font)("fontSize", fontSize, Range{1, 500})("fontStyle", fontStyle)("alignment", alignment)(
        "lineSpacing", lineSpacing);
    Graphic::Bind(binder);
}

} // namespace Platform
