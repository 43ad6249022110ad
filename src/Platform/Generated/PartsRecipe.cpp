#include "Platform/Generated/PartsRecipe.h"

#include "Platform/Generated/PoseClips.h"
#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

ShapeSpec::Kind KindOf(const RecipeNode& node) {
    const std::string kind = node.Text("kind", "box");
    if (kind == "box") return ShapeSpec::Kind::Box;
    if (kind == "frustum") return ShapeSpec::Kind::Frustum;
    if (kind == "ellipsoid") return ShapeSpec::Kind::Ellipsoid;
    if (kind == "wedge") return ShapeSpec::Kind::Wedge;
    if (kind == "lumpy") return ShapeSpec::Kind::Lumpy;
    if (kind == "blade") return ShapeSpec::Kind::Blade;
    node.Fail("kind", "unknown shape '" + kind + "' (box, frustum, ellipsoid, wedge, lumpy, blade)");
    return ShapeSpec::Kind::Box;
}

std::vector<std::string> PartNames(const ModelSpec& model) {
    std::vector<std::string> names;
    for (const auto& part : model.parts) names.push_back(part.name);
    return names;
}

/// A clip of spinning parts (wheels, rotors) and sliding parts (a bolt, a magazine).
ClipSpec ReadClip(const RecipeNode& node, const ModelSpec& model) {
    // The pose function divides by the length, so it is kept above zero.
    const float length = std::max(0.01f, node.Number("length", 1));
    struct Spin { std::string part; Vector3 axis; float turns; };
    struct Slide { std::string part; Vector3 offset; Vector3 rotation; float at; float hold; };
    std::vector<Spin> spins;
    std::vector<Slide> slides;
    for (const auto& s : node.Items("spin")) {
        spins.push_back({s.Text("part"), s.Vec3("axis", {1, 0, 0}), s.Number("turns", 1)});
        // Find sees the parts stored in the model so far, so clips must be read after the parts.
        if (model.Find(spins.back().part) < 0) s.Fail("part", "no part named '" + spins.back().part + "'");
    }
    for (const auto& s : node.Items("slide")) {
        slides.push_back({s.Text("part"), s.Vec3("offset", {0, 0, 0}), s.Vec3("rotation", {0, 0, 0}),
                          s.Number("at", 0.5f), s.Number("hold", 0)});
        if (model.Find(slides.back().part) < 0) s.Fail("part", "no part named '" + slides.back().part + "'");
    }
    int steps = 8;
    // Asks for at least eight steps per turn, or 45 degrees or less per step: 1 turn keeps 8 steps
    // and 3 turns ask for 24.
    for (const auto& spin : spins) steps = std::max(steps, static_cast<int>(std::ceil(std::abs(spin.turns) * 4)) * 2);
    std::vector<float> times = PoseClips::Even(length, steps);
    // Keys the peak and the end of the hold exactly, even where they miss the even spacing. With
    // length 0.3 and at 0.1, the peak is at 0.03.
    for (const auto& slide : slides)
        for (float t : {slide.at * length, std::min(length, slide.at * length + slide.hold * length)}) times.push_back(t);
    // unique drops only neighbouring duplicates, so the times are sorted first.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    auto pose = [&](float t) {
        Pose p;
        const float u = t / length;
        // Contributions add up, so a part may have several spins and slides in one clip.
        for (const auto& spin : spins) p[spin.part].rotation += spin.axis * (360.0f * spin.turns * u);
        for (const auto& slide : slides) {
            // Out to the offset by `at`, held for `hold`, back home by the end.
            const float out = slide.at, back = std::min(1.0f, slide.at + slide.hold);
            // With at 0.1 and no hold, k is 0.5 at u = 0.05, 1 at 0.1, 0.5 at 0.55 and 0 at 1.
            // With at 0 the part starts fully out. The lower bound on the divisor covers a hold
            // that lasts to the end.
            float k = u <= out ? (out > 0 ? u / out : 1) : (u <= back ? 1 : (1 - u) / std::max(1e-4f, 1 - back));
            k = Mathf::Clamp01(k);
            p[slide.part].position += slide.offset * k;
            p[slide.part].rotation += slide.rotation * k;
        }
        return p;
    };
    return PoseClips::Make(model, node.Text("name"), length, node.Text("wrapMode", "Loop"), times, pose,
                           PartNames(model));
}

} // namespace

