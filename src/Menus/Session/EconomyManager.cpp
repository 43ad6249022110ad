#include "Menus/Session/EconomyManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/JsonText.h"
#include "Platform/Core/Log.h"

namespace SingleSceneTemplate {

nlohmann::json EconomyManager::JSONDATA;
std::vector<WeaponModel::Weapon> EconomyManager::_weaponsEconomyModels;

namespace {

using Json = nlohmann::json;

/// Walks the data tree, remembering the first problem with the place it was found.
class Reader {
public:
    std::string error;

    const Json* Member(const Json& object, const std::string& place, const char* key) {
        if (!object.is_object()) return Fail(place, "is not an object");
        auto found = object.find(key);
        if (found == object.end()) return Fail(place, std::string("has no \"") + key + "\"");
        return &*found;
    }
    const Json* Array(const Json& object, const std::string& place, const char* key) {
        const Json* value = Member(object, place, key);
        if (value && !value->is_array()) return Fail(Join(place, key), "is not an array");
        return value;
    }
    /// A value taken as its text: a JSON string as it stands, anything else as written.
    std::optional<std::string> Text(const Json& object, const std::string& place, const char* key) {
        const Json* value = Member(object, place, key);
        if (!value) return std::nullopt;
        if (value->is_string()) return value->get<std::string>();
        if (value->is_number()) return value->dump();
        Fail(Join(place, key), "is neither text nor a number");
        return std::nullopt;
    }
    std::optional<float> Decimal(const Json& object, const std::string& place, const char* key) {
        auto text = Text(object, place, key);
        if (!text) return std::nullopt;
        float value = 0;
        const char* end = text->data() + text->size();
        auto [stop, result] = std::from_chars(text->data(), end, value);
        if (result != std::errc() || stop != end || !std::isfinite(value)) {
            Fail(Join(place, key), "\"" + *text + "\" is not a decimal number");
            return std::nullopt;
        }
        return value;
    }
    std::optional<int> Integer(const Json& object, const std::string& place, const char* key) {
        auto text = Text(object, place, key);
        if (!text) return std::nullopt;
        int value = 0;
        const char* end = text->data() + text->size();
        auto [stop, result] = std::from_chars(text->data(), end, value);
        if (result != std::errc() || stop != end) {
            Fail(Join(place, key), "\"" + *text + "\" is not an integer");
            return std::nullopt;
        }
        return value;
    }

    /// False, with the place, when a count read is below its least value.
    bool NotBelow(double value, double least, const std::string& place, const char* key) {
        if (value >= least) return true;
        auto shown = [](double number) {
            std::string text = std::to_string(number);
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
            return text;
        };
        Fail(Join(place, key), shown(value) + " is below " + shown(least));
        return false;
    }

    static std::string Join(const std::string& place, const char* key) {
        return place.empty() ? std::string(key) : place + "." + key;
    }
    static std::string Index(const std::string& place, std::size_t index) {
        return place + "[" + std::to_string(index) + "]";
    }

private:
    const Json* Fail(const std::string& place, const std::string& reason) {
        if (error.empty()) error = (place.empty() ? std::string("the root") : place) + " " + reason;
        return nullptr;
    }
};


std::optional<WeaponModel::Attributes> ReadLevel(Reader& reader, const Json& level, const std::string& place) {
    WeaponModel::Attributes attributes;
    auto zoom = reader.Decimal(level, place, "Zoom");
    auto range = reader.Decimal(level, place, "Range");
    auto fireRate = reader.Decimal(level, place, "FireRate");
    auto clipSize = reader.Decimal(level, place, "ClipSize");
    auto price = reader.Integer(level, place, "Price");
    if (!zoom || !range || !fireRate || !clipSize || !price) return std::nullopt;
    // A negative price would pay the player for the upgrade.
    if (!reader.NotBelow(*clipSize, 0, place, "ClipSize") || !reader.NotBelow(*price, 0, place, "Price"))
        return std::nullopt;
    attributes.zoom = *zoom;
    attributes.range = *range;
    attributes.fireRate = *fireRate;
    attributes.clipSize = *clipSize;
    attributes.price = *price;
    return attributes;
}

std::optional<WeaponModel::Weapon> ReadWeapon(Reader& reader, const Json& entry, const std::string& place) {
    WeaponModel::Weapon weapon;
    auto id = reader.Text(entry, place, "id");
    auto name = reader.Text(entry, place, "Name");
    const Json* upgrades = reader.Array(entry, place, "Upgrades");
    if (!id || !name || !upgrades) return std::nullopt;
    weapon.id = *id;
    weapon.name = *name;
    const std::string levelsPlace = Reader::Join(place, "Upgrades");
    for (std::size_t i = 0; i < upgrades->size(); ++i) {
        auto level = ReadLevel(reader, (*upgrades)[i], Reader::Index(levelsPlace, i));
        if (!level) return std::nullopt;
        weapon.weaponAtributes.push_back(*level);
    }
    return weapon;
}

} // namespace

bool EconomyManager::LoadFromText(const std::string& text, const std::string& fileName, std::string& error) {
    Json parsed;
    std::string problem;
    if (!Platform::JsonText::Parse(text, parsed, problem)) {
        error = fileName + ": " + problem;
        return false;
    }
    Reader reader;
    std::vector<WeaponModel::Weapon> weapons;
    const Json* shop = reader.Member(parsed, "", "Shop");
    const Json* list = shop ? reader.Array(*shop, "Shop", "Weapons") : nullptr;
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto weapon = ReadWeapon(reader, (*list)[i], Reader::Index("Shop.Weapons", i));
            if (!weapon) break;
            weapons.push_back(std::move(*weapon));
        }
    }
    if (!reader.error.empty()) {
        error = fileName + ": " + reader.error;
        return false;
    }
    JSONDATA = std::move(parsed);
    _weaponsEconomyModels = std::move(weapons);
    return true;
}

bool EconomyManager::loadGameEconomy() {
    std::string path;
    std::optional<std::string> text = Platform::AssetPaths::Current().ReadText(dataFile, &path);
    if (!text) {
        Platform::Log::Write(std::string("EconomyManager: no economy data (") + dataFile + "), weapons keep their data");
        return false;
    }
    std::string error;
    if (!LoadFromText(*text, path.empty() ? dataFile : path, error)) {
        Platform::Log::Warn("EconomyManager: " + error);
        return false;
    }
    return true;
}

} // namespace SingleSceneTemplate
