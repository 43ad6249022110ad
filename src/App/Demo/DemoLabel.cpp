/*
 * Registers the label component and binds its text by name.
 */
#include "App/Demo/DemoLabel.h"

namespace App {

SNIPER_COMPONENT(DemoLabel);

void DemoLabel::Bind(Platform::Binder& binder) { binder("text", text); }

} // namespace App
