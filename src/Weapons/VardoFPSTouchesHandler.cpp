/*
 * Registers the look's drag area and binds its one field.
 */
#include "Weapons/VardoFPSTouchesHandler.h"

SNIPER_COMPONENT(VardoFPSTouchesHandler);

void VardoFPSTouchesHandler::Bind(Platform::Binder& binder) { binder("fingerID", fingerID); }
