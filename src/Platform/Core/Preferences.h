#pragma once
#include <string>
#include <string_view>

namespace Platform {

/// The game's access to the stored preferences of the running engine (Engine::Current().preferences):
/// integer, float and text values by key, each read naming the value an absent key gives.
/// Writes are committed when the frame ends; Save also forces them to disk at once.
class Preferences {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

} // namespace Platform
