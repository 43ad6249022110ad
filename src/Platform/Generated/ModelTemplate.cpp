/*
 * Turns a model into a JSON tree and then into text laid out for reading. Json() builds the root
 * object and its components, and Part() descends from each top-level part through its children,
 * which it finds by parent index. Format() passes a tree to Write(), which chooses for each object
 * or array between one line and an indented block. Empty tags, zero part rotations and empty child
 * lists are left out on the way.
 */
#include "Platform/Generated/ModelTemplate.h"

#include <cmath>

namespace Platform {
namespace {

using Json = nlohmann::json;

Json Vec(const Vector3& v) { return Json::array({ModelTemplate::Round(v.x), ModelTemplate::Round(v.y), ModelTemplate::Round(v.z)}); }

Json Renderers(const std::string& mesh) {
    return Json::array({Json{{"type", "MeshFilter"}, {"mesh", mesh}},
                        Json{{"type", "MeshRenderer"}, {"material", Json{{"name", mesh}, {"color", "#FFFFFF"}}}}});
}

Json Collider(const ColliderSpec& c) {
    Json out{{"type", c.type}, {"center", Vec(c.centre)}};
    // Writes the fields the type uses; a type other than box or sphere gets the capsule's fields.
    if (c.type == "BoxCollider") out["size"] = Vec(c.size);
    else if (c.type == "SphereCollider") out["radius"] = ModelTemplate::Round(c.radius);
    else {
        out["radius"] = ModelTemplate::Round(c.radius);
        out["height"] = ModelTemplate::Round(c.height);
        out["direction"] = c.direction;
    }
    return out;
}

Json Keys(const std::vector<KeySpec>& keys) {
    Json out = Json::array();
    for (const auto& key : keys) out.push_back(Json{{"time", ModelTemplate::Round(key.time)}, {"value", Vec(key.value)}});
    return out;
}

Json Clip(const ClipSpec& clip) {
    Json curves = Json::array();
    for (const auto& curve : clip.curves) {
        Json c{{"path", curve.path}};
        if (!curve.position.empty()) c["position"] = Keys(curve.position);
        if (!curve.rotation.empty()) c["rotation"] = Keys(curve.rotation);
        curves.push_back(std::move(c));
    }
    return Json{{"name", clip.name}, {"length", ModelTemplate::Round(clip.length)}, {"wrapMode", clip.wrapMode},
                {"curves", std::move(curves)}};
}

// Children keep their order from the parts list, and the one layer passed in goes onto the whole
// branch.
Json Part(const ModelSpec& model, int index, int layer) {
    const PartSpec& part = model.parts[static_cast<std::size_t>(index)];
    Json out{{"name", part.name}};
    if (!part.tag.empty()) out["tag"] = part.tag;
    out["layer"] = layer;
    out["position"] = Vec(part.position);
    if (part.rotation != Vector3{0, 0, 0}) out["rotation"] = Vec(part.rotation);
    Json components = part.shapes.empty() && part.mesh.empty() ? Json::array() : Renderers(model.MeshNameOf(index));
    for (const auto& collider : part.colliders) components.push_back(Collider(collider));
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        if (model.parts[i].parent == index) children.push_back(Part(model, static_cast<int>(i), layer));
    if (!children.empty()) out["children"] = std::move(children);
    return out;
}

bool Short(const Json& value, std::string& line) {
    // The compact text is left in line even when the answer is no. The count leaves out the indent
    // and the key before it, so a printed line can be longer than 96.
    line = value.dump();
    return line.size() <= 96;
}

void Write(const Json& value, int indent, std::string& out) {
    std::string line;
    // A plain value settles the condition before Short() runs, so line stays empty and the value
    // is dumped below. Empty objects and arrays count as short, so the block form has at least one
    // entry.
    if ((!value.is_object() && !value.is_array()) || Short(value, line)) {
        out += line.empty() ? value.dump() : line;
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
        out += pad;
        // Dumping the key as a JSON string adds the quotes and any escapes.
        if (object) out += Json(it.key()).dump() + ": ";
        Write(*it, indent + 2, out);
        out += i + 1 < value.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + (object ? "}" : "]");
}

} // namespace

double ModelTemplate::Round(float value) {
    // Rounding in double keeps the text short: 0.1f, about 0.100000001, becomes 1000 and then 0.1.
    const double rounded = std::round(static_cast<double>(value) * 10000.0) / 10000.0;
    return rounded == 0 ? 0.0 : rounded;  // no "-0.0"
}

Json ModelTemplate::Json(const ModelSpec& model) {
    // Spelled out as nlohmann::json because inside the class Json names this method. The library
    // sorts object keys, so the order of the assignments does not show in the text; the order
    // within components and children does.
    nlohmann::json root{{"name", model.name}};
    if (!model.tag.empty()) root["tag"] = model.tag;
    root["layer"] = model.layer;
    nlohmann::json components = model.rootShapes.empty() ? nlohmann::json::array() : Renderers(model.meshPrefix);
    for (const auto& collider : model.rootColliders) components.push_back(Collider(collider));
    if (!model.clips.empty()) {
        nlohmann::json clips = nlohmann::json::array();
        for (const auto& clip : model.clips) clips.push_back(Clip(clip));
        components.push_back({{"type", "Animation"}, {"clip", model.defaultClip}, {"playAutomatically", model.playAutomatically},
                              {"clips", std::move(clips)}});
    }
    for (const auto& extra : model.rootComponents) components.push_back(extra);
    if (!components.empty()) root["components"] = std::move(components);
    const int layer = model.partLayer >= 0 ? model.partLayer : model.layer;
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        if (model.parts[i].parent < 0) children.push_back(Part(model, static_cast<int>(i), layer));
    if (!children.empty()) root["children"] = std::move(children);
    return nlohmann::json{{"object", std::move(root)}};
}

std::string ModelTemplate::Format(const nlohmann::json& value) {
    std::string out;
    Write(value, 0, out);
    return out + "\n";
}

std::string ModelTemplate::Text(const ModelSpec& model) { return Format(Json(model)); }

} // namespace Platform
