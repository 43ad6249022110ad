#include "Platform/Generated/RecipeNode.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "Platform/Generated/Recipe.h"

namespace Platform {
namespace {

// Static because nodes keep a pointer to it after Child returns.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// Expects the text with its '#': length 7 gives three bytes, length 9 adds alpha, which otherwise
// stays 255. "#FF8000" becomes the bytes 255, 128, 0 and the colour 1, 0.502, 0, 1. On a bad digit
// out is left untouched.
bool ParseHex(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    unsigned value[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned byte = 0;
        for (int d = 1; d <= 2; ++d) {
            const char c = text[i + d];
            byte <<= 4;
            if (c >= '0' && c <= '9') byte |= c - '0';
            else if (c >= 'a' && c <= 'f') byte |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') byte |= c - 'A' + 10;
            else return false;
        }
        value[i / 2] = byte;
    }
    out = {value[0] / 255.0f, value[1] / 255.0f, value[2] / 255.0f, value[3] / 255.0f};
    return true;
}

} // namespace

RecipeNode::RecipeNode(const Recipe& recipe, std::string& error)
    : RecipeNode(recipe, &recipe.json(), "", &error) {}

RecipeNode::RecipeNode(const Recipe& recipe, const nlohmann::json* node, std::string path, std::string* error)
    : recipe_(&recipe), node_(node), path_(std::move(path)), error_(error) {}

// Joins keys for messages: "neck" and "length" give "neck.length", a key starting with '[' is
// appended without a dot, and an empty key names the node itself.
std::string RecipeNode::PathOf(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    if (!key.empty() && key[0] == '[') return path_ + std::string(key);
    return key.empty() ? path_ : path_ + "." + std::string(key);
}

void RecipeNode::Fail(std::string_view key, std::string_view what) const {
    if (!error_->empty()) return;  // the first fault is the one worth reading
    const std::string where = PathOf(key);
    *error_ = "RECIPE: [" + recipe_->file() + "] " + (where.empty() ? "" : where + ": ") + std::string(what);
}

// A key whose value is null counts as found here and in Has, so the getters report a wrong type
// rather than use a fallback. On a node that is not an object nothing is found.
const nlohmann::json* RecipeNode::Find(std::string_view key, bool required, std::string_view expected) const {
    if (node_->is_object()) {
        auto it = node_->find(key);
        if (it != node_->end()) return &*it;
    }
    if (required) Fail(key, "missing (expected " + std::string(expected) + ")");
    return nullptr;
}

bool RecipeNode::Has(std::string_view key) const { return node_->is_object() && node_->contains(key); }

// An absent key is no fault by itself: the child stands on the empty object, so optional reads
// give their fallbacks and a required one reports its full path, as in "neck.length: missing
// (expected a number)".
RecipeNode RecipeNode::Child(std::string_view key) const {
    const nlohmann::json* found = Find(key, false, "an object");
    if (found && !found->is_object()) {
        Fail(key, "expected an object");
        found = nullptr;
    }
    return RecipeNode(*recipe_, found ? found : &EmptyObject(), PathOf(key), error_);
}

std::vector<RecipeNode> RecipeNode::Items(std::string_view key, bool required) const {
    std::vector<RecipeNode> items;
    const nlohmann::json* found = Find(key, required, "a list");
    if (!found) return items;
    if (!found->is_array()) {
        Fail(key, "expected a list");
        return items;
    }
    for (std::size_t i = 0; i < found->size(); ++i)
        items.push_back(RecipeNode(*recipe_, &(*found)[i], PathOf(key) + "[" + std::to_string(i) + "]", error_));
    return items;
}

// nlohmann::json holds object keys sorted, so the names come in that order; a node that is not an
// object gives none.
std::vector<std::string> RecipeNode::Keys() const {
    std::vector<std::string> keys;
    if (node_->is_object())
        for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
    return keys;
}

float RecipeNode::FloatOf(const nlohmann::json& value, std::string_view key) const {
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
        Fail(key, "out of range: beyond what a float holds");
        return 0;
    }
    return static_cast<float>(number);
}

float RecipeNode::Number(std::string_view key) const {
    const nlohmann::json* found = Find(key, true, "a number");
    if (!found) return 0;
    if (!found->is_number()) {
        Fail(key, "expected a number");
        return 0;
    }
    return FloatOf(*found, key);
}

// The fallback covers an absent key; a present value of the wrong type records a fault and reads
// as 0.
float RecipeNode::Number(std::string_view key, float fallback) const { return Has(key) ? Number(key) : fallback; }

float RecipeNode::Number(std::string_view key, float fallback, float least, float most) const {
    const float number = Number(key, fallback);
    if (number >= least && number <= most) return number;
    char range[96];
    std::snprintf(range, sizeof range, "out of range: expected %g to %g", least, most);
    Fail(key, range);
    return fallback;
}

