#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/PreferenceStore.h"

/// Every key a save may carry, with its type and its range: what an imported save is checked
/// against. A key is spelled whole ("Coins"), or a prefix followed by a number in plain decimal
/// ("LevelsUnlocked2") or by a name of letters and digits ("StatKills_Deer"). A key the game writes must be listed here, or a save that holds it
/// cannot be imported again.
class SaveSchema {
public:
    enum class Kind { Int, Float, String };
    enum class Suffix { None, Number, Name };

    struct Entry {
        std::string_view key;
        Kind kind;
        /// What follows the key when it is a prefix: a number from 0 to lastSuffix, or a name.
        Suffix suffix = Suffix::None;
        int lastSuffix = 0;
        double min = 0, max = 0;  // numbers only, both included
    };

    /// The entry that key belongs to, or nothing for an unknown key.
    static const Entry* Find(std::string_view key);
    /// Why the value cannot be stored under key ("unknown key", "wants a whole number", "out of
    /// range (0 to 1)"), or nothing when it can.
    static std::optional<std::string> Check(std::string_view key, const Platform::PreferenceValue& value);
};
