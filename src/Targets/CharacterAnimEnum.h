#pragma once
#include <string>

#include "Platform/Core/Binder.h"

/// A person's animation states. A value's name is also the name of the clip played for it;
/// waving_hand to locker_opening have no clip of the behaviour's own (the scene's clip player
/// shows them by itself).
enum class CharacterAnimEnum : int {
    NONE = 0,
    unarmed_idle_01 = 1,
    texting_while_standing = 2,
    Girl_walk_inPlace = 3,
    Girl_normal_run_inPlace = 4,
    fast_run_inPlace_Girl = 5,
    Alert_02 = 6,
    standing_death_forward_01 = 7,
    death_from_back_headshot = 8,
    walking_inPlace = 9,
    standard_run_inPlace = 10,
    Suitcase_idle = 11,
    Suitcase_walk = 12,
    Suitcase_Run = 13,
    Suitcase_death = 14,
    bag_exchange = 15,
    bage_exchange_L = 16,
    Driving = 17,
    DrivingDeath = 18,
    ExitCar = 19,
    Shoot = 20,
    front_death = 21,
    right_death = 22,
    left_death = 23,
    flying_back_death = 24,
    falling_back_death = 25,
    hostage_idle = 26,
    hostage_action = 27,
    walking_inPlace_readingNewsPaper = 28,
    waving_hand = 29,
    signal_transmitting = 30,
    bomb_planting = 31,
    locker_opening = 32,
};

#define SNIPER_CHARACTER_STATE(name) {#name, CharacterAnimEnum::name}
SNIPER_ENUM_NAMES(CharacterAnimEnum, SNIPER_CHARACTER_STATE(NONE), SNIPER_CHARACTER_STATE(unarmed_idle_01),
                  SNIPER_CHARACTER_STATE(texting_while_standing), SNIPER_CHARACTER_STATE(Girl_walk_inPlace),
                  SNIPER_CHARACTER_STATE(Girl_normal_run_inPlace), SNIPER_CHARACTER_STATE(fast_run_inPlace_Girl),
                  SNIPER_CHARACTER_STATE(Alert_02), SNIPER_CHARACTER_STATE(standing_death_forward_01),
                  SNIPER_CHARACTER_STATE(death_from_back_headshot), SNIPER_CHARACTER_STATE(walking_inPlace),
                  SNIPER_CHARACTER_STATE(standard_run_inPlace), SNIPER_CHARACTER_STATE(Suitcase_idle),
                  SNIPER_CHARACTER_STATE(Suitcase_walk), SNIPER_CHARACTER_STATE(Suitcase_Run),
                  SNIPER_CHARACTER_STATE(Suitcase_death), SNIPER_CHARACTER_STATE(bag_exchange),
                  SNIPER_CHARACTER_STATE(bage_exchange_L), SNIPER_CHARACTER_STATE(Driving),
                  SNIPER_CHARACTER_STATE(DrivingDeath), SNIPER_CHARACTER_STATE(ExitCar),
                  SNIPER_CHARACTER_STATE(Shoot), SNIPER_CHARACTER_STATE(front_death),
                  SNIPER_CHARACTER_STATE(right_death), SNIPER_CHARACTER_STATE(left_death),
                  SNIPER_CHARACTER_STATE(flying_back_death), SNIPER_CHARACTER_STATE(falling_back_death),
                  SNIPER_CHARACTER_STATE(hostage_idle), SNIPER_CHARACTER_STATE(hostage_action),
                  SNIPER_CHARACTER_STATE(walking_inPlace_readingNewsPaper), SNIPER_CHARACTER_STATE(waving_hand),
                  SNIPER_CHARACTER_STATE(signal_transmitting), SNIPER_CHARACTER_STATE(bomb_planting),
                  SNIPER_CHARACTER_STATE(locker_opening));
#undef SNIPER_CHARACTER_STATE

/// The state's name ("walking_inPlace"); empty for unknown values.
std::string CharacterAnimName(CharacterAnimEnum state);

/// What playAnimation does for a state besides recording it.
struct CharacterStateRow {
    /// The clip of the state's name is played.
    bool clip = false;
    /// isWalking / isRunning is set.
    bool walkFlag = false;
    bool runFlag = false;
    /// The route speed becomes _walkSpeed / _runSpeed.
    bool walkSpeed = false;
    bool runSpeed = false;
};

/// The row of the state table for a state (all false for NONE and the clip-less states).
CharacterStateRow CharacterStateRowOf(CharacterAnimEnum state);
