#include "Menus/SaveFile.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "Menus/SaveSchema.h"
#include "Platform/Core/JsonText.h"

namespace {

using Json = nlohmann::json;
using Platform::PreferenceValue;

/// The shortest decimal that reads back as the same float, so 0.7 is written 0.7 and not 0.69999999.
Json FloatJson(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    std::from_chars(text, result.ptr, shortest);
    return shortest;
}

/// The stored value a JSON value makes, for the type the key wants.
std::optional<PreferenceValue> ValueOf(const Json& json, SaveSchema::Kind kind) {
    switch (kind) {
    case SaveSchema::Kind::String:
        if (json.is_string()) return PreferenceValue(json.get<std::string>());
        break;
    case SaveSchema::Kind::Int:
        if (json.is_number_integer()) {
            // Outside the stored range it still reads as a whole number, and the range check refuses it.
            const auto wide = json.get<std::int64_t>();
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
                return PreferenceValue(wide < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max());
            return PreferenceValue(static_cast<int>(wide));
        }
        break;
    case SaveSchema::Kind::Float:
        if (json.is_number()) return PreferenceValue(static_cast<float>(json.get<double>()));
        break;
    }
    return std::nullopt;
}

const char* TypeWanted(SaveSchema::Kind kind) {
    switch (kind) {
    case SaveSchema::Kind::Int: return "wants a whole number";
    case SaveSchema::Kind::Float: return "wants a number";
    case SaveSchema::Kind::String: return "wants a text";
    }
    return "";
}

} // namespace

std::string SaveFile::Write(const Platform::PreferenceStore& store) {
    nlohmann::ordered_json preferences = nlohmann::ordered_json::object();
    for (const auto& [key, value] : store.Entries()) {
        if (const int* whole = std::get_if<int>(&value)) preferences[key] = *whole;
        else if (const float* decimal = std::get_if<float>(&value)) preferences[key] = FloatJson(*decimal);
        else preferences[key] = std::get<std::string>(value);
    }
    nlohmann::ordered_json save;
    save["save"] = "sniper-hunt";
    save["version"] = version;
    save["preferences"] = preferences;
    return save.dump(2) + "\n";
}

std::optional<std::map<std::string, PreferenceValue>> SaveFile::Read(const std::string& text, std::string& problem) {
    Json save;
    if (!Platform::JsonText::Parse(text, save, problem)) return std::nullopt;
    if (!save.is_object()) {
        problem = "not a save: the file holds no JSON object";
        return std::nullopt;
    }
    for (const auto& [name, value] : save.items()) {
        if (name != "save" && name != "version" && name != "preferences") {
            problem = "\"" + name + "\": unknown key";
            return std::nullopt;
        }
    }
    if (!save.contains("save") || save["save"] != "sniper-hunt") {
        problem = "\"save\": not a save of this game (wants \"sniper-hunt\")";
        return std::nullopt;
    }
    if (!save.contains("version") || !save["version"].is_number_integer() || save["version"] != version) {
        problem = "\"version\": wants " + std::to_string(version);
        return std::nullopt;
    }
    if (!save.contains("preferences") || !save["preferences"].is_object()) {
        problem = "\"preferences\": wants an object of keys and values";
        return std::nullopt;
    }
    std::map<std::string, PreferenceValue> values;
    for (const auto& [key, json] : save["preferences"].items()) {
        const SaveSchema::Entry* entry = SaveSchema::Find(key);
        if (!entry) {
            problem = "\"" + key + "\": unknown key";
            return std::nullopt;
        }
        const auto value = ValueOf(json, entry->kind);
        if (!value) {
            problem = "\"" + key + "\": " + TypeWanted(entry->kind) + ", not " + json.dump();
            return std::nullopt;
        }
        if (auto wrong = SaveSchema::Check(key, *value)) {
            problem = "\"" + key + "\": " + json.dump() + " is " + *wrong;
            return std::nullopt;
        }
        values.emplace(key, *value);
    }
    return values;
}

std::optional<std::string> SaveFile::Export(const Platform::PreferenceStore& store, const std::string& path) {
    // Written beside and renamed over, so a full disk never leaves half a save where a good one was.
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << Write(store);
        file.flush();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return path + ": can't write the save there";
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return path + ": can't write the save there";
    }
    return std::nullopt;
}

std::optional<std::string> SaveFile::Import(Platform::PreferenceStore& store, const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return path + ": can't read the file; nothing was imported";
    std::error_code sizeError;
    if (std::filesystem::file_size(path, sizeError) > largestFile)
        return path + ": larger than a save can be (1 MB); nothing was imported";
    std::ostringstream text;
    text << file.rdbuf();
    std::string problem;
    const auto values = Read(text.str(), problem);
    if (!values) return path + ": " + problem + "; nothing was imported";
    // One transaction: the store's writes of this frame are committed together by Save.
    store.DeleteAll();
    for (const auto& [key, value] : *values) {
        if (const int* whole = std::get_if<int>(&value)) store.SetInt(key, *whole);
        else if (const float* decimal = std::get_if<float>(&value)) store.SetFloat(key, *decimal);
        else store.SetString(key, std::get<std::string>(value));
    }
    store.Save();
    return std::nullopt;
}
