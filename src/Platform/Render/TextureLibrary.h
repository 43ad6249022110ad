#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Render/Texture.h"

namespace Platform {

/// Pictures by name: registered by code (the game's generated art: skies, ground, the scope,
/// crosshairs, icons) or made by a generator the first time the name is asked for.
/// One library per engine: TextureLibrary::Current(). "White" is always there.
class TextureLibrary final : public EngineSystem {
public:
    using Generator = std::function<Texture()>;

    static TextureLibrary& Current();

    /// The picture of that name, made on first use; nullptr when nothing provides it.
    std::shared_ptr<const Texture> Find(std::string_view name);
    void Register(Texture texture);
    void RegisterGenerator(std::string name, Generator generator);
    bool Has(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const Texture>, Hash, std::equal_to<>> textures_;
    std::unordered_map<std::string, Generator, Hash, std::equal_to<>> generators_;
};

} // namespace Platform
