#pragma once
#include "Platform/Core/Binder.h"

/// A free-roaming animal's temperament.
enum class AIType : int {
    Defencive = 0,                       ///< wanders, keeping 30 m from itself and from the player
    DefenciveBasedOnPlayerDistance = 1,  ///< wanders 50 m off, and flees when the player's trigger reaches it
    Agressive = 2,                       ///< charges the player and kills him within 15 m
};

SNIPER_ENUM_NAMES(AIType, {"Defencive", AIType::Defencive},
                  {"DefenciveBasedOnPlayerDistance", AIType::DefenciveBasedOnPlayerDistance},
                  {"Agressive", AIType::Agressive});
