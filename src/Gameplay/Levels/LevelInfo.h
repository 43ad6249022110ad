#pragma once
#include <cstdint>

#include "Gameplay/Levels/Level.h"
#include "Platform/Core/Component.h"

/// Which heading the level details show for a card.
enum class Leveltype : std::int32_t { DeerHunt = 0, WildHunt = 1, PredatorHunt = 2 };

SNIPER_ENUM_NAMES(Leveltype, {"DeerHunt", Leveltype::DeerHunt}, {"WildHunt", Leveltype::WildHunt},
                  {"PredatorHunt", Leveltype::PredatorHunt});

/// A level card of the menu's level list: the level's record, its kind and its number. In scene
/// data it is named under "component", since it has a field called type.
class LevelInfo final : public Platform::Component {
public:
    Platform::Ref<Level> levelData;
    /// Chooses which of the three headings of the level details is shown.
    Leveltype type = Leveltype::DeerHunt;
    /// 0-based; shown to the player as LevelNumber + 1.
    int LevelNumber = 0;

    /// The number the player sees.
    int ShownNumber() const { return LevelNumber + 1; }

    void Bind(Platform::Binder& binder) override;
};
