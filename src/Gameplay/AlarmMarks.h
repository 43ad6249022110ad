#pragma once
#include <optional>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"

class LevelScript;

/// "Who heard the shot": once a shot has been fired in the level, every animal it lists and every
/// person in it that is alarmed shows a small mark over its head for as long as it stays alarmed
/// and alive. An aid the player turns on in the settings (ComfortSettings::AlarmMarks): off,
/// nothing shows, since the game's own alarm is silent.
class AlarmMarks final : public Platform::Component {
public:
    /// An inactive mark on the HUD; the marks shown are copies of it, "Mark0", "Mark1"... in order.
    Platform::Ref<Platform::GameObject> markTemplate;
    /// Metres over the head (or over the root, 2 m up, without a head) where the mark sits.
    float heightOverHead = 0.6f;

    /// Whether the object, a listed animal or person, is alarmed and alive.
    static bool Alarmed(const Platform::GameObject& object);
    /// Where the mark goes over it.
    Platform::Vector3 MarkPoint(const Platform::GameObject& object) const;

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void LateUpdate() override;

private:
    /// The level's listed animals and people, then every other person in it, each once.
    static std::vector<const Platform::GameObject*> Candidates(const LevelScript& level);
    Platform::GameObject* MarkAt(std::size_t index);
    void HideFrom(std::size_t index);

    bool shotFired_ = false;
    std::vector<Platform::Ref<Platform::GameObject>> marks_;
    Platform::ScopedConnection shot_;
};
