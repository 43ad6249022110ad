#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Generated/ModelSpec.h"

namespace Platform {

/// Writes a generated model as a template file ({"object": ...}, see docs/scene-data.md): the
/// root with its layer, tag, Animation clips and extra components; each part with its placement,
/// MeshFilter (the part's registered mesh), MeshRenderer (white material: the colours are in the
/// mesh) and collider. Numbers are rounded to 1/10000, so regenerating gives the same bytes.
class ModelTemplate {
public:
    static nlohmann::json Json(const ModelSpec& model);
    /// The file's text: short values kept on one line, the rest indented; ends with a newline.
    static std::string Text(const ModelSpec& model);
    /// Any JSON in the same layout.
    static std::string Format(const nlohmann::json& value);
    static double Round(float value);
};

} // namespace Platform
