#pragma once
#include "Platform/Core/Component.h"

/// A marker component of the menu scene, with no fields and no behaviour.
class Menus final : public Platform::Component {};
