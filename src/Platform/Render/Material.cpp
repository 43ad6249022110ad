#include "Platform/Render/Material.h"

namespace Platform {

void MaterialProperty::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("name", name)("value", value);
}

void Material::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("name", name)("color", color)("texture", texture, AssetKind::Picture)("transparent", transparent)(
        "properties", properties);
}

MaterialProperty* Material::Find(std::string_view property) {
    for (MaterialProperty& entry : properties)
        if (entry.name == property) return &entry;
    return nullptr;
}

const MaterialProperty* Material::Find(std::string_view property) const {
    return const_cast<Material*>(this)->Find(property);
}

MaterialProperty& Material::FindOrAdd(std::string_view property) {
    if (MaterialProperty* found = Find(property)) return *found;
    properties.push_back({std::string(property), {0, 0, 0, 0}});
    return properties.back();
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == mainColor) {
        color = value;
        return;
    }
    FindOrAdd(property).value = {value.r, value.g, value.b, value.a};
}

Color Material::GetColor(std::string_view property) const {
    if (property == mainColor) return color;
    const MaterialProperty* found = Find(property);
    if (!found) return {};
    return {found->value.x, found->value.y, found->value.z, found->value.w};
}

void Material::SetFloat(std::string_view property, float value) { FindOrAdd(property).value.x = value; }

float Material::GetFloat(std::string_view property) const {
    const MaterialProperty* found = Find(property);
    return found ? found->value.x : 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
    return property == mainColor || Find(property) != nullptr;
}

} // namespace Platform
