#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/FieldChecks.h"

namespace Platform {

/// Checks the asset names that scene data gives (meshes, pictures, sound clips). A name is always
/// a plain name; where the engine has a whole catalogue of a kind (the game registers its generated
/// content at start), a name must also be one it knows. Engines made without one (unit tests that
/// build scenes by hand) check the form only. One per engine: AssetNames::Current().
class AssetNames final : public EngineSystem {
public:
    using Lookup = std::function<bool(std::string_view name)>;

    static AssetNames& Current();

    /// From now on, names of this kind are checked against known.
    void SetCatalogue(AssetKind kind, Lookup known);
    bool HasCatalogue(AssetKind kind) const;
    /// What is wrong with the name, or nothing. Empty names nothing and is fine.
    std::optional<std::string> Check(AssetKind kind, std::string_view name) const;

    /// Nothing when name is plain: parts of letters, digits, '_', '-', '.' and ' ' between single
    /// '/', no part "." or "..", at most 128 characters. Else what is wrong.
    static std::optional<std::string> CheckForm(std::string_view name);
    static std::string_view KindName(AssetKind kind);

private:
    std::array<Lookup, 3> catalogues_;
};

} // namespace Platform
