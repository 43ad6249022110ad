#pragma once
#include "Platform/Core/Component.h"

/// The common base of the people's behaviours: the set pieces alarm a person through it. Its own
/// alarm only writes a log line; the behaviours that derive from it override onAlert.
class CommonCharacterBehaviour : public Platform::Component {
public:
    virtual void onAlert();

    void Bind(Platform::Binder& binder) override;
};