void PartsRecipe::ReadShape(const RecipeNode& node, std::vector<ShapeSpec>& shapes) {
    ShapeSpec shape;
    shape.kind = KindOf(node);
    shape.centre = node.Vec3("centre", {0, 0, 0});
    shape.size = node.Vec3("size");
    shape.rotation = node.Vec3("rotation", {0, 0, 0});
    shape.taper = node.Number("taper", shape.kind == ShapeSpec::Kind::Lumpy ? 0.2f : 1.0f);
    shape.colour = node.Colour("colour");
    shape.segments = node.Integer("segments", shape.kind == ShapeSpec::Kind::Ellipsoid ? 8 : 6, 3, 64);
    shape.rings = node.Integer("rings", 5, 1, 64);
    shapes.push_back(shape);
    if (node.Flag("mirror", false)) {
        shape.centre.x = -shape.centre.x;
        shape.rotation.y = -shape.rotation.y;
        shape.rotation.z = -shape.rotation.z;
        shapes.push_back(shape);
    }
}

ColliderSpec PartsRecipe::ReadCollider(const RecipeNode& node) {
    ColliderSpec collider;
    collider.type = node.Text("type", "BoxCollider");
    if (collider.type != "BoxCollider" && collider.type != "SphereCollider" && collider.type != "CapsuleCollider")
        node.Fail("type", "unknown collider '" + collider.type + "' (BoxCollider, SphereCollider, CapsuleCollider)");
    collider.centre = node.Vec3("center", {0, 0, 0});
    collider.size = node.Vec3("size", {1, 1, 1});
    collider.radius = node.Number("radius", 0.5f);
    collider.height = node.Number("height", 2);
    collider.direction = node.Integer("direction", 1, 0, 2);
    return collider;
}

ModelSpec PartsRecipe::Read(const RecipeNode& recipe) {
    ModelSpec model;
    model.name = recipe.Text("name");
    model.meshPrefix = recipe.Text("meshPrefix");
    model.templatePath = recipe.Text("template");
    model.layer = recipe.Integer("layer", 0, 0, 31);
    model.partLayer = recipe.Integer("partLayer", -1, -1, 31);
    model.tag = recipe.Text("tag", "");
    model.seed = static_cast<std::uint64_t>(recipe.Integer("seed", 1));
    model.facetVariation = recipe.Number("facetVariation", 0.05f);
    for (const auto& shape : recipe.Items("shapes")) ReadShape(shape, model.rootShapes);
    for (const auto& collider : recipe.Items("colliders")) model.rootColliders.push_back(ReadCollider(collider));
    for (const auto& node : recipe.Items("parts")) {
        PartSpec part;
        part.name = node.Text("name");
        if (model.Find(part.name) >= 0) node.Fail("name", "a second part named '" + part.name + "'");
        if (node.Has("parent")) {
            const std::string parent = node.Text("parent");
            part.parent = model.Find(parent);
            if (part.parent < 0) node.Fail("parent", "no earlier part named '" + parent + "'");
        }
        part.position = node.Vec3("position", {0, 0, 0});
        part.rotation = node.Vec3("rotation", {0, 0, 0});
        part.tag = node.Text("tag", "");
        for (const auto& shape : node.Items("shapes")) ReadShape(shape, part.shapes);
        for (const auto& collider : node.Items("colliders")) part.colliders.push_back(ReadCollider(collider));
        model.parts.push_back(std::move(part));
    }
    for (const auto& clip : recipe.Items("clips")) model.clips.push_back(ReadClip(clip, model));
    model.defaultClip = recipe.Text("defaultClip", model.clips.empty() ? "" : model.clips.front().name);
    model.playAutomatically = recipe.Flag("playAutomatically", true);
    return model;
}

} // namespace Platform
