#pragma once
#include <string>

#include "Platform/Core/Binder.h"

/// An animal's animation states. A value's name is also the name of the clip played for it.
enum class AnimalAnimEnum : int {
    NONE = 0,
    Walk = 1,
    Run = 2,
    Death = 3,
    Idle = 4,
    Attack = 5,
    Hit_Left = 6,
    Hit_Right = 7,
    Hit_Front = 8,
    Hit_Back = 9,
    Alert = 10,
};

SNIPER_ENUM_NAMES(AnimalAnimEnum, {"NONE", AnimalAnimEnum::NONE}, {"Walk", AnimalAnimEnum::Walk},
                  {"Run", AnimalAnimEnum::Run}, {"Death", AnimalAnimEnum::Death}, {"Idle", AnimalAnimEnum::Idle},
                  {"Attack", AnimalAnimEnum::Attack}, {"Hit_Left", AnimalAnimEnum::Hit_Left},
                  {"Hit_Right", AnimalAnimEnum::Hit_Right}, {"Hit_Front", AnimalAnimEnum::Hit_Front},
                  {"Hit_Back", AnimalAnimEnum::Hit_Back}, {"Alert", AnimalAnimEnum::Alert});

/// The state's name, which is the name of its clip ("Walk"); empty for NONE and unknown values.
std::string AnimalAnimName(AnimalAnimEnum state);
