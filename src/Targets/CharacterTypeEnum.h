#pragma once
#include "Platform/Core/Binder.h"

/// A person's kind; it only chooses the walk clip after an idle start.
enum class CharacterTypeEnum : int { CIVILIANFEMALE = 0, CIVILIANMALE = 1, ENEMY = 2, POLICE = 3 };

SNIPER_ENUM_NAMES(CharacterTypeEnum, {"CIVILIANFEMALE", CharacterTypeEnum::CIVILIANFEMALE},
                  {"CIVILIANMALE", CharacterTypeEnum::CIVILIANMALE}, {"ENEMY", CharacterTypeEnum::ENEMY},
                  {"POLICE", CharacterTypeEnum::POLICE});
