#include "Platform/Core/AssetPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Core/Engine.h"

namespace Platform {

AssetPaths& AssetPaths::Current() { return Engine::Current().assets; }

std::optional<std::string> AssetPaths::Resolve(std::string_view relative) const {
    namespace fs = std::filesystem;
    const fs::path name(relative);
    if (name.is_absolute() || name.lexically_normal().string().starts_with("..")) return std::nullopt;
    std::error_code error;
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        const fs::path candidate = fs::path(*it) / name;
        if (fs::is_regular_file(candidate, error)) return candidate.string();
    }
    const fs::path shipped = fs::path(root_) / name;
    if (fs::is_regular_file(shipped, error)) return shipped.string();
    return std::nullopt;
}

std::optional<std::string> AssetPaths::ReadText(std::string_view relative, std::string* resolvedPath) const {
    const auto path = Resolve(relative);
    if (!path) return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    if (resolvedPath) *resolvedPath = *path;
    return content.str();
}

} // namespace Platform
