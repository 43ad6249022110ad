#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Core/Math.h"

namespace Platform {

class Recipe;

/// Reads one place of a recipe with typed getters. A getter that meets a missing required key or
/// a wrong type records the first fault (naming the file and the key path, e.g.
/// "RECIPE: [assets/recipes/animals/Deer.json] neck.length: expected a number") and returns the
/// fallback, so a builder reads on and the caller checks error() once at the end.
class RecipeNode {
public:
    RecipeNode(const Recipe& recipe, std::string& error);

    bool Has(std::string_view key) const;
    RecipeNode Child(std::string_view key) const;
    /// Elements of an array (none when the key is absent and optional).
    std::vector<RecipeNode> Items(std::string_view key, bool required = false) const;
    /// Keys of an object, in file order.
    std::vector<std::string> Keys() const;
    RecipeNode operator[](std::string_view key) const { return Child(key); }

    /// Numbers beyond a float's range (they would read as infinity) and integers beyond an int's
    /// are faults, as is a value outside [least, most] where a range is given.
    float Number(std::string_view key) const;
    float Number(std::string_view key, float fallback) const;
    float Number(std::string_view key, float fallback, float least, float most) const;
    int Integer(std::string_view key, int fallback) const;
    int Integer(std::string_view key, int fallback, int least, int most) const;
    bool Flag(std::string_view key, bool fallback) const;
    std::string Text(std::string_view key) const;
    std::string Text(std::string_view key, std::string fallback) const;
    Vector3 Vec3(std::string_view key) const;
    Vector3 Vec3(std::string_view key, Vector3 fallback) const;
    /// A pair [a, b] or one number a (then b = a): a start and end value of a sweep.
    Vector2 Range(std::string_view key, Vector2 fallback) const;
    /// "#RRGGBB", "#RRGGBBAA", [r, g, b(, a)] in 0..1, or a name from the palette.
    Color Colour(std::string_view key) const;
    Color Colour(std::string_view key, Color fallback) const;
    /// This node itself read as a colour / number list.
    Color AsColour() const;
    std::vector<float> Numbers(std::string_view key) const;

    const nlohmann::json& json() const { return *node_; }
    const std::string& path() const { return path_; }
    void Fail(std::string_view key, std::string_view what) const;
    bool failed() const { return !error_->empty(); }

private:
    RecipeNode(const Recipe& recipe, const nlohmann::json* node, std::string path, std::string* error);
    const nlohmann::json* Find(std::string_view key, bool required, std::string_view expected) const;
    std::string PathOf(std::string_view key) const;
    bool ReadColour(const nlohmann::json& value, Color& out, int depth = 0) const;
    /// The number as a float, or a fault (and 0) when it does not fit one.
    float FloatOf(const nlohmann::json& value, std::string_view key) const;

    const Recipe* recipe_;
    const nlohmann::json* node_;
    std::string path_;
    std::string* error_;
};

} // namespace Platform
