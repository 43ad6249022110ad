#include "Platform/Core/Preferences.h"

#include "Platform/Core/Engine.h"

namespace Platform {
namespace {
PreferenceStore& Store() { return Engine::Current().preferences; }
} // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
float Preferences::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Preferences::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Preferences::HasKey(std::string_view key) { return Store().HasKey(key); }
void Preferences::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
void Preferences::Save() { Store().Save(); }

} // namespace Platform
