#include "Platform/Core/AssetNames.h"

#include <utility>

#include "Platform/Core/Engine.h"

namespace Platform {
namespace {
constexpr std::size_t longestName = 128;

bool PlainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ' ';
}

std::size_t Slot(AssetKind kind) { return static_cast<std::size_t>(kind); }
} // namespace

AssetNames& AssetNames::Current() { return Engine::Current().System<AssetNames>(); }

void AssetNames::SetCatalogue(AssetKind kind, Lookup known) { catalogues_[Slot(kind)] = std::move(known); }

bool AssetNames::HasCatalogue(AssetKind kind) const { return static_cast<bool>(catalogues_[Slot(kind)]); }

std::optional<std::string> AssetNames::Check(AssetKind kind, std::string_view name) const {
    if (name.empty()) return std::nullopt;
    if (auto problem = CheckForm(name)) return problem;
    const Lookup& known = catalogues_[Slot(kind)];
    if (known && !known(name)) return "no " + std::string(KindName(kind)) + " '" + std::string(name) + "'";
    return std::nullopt;
}

std::optional<std::string> AssetNames::CheckForm(std::string_view name) {
    const std::string shown = "'" + std::string(name.substr(0, 60)) + (name.size() > 60 ? "...'" : "'");
    if (name.size() > longestName)
        return "expected a name of at most " + std::to_string(longestName) + " characters, got " +
               std::to_string(name.size());
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/') {
            if (!PlainCharacter(name[i]))
                return "expected a plain name (letters, digits, '_', '-', '.', '/'), got " + shown;
            continue;
        }
        const std::string_view part = name.substr(partStart, i - partStart);
        if (part.empty() || part == "." || part == "..")
            return "expected a plain name (parts between single '/', none of them '.' or '..'), got " + shown;
        partStart = i + 1;
    }
    return std::nullopt;
}

std::string_view AssetNames::KindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Mesh: return "mesh";
    case AssetKind::Picture: return "picture";
    case AssetKind::Sound: return "sound clip";
    }
    return "asset";
}

} // namespace Platform