int RecipeNode::Integer(std::string_view key, int fallback) const {
    return Integer(key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int RecipeNode::Integer(std::string_view key, int fallback, int least, int most) const {
    const nlohmann::json* found = Find(key, false, "an integer");
    if (!found) return fallback;
    if (!found->is_number_integer()) {
        Fail(key, "expected an integer");
        return fallback;
    }
    // Read wide first: an unsigned or 64-bit value would wrap silently into an int.
    const bool fits = found->is_number_unsigned() ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(most)
                                                  : found->get<std::int64_t>() >= least && found->get<std::int64_t>() <= most;
    if (!fits) {
        Fail(key, "out of range: expected " + std::to_string(least) + " to " + std::to_string(most));
        return fallback;
    }
    return static_cast<int>(found->get<std::int64_t>());
}

bool RecipeNode::Flag(std::string_view key, bool fallback) const {
    const nlohmann::json* found = Find(key, false, "true or false");
    if (!found) return fallback;
    if (!found->is_boolean()) {
        Fail(key, "expected true or false");
        return fallback;
    }
    return found->get<bool>();
}

std::string RecipeNode::Text(std::string_view key) const {
    const nlohmann::json* found = Find(key, true, "a text");
    if (!found) return {};
    if (!found->is_string()) {
        Fail(key, "expected a text");
        return {};
    }
    return found->get<std::string>();
}

std::string RecipeNode::Text(std::string_view key, std::string fallback) const {
    return Has(key) ? Text(key) : fallback;
}

std::vector<float> RecipeNode::Numbers(std::string_view key) const {
    std::vector<float> numbers;
    const nlohmann::json* found = Find(key, false, "a list of numbers");
    if (!found) return numbers;
    if (!found->is_array()) {
        Fail(key, "expected a list of numbers");
        return numbers;
    }
    for (const auto& value : *found) {
        if (!value.is_number()) {
            Fail(key, "expected a list of numbers");
            return {};
        }
        numbers.push_back(FloatOf(value, key));
    }
    return numbers;
}

Vector3 RecipeNode::Vec3(std::string_view key) const {
    const nlohmann::json* found = Find(key, true, "[x, y, z]");
    if (!found) return {0, 0, 0};
    if (!found->is_array() || found->size() != 3 || !(*found)[0].is_number() || !(*found)[1].is_number() ||
        !(*found)[2].is_number()) {
        Fail(key, "expected [x, y, z]");
        return {0, 0, 0};
    }
    return {FloatOf((*found)[0], key), FloatOf((*found)[1], key), FloatOf((*found)[2], key)};
}

Vector3 RecipeNode::Vec3(std::string_view key, Vector3 fallback) const { return Has(key) ? Vec3(key) : fallback; }

Vector2 RecipeNode::Range(std::string_view key, Vector2 fallback) const {
    const nlohmann::json* found = Find(key, false, "a number or [from, to]");
    if (!found) return fallback;
    if (found->is_number()) return {FloatOf(*found, key), FloatOf(*found, key)};
    if (found->is_array() && found->size() == 2 && (*found)[0].is_number() && (*found)[1].is_number())
        return {FloatOf((*found)[0], key), FloatOf((*found)[1], key)};
    Fail(key, "expected a number or [from, to]");
    return fallback;
}

bool RecipeNode::ReadColour(const nlohmann::json& value, Color& out, int depth) const {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (!text.empty() && text[0] == '#') return ParseHex(text, out);
        const nlohmann::json& palette = recipe_->palette();
        auto named = palette.find(text);
        return depth < 4 && named != palette.end() && ReadColour(*named, out, depth + 1);
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number() || !(std::abs(value[i].get<double>()) <= std::numeric_limits<float>::max())) return false;
            parts[i] = value[i].get<float>();
        }
        out = {parts[0], parts[1], parts[2], parts[3]};
        return true;
    }
    return false;
}

Color RecipeNode::Colour(std::string_view key) const {
    const nlohmann::json* found = Find(key, true, "a colour");
    Color colour;
    if (found && !ReadColour(*found, colour))
        Fail(key, "expected a colour (\"#RRGGBB\", [r, g, b] or a palette name), got " + found->dump());
    return colour;
}

Color RecipeNode::Colour(std::string_view key, Color fallback) const { return Has(key) ? Colour(key) : fallback; }

// The empty key makes the message name this node's own path, such as an element "colors[2]" from
// Items.
Color RecipeNode::AsColour() const {
    Color colour;
    if (!ReadColour(*node_, colour)) Fail("", "expected a colour, got " + node_->dump());
    return colour;
}

} // namespace Platform
