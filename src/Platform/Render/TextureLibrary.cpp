#include "Platform/Render/TextureLibrary.h"

#include "Platform/Core/Engine.h"

namespace Platform {

TextureLibrary& TextureLibrary::Current() { return Engine::Current().System<TextureLibrary>(); }

std::shared_ptr<const Texture> TextureLibrary::Find(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (auto generator = generators_.find(name); generator != generators_.end()) {
        Texture texture = generator->second();
        texture.name = std::string(name);
        auto made = std::make_shared<const Texture>(std::move(texture));
        textures_.emplace(std::string(name), made);
        return made;
    }
    if (name == "White") {
        Texture white;
        white.name = "White";
        white.Resize(1, 1, {1, 1, 1, 1});
        Register(std::move(white));
        return textures_.find(name)->second;
    }
    return nullptr;
}

void TextureLibrary::Register(Texture texture) {
    std::string name = texture.name;
    textures_[name] = std::make_shared<const Texture>(std::move(texture));
}

void TextureLibrary::RegisterGenerator(std::string name, Generator generator) {
    textures_.erase(name);
    generators_[std::move(name)] = std::move(generator);
}

bool TextureLibrary::Has(std::string_view name) const {
    return name == "White" || textures_.contains(name) || generators_.contains(name);
}

} // namespace Platform
