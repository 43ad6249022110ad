#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Binder.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// One named shader parameter of a material ("_TintColor", "_Glossiness"...): a colour is stored
/// as (r, g, b, a), a number in x.
struct MaterialProperty {
    std::string name;
    Vector4 value{0, 0, 0, 0};
    void Bind(FieldVisitor& visitor);
};

/// How a surface is drawn: a colour, a texture, whether it blends, and named shader parameters.
/// Held by value on its renderer, so changing one object's material never changes another's.
class Material {
public:
    std::string name;
    /// The main colour, also reached as the "_Color" parameter.
    Color color;
    /// Asset name of the main texture; empty draws the plain colour.
    std::string texture;
    /// Drawn blended by its alpha, after the opaque surfaces.
    bool transparent = false;
    std::vector<MaterialProperty> properties;

    /// Sets a colour parameter, adding it when the material has none of that name.
    void SetColor(std::string_view property, const Color& value);
    /// A colour parameter; white when the material has none of that name.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    /// A number parameter; 0 when the material has none of that name.
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    void Bind(FieldVisitor& visitor);

    static constexpr std::string_view mainColor = "_Color";

private:
    MaterialProperty* Find(std::string_view property);
    const MaterialProperty* Find(std::string_view property) const;
    MaterialProperty& FindOrAdd(std::string_view property);
};

} // namespace Platform
