#include "Menus/EconomyManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "Platform/AssetPaths.h"
#include "Platform/Log.h"

namespace SingleSceneTemplate {

// Holds a JSON null until the first successful load.
nlohmann::json EconomyManager::JSONDATA;
std::vector<WeaponModel::Weapon> EconomyManager::_weaponsEconomyModels;

namespace {

using Json = nlohmann::json;

/// Walks the data tree, remembering the first problem with the place it was found.
class Reader {
public:
    // Empty means no problem so far; LoadFromText decides success by this text, not by the values
    // returned.
    std::string error;

    // The result points into the caller's tree, so that tree must outlive it; null means the
    // problem has been recorded.
    const Json* Member(const Json& object, const std::string& place, const char* key) {
        if (!object.is_object()) return Fail(place, "is not an object");
        auto found = object.find(key);
        if (found == object.end()) return Fail(place, std::string("has no \"") + key + "\"");
        return &*found;
    }
    // Member has already reported a missing key, so only a present value of the wrong type adds a
    // message here.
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
        // Turning a bare number back into text lets Decimal and Integer treat 250 and "250" alike.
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
        // from_chars stops at the first character it can't use, so "2.5x" ends before the end of
        // the text and is refused. It also accepts "inf" and "nan", which is why the finite test
        // is needed.
        if (result != std::errc() || stop != end || !std::isfinite(value)) {
            Fail(Join(place, key), "\"" + *text + "\" is not a decimal number");
            return std::nullopt;
        }
        return value;
    }
    // The whole text must be an int: "250" gives 250, "250.0" stops at the point and fails, and a
    // number beyond the range of int comes back as an error code.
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

    // Join("", "Shop") gives "Shop" without a leading dot, and Join("Shop.Weapons[2]", "id") gives
    // "Shop.Weapons[2].id".
    static std::string Join(const std::string& place, const char* key) {
        return place.empty() ? std::string(key) : place + "." + key;
    }
    static std::string Index(const std::string& place, std::size_t index) {
        return place + "[" + std::to_string(index) + "]";
    }

private:
    // Keeps the first message only, because ReadLevel and ReadWeapon go on to their other fields
    // after one has failed. The null result lets the pointer-returning readers pass it straight
    // on.
    const Json* Fail(const std::string& place, const std::string& reason) {
        if (error.empty()) error = (place.empty() ? std::string("the root") : place) + " " + reason;
        return nullptr;
    }
};

/// Where the text stops being JSON, as "line L, column C: what"; parsed without exceptions.
std::string SyntaxProblem(const std::string& text) {
    struct Finder : nlohmann::json_sax<Json> {
        std::size_t byte = 0;
        std::string what;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception&) override {
            byte = position;
            what = token.empty() ? "unexpected end of text" : "unexpected '" + token + "'";
            return false;
        }
    } finder;
    Json::sax_parse(text, &finder, Json::input_format_t::json, false);
    std::size_t line = 1, column = 1;
    const std::size_t end = std::min(finder.byte > 0 ? finder.byte - 1 : 0, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": not valid JSON (" +
           (finder.what.empty() ? std::string("cannot be read") : finder.what) + ")";
}

// Reads all five fields before checking them, so the message names the first bad one in this
// order. A level comes back whole or not at all.
std::optional<WeaponModel::Attributes> ReadLevel(Reader& reader, const Json& level, const std::string& place) {
    WeaponModel::Attributes attributes;
    auto zoom = reader.Decimal(level, place, "Zoom");
    auto range = reader.Decimal(level, place, "Range");
    auto fireRate = reader.Decimal(level, place, "FireRate");
    auto clipSize = reader.Decimal(level, place, "ClipSize");
    auto price = reader.Integer(level, place, "Price");
    if (!zoom || !range || !fireRate || !clipSize || !price) return std::nullopt;
    attributes.zoom = *zoom;
    attributes.range = *range;
    attributes.fireRate = *fireRate;
    attributes.clipSize = *clipSize;
    attributes.price = *price;
    return attributes;
}

// One bad level rejects the whole weapon. Levels keep the file's order, and an empty Upgrades list
// gives a weapon without levels.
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
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        error = fileName + ": " + SyntaxProblem(text);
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
    // Messages name the resolved path, or the asset-relative name if the lookup left the path
    // empty.
    if (!LoadFromText(*text, path.empty() ? dataFile : path, error)) {
        Platform::Log::Warn("EconomyManager: " + error);
        return false;
    }
    return true;
}

} // namespace SingleSceneTemplate
