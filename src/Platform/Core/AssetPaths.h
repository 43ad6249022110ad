#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// Where the game's files are: the shipped assets folder, and overlay folders (--assets DIR)
/// whose files take the place of shipped ones with the same relative name.
class AssetPaths {
public:
    static AssetPaths& Current();

    void SetRoot(std::string root) { root_ = std::move(root); }
    const std::string& Root() const { return root_; }
    /// Overlays added later win over earlier ones.
    void AddOverlay(std::string folder) { overlays_.push_back(std::move(folder)); }
    const std::vector<std::string>& Overlays() const { return overlays_; }

    /// Full path of a relative asset name ("scenes/Demo.json"), or nothing when no folder has it.
    std::optional<std::string> Resolve(std::string_view relative) const;
    /// Reads a whole asset file; nothing when it is missing or unreadable.
    std::optional<std::string> ReadText(std::string_view relative, std::string* resolvedPath = nullptr) const;

private:
    std::string root_ = "assets";
    std::vector<std::string> overlays_;
};

} // namespace Platform
