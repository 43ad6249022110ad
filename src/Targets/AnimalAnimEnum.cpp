/*
 * Finds a state's clip name in the enum's name table, turning NONE away first because the table
 * lists it too.
 */
#include "Targets/AnimalAnimEnum.h"

std::string AnimalAnimName(AnimalAnimEnum state) {
    if (state == AnimalAnimEnum::NONE) return {};
    for (const auto& [name, value] : Platform::EnumNames<AnimalAnimEnum>::values)
        if (value == state) return std::string(name);
    return {};
}
