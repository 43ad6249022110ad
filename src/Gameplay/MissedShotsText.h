#pragma once
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/UI/Text.h"

/// The fail screen's count of the level's missed shots ("Shots missed: 2"), as ShotReview counted them.
class MissedShotsText final : public Platform::Component {
public:
    Platform::Ref<Platform::Text> text;

    static std::string Line(int missed);

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override { Show(); }
    void Update() override { Show(); }

private:
    void Show();
};
