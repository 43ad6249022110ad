#include "Targets/CharacterAnimEnum.h"

std::string CharacterAnimName(CharacterAnimEnum state) {
    for (const auto& [name, value] : Platform::EnumNames<CharacterAnimEnum>::values)
        if (value == state) return std::string(name);
    return {};
}

CharacterStateRow CharacterStateRowOf(CharacterAnimEnum state) {
    using S = CharacterAnimEnum;
    const int raw = static_cast<int>(state);
    if (raw < 1 || raw > static_cast<int>(S::walking_inPlace_readingNewsPaper)) return {};
    switch (state) {
    case S::Girl_walk_inPlace:
    case S::Girl_normal_run_inPlace:  // a jog: walks at walk speed
    case S::walking_inPlace:
    case S::Suitcase_walk: return {.clip = true, .walkFlag = true, .walkSpeed = true};
    case S::fast_run_inPlace_Girl:
    case S::standard_run_inPlace:
    case S::Suitcase_Run: return {.clip = true, .runFlag = true, .runSpeed = true};
    case S::walking_inPlace_readingNewsPaper: return {.clip = true, .walkFlag = true};  // keeps the route speed
    default: return {.clip = true};
    }
}
