#pragma once
#include "Platform/Core/Component.h"

/// A marker component for a large banner slot in scene data; it has no fields and does nothing.
class AdmobBigBannerAd final : public Platform::Component {};
