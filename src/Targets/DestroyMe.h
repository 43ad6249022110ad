#pragma once
#include "Platform/Core/Component.h"

/// Removes its object 0.2 s of game time after it is enabled (spent effects, one-off props).
class DestroyMe final : public Platform::Component {
public:
    void OnEnable() override;
};
