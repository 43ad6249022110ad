#include "Menus/Session/GameConfig.h"

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/JsonText.h"
#include "Platform/Core/Log.h"

namespace {

using Json = nlohmann::json;

/// Reads a text member of an object; a missing key leaves the value empty, a wrong type is an error.
bool ReadText(const Json& object, const char* key, const std::string& where, std::string& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = where + key + ": expected a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

template <std::size_t N>
bool ReadTexts(const Json& object, const char* key, const std::string& where, std::array<std::string, N>& out,
               std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array() || it->size() != N) {
        error = where + key + ": expected a list of " + std::to_string(N) + " texts";
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (!(*it)[i].is_string()) {
            error = where + key + "[" + std::to_string(i) + "]: expected a text";
            return false;
        }
        out[i] = (*it)[i].get<std::string>();
    }
    return true;
}


template <std::size_t N>
std::string At(const std::array<std::string, N>& values, int index) {
    if (static_cast<unsigned>(index) >= N) return {};
    return values[static_cast<std::size_t>(index)];
}

/// The game runs on a desktop, which opens no app-store addresses: the "desktopStore" pages, when
/// given, take the place of the "store" ones.
bool ReadDesktopStore(const Json& root, const std::string& name, GameConfig& parsed, std::string& error) {
    const auto desktop = root.find("desktopStore");
    if (desktop == root.end()) return true;
    if (!desktop->is_object()) {
        error = name + ": desktopStore: expected an object";
        return false;
    }
    const std::string inDesktop = name + ": desktopStore.";
    std::string prefix, page;
    if (!ReadText(*desktop, "detailsPrefix", inDesktop, prefix, error) ||
        !ReadText(*desktop, "developerPage", inDesktop, page, error))
        return false;
    if (!prefix.empty()) parsed.storeDetailsPrefix = prefix;
    if (!page.empty()) parsed.developerPage = page;
    return true;
}

} // namespace

bool GameConfig::Parse(std::string_view text, std::string_view fileName, GameConfig& config, std::string& error) {
    const std::string name(fileName);
    Json root;
    std::string problem;
    if (!Platform::JsonText::Parse(text, root, problem)) {
        error = name + ": " + problem;
        return false;
    }
    if (!root.is_object()) {
        error = name + ": expected an object at the top";
        return false;
    }
    GameConfig parsed;
    const auto store = root.find("store");
    if (store != root.end() && !store->is_object()) {
        error = name + ": store: expected an object";
        return false;
    }
    const Json noStore = Json::object();
    const Json& storeObject = store != root.end() ? *store : noStore;
    // Places in messages read "data/config.json: store.developerPage: expected a text".
    const std::string atTop = name + ": ", inStore = name + ": store.";
    const bool ok = ReadText(root, "applicationId", atTop, parsed.applicationId, error) &&
                    ReadText(storeObject, "detailsPrefix", inStore, parsed.storeDetailsPrefix, error) &&
                    ReadText(storeObject, "developerPage", inStore, parsed.developerPage, error) &&
                    ReadText(root, "privacyPolicy", atTop, parsed.privacyPolicy, error) &&
                    ReadText(root, "termsOfService", atTop, parsed.termsOfService, error) &&
                    ReadTexts(root, "social", atTop, parsed.social, error) &&
                    ReadText(root, "supportMail", atTop, parsed.supportMail, error) &&
                    ReadTexts(root, "achievements", atTop, parsed.achievements, error) &&
                    ReadText(root, "leaderboard", atTop, parsed.leaderboard, error);
    if (!ok || !ReadDesktopStore(root, name, parsed, error)) return false;
    config = std::move(parsed);
    return true;
}

const GameConfig& GameConfig::Current() {
    // One reading per assets folder: tests run engines over different folders in one process.
    static std::map<std::string, std::unique_ptr<GameConfig>> loaded;
    const Platform::AssetPaths fallback;
    const Platform::AssetPaths& assets = Platform::Engine::Exists() ? Platform::AssetPaths::Current() : fallback;
    const std::string where = assets.Resolve(file).value_or(assets.Root() + "/" + std::string(file));
    auto& entry = loaded[where];
    if (entry) return *entry;
    entry = std::make_unique<GameConfig>();
    std::string resolved;
    const auto text = assets.ReadText(file, &resolved);
    std::string error;
    if (!text) Platform::Log::Warn("CONFIG: " + where + ": missing; addresses and ids are empty");
    else if (!Parse(*text, resolved, *entry, error)) Platform::Log::Warn("CONFIG: " + error);
    return *entry;
}

std::string GameConfig::StorePage(std::string_view appId) const {
    if (storeDetailsPrefix.empty() || appId.empty()) return {};
    return storeDetailsPrefix + std::string(appId);
}

std::string GameConfig::Social(int index) const { return At(social, index); }

std::string GameConfig::Achievement(int index) const { return At(achievements, index); }
