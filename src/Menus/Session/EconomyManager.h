#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Menus/Session/WeaponModel.h"

namespace SingleSceneTemplate {

/// The weapon economy: the upgrade levels of every weapon, read from the "GameData" data file
/// (assets/data/GameData.json). Loaded when the menu scene starts and when a level is set up.
class EconomyManager {
public:
    /// The parsed data file, as last loaded successfully.
    static nlohmann::json JSONDATA;
    /// One entry per weapon, in weapon-index order.
    static std::vector<WeaponModel::Weapon> _weaponsEconomyModels;

    /// Where the data file sits among the assets.
    static constexpr const char* dataFile = "data/GameData.json";

    /// Reads the data file. False when it is missing or not in the expected form (a bad file is
    /// reported with one line naming the file and the place); the previous data is then kept.
    static bool loadGameEconomy();

    /// Reads economy data from text; on failure returns false and sets error to the place and reason.
    static bool LoadFromText(const std::string& text, const std::string& fileName, std::string& error);
};

} // namespace SingleSceneTemplate
