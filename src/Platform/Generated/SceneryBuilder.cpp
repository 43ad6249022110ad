#include "Platform/Generated/SceneryBuilder.h"

#include <cmath>

#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

// The two tables run in parallel, and their index also selects the case in Build; the count 4 in
// Kinds and Build must match their length.
const char* const kindKeys[] = {"pine", "broadleaf", "rock", "grass"};
const char* const kindNames[] = {"Pine", "Broadleaf", "Rock", "Grass"};

ShapeSpec Shape(ShapeSpec::Kind kind, Vector3 centre, Vector3 size, Color colour, float taper = 1, int segments = 6,
                Vector3 rotation = {0, 0, 0}) {
    ShapeSpec s;
    s.kind = kind;
    s.centre = centre;
    s.size = size;
    s.colour = colour;
    s.taper = taper;
    s.segments = segments;
    s.rotation = rotation;
    return s;
}

// Draws once even when the recipe gives a single number, so fixing a value does not shift the
// draws after it.
float Pick(const RecipeNode& node, const char* key, Vector2 fallback, RecipeRandom& random) {
    const Vector2 range = node.Range(key, fallback);
    return random.Range(range.x, range.y);
}

Color Tint(const Color& c, float k) { return {Mathf::Clamp01(c.r * k), Mathf::Clamp01(c.g * k), Mathf::Clamp01(c.b * k), 1}; }

ColliderSpec Trunk(float radius, float height) {
    ColliderSpec c;
    c.type = "CapsuleCollider";
    c.centre = {0, height * 0.5f, 0};
    c.radius = radius;
    c.height = height;
    c.direction = 1;
    return c;
}

void Pine(ModelSpec& model, const RecipeNode& r, RecipeRandom& random) {
    const float height = Pick(r, "height", {8, 14}, random);
    const float trunkRadius = height * r.Number("trunkShare", 0.03f);
    const Color bark = r.Colour("bark"), needles = r.Colour("needles");
    model.rootShapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, height * 0.3f, 0}, {trunkRadius * 2, height * 0.6f, trunkRadius * 2}, bark, 0.6f, 6));
    const int layers = std::max(2, static_cast<int>(std::lround(Pick(r, "layers", {4, 6}, random))));
    const float crownStart = height * r.Number("crownStart", 0.22f);
    const float crownWidth = height * r.Number("crownWidth", 0.42f);
    // Layers are 1.8 steps tall so that they overlap. With height 10, crownStart 2.2 and 4 layers,
    // a step is 1.95 and a layer 3.51; the top layer would centre at 9.025, and the min below
    // lowers it to 8.245 so that it ends at 10 before the tilt. k stops at 0.75 here, which leaves
    // the top layer 0.4 of the crown width before the random factor.
    for (int i = 0; i < layers; ++i) {
        const float k = static_cast<float>(i) / layers;  // 0 bottom layer
        const float layerHeight = (height - crownStart) / layers * 1.8f;
        const float y = crownStart + (height - crownStart) * k + layerHeight * 0.5f - (height - crownStart) / layers * 0.4f;
        const float width = crownWidth * (1 - k * 0.8f) * random.Range(0.9f, 1.1f);
        model.rootShapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, std::min(y, height - layerHeight * 0.5f), 0},
                                         {width, layerHeight, width}, Tint(needles, 0.85f + 0.25f * k), 0.0f, 7,
                                         {random.Signed() * 3, random.Range(0.0f, 60.0f), random.Signed() * 3}));
    }
    model.rootColliders.push_back(Trunk(trunkRadius * 1.2f, height));
}

void Broadleaf(ModelSpec& model, const RecipeNode& r, RecipeRandom& random) {
    const float height = Pick(r, "height", {6, 10}, random);
    const float trunkRadius = height * r.Number("trunkShare", 0.04f);
    const Color bark = r.Colour("bark"), leaves = r.Colour("leaves");
    const float trunkHeight = height * r.Number("trunkHeight", 0.55f);
    model.rootShapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, trunkHeight * 0.5f, 0}, {trunkRadius * 2, trunkHeight, trunkRadius * 2}, bark, 0.7f, 6));
    const float crown = height - trunkHeight;
    // Two branches lean out from the trunk under the side clusters.
    for (int b = 0; b < 2; ++b) {
        const float angle = random.Range(0.0f, 360.0f);
        model.rootShapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, trunkHeight * 0.85f, 0}, {trunkRadius, crown * 0.8f, trunkRadius}, bark, 0.5f, 5,
                                         {0, angle, 35}));
    }
    const int clusters = std::max(3, static_cast<int>(std::lround(Pick(r, "clusters", {4, 6}, random))));
    const float width = height * r.Number("crownWidth", 0.6f);
    ShapeSpec core = Shape(ShapeSpec::Kind::Lumpy, {0, trunkHeight + crown * 0.45f, 0}, {width, crown * 1.05f, width}, leaves, 0.18f, 8);
    model.rootShapes.push_back(core);
    for (int i = 0; i < clusters; ++i) {
        // Each cluster keeps to the first half of its own sector, so no two share a bearing: with
        // 4 clusters, the one at i = 1 lies between 90 and 135 degrees.
        const float angle = 2 * Mathf::PI * (i + random.Value() * 0.5f) / clusters;
        const float reach = width * random.Range(0.25f, 0.4f);
        const float s = width * random.Range(0.45f, 0.65f);
        model.rootShapes.push_back(Shape(ShapeSpec::Kind::Lumpy,
                                         {std::cos(angle) * reach, trunkHeight + crown * random.Range(0.3f, 0.7f), std::sin(angle) * reach},
                                         {s, s * 0.8f, s}, Tint(leaves, random.Range(0.85f, 1.15f)), 0.2f, 7));
    }
    model.rootColliders.push_back(Trunk(trunkRadius * 1.2f, height));
}

void Rock(ModelSpec& model, const RecipeNode& r, RecipeRandom& random) {
    const float size = Pick(r, "size", {0.6f, 2.4f}, random);
    const Color stone = r.Colour("colour"), moss = r.Colour("moss", stone);
    const Vector3 dims{size * random.Range(0.9f, 1.3f), size * random.Range(0.5f, 0.8f), size * random.Range(0.8f, 1.2f)};
    model.rootShapes.push_back(Shape(ShapeSpec::Kind::Lumpy, {0, dims.y * 0.35f, 0}, dims, stone, r.Number("jitter", 0.22f), 7));
    model.rootShapes.back().rings = 5;
    if (random.Value() < 0.7f)
        model.rootShapes.push_back(Shape(ShapeSpec::Kind::Lumpy, {dims.x * 0.35f, dims.y * 0.2f, -dims.z * 0.25f}, dims * 0.55f,
                                         Tint(stone, 0.9f), 0.25f, 6));
    // Without a moss colour this cap is still added, in the colour of the stone.
    model.rootShapes.push_back(Shape(ShapeSpec::Kind::Lumpy, {0, dims.y * 0.62f, 0}, {dims.x * 0.6f, dims.y * 0.25f, dims.z * 0.6f}, moss, 0.2f, 6));
    // The box follows the main lump alone. With dims.y 1 it is 0.9 tall around 0.35, so it reaches
    // from -0.1 to 0.8, a little below the ground.
    ColliderSpec c;
    c.type = "BoxCollider";
    c.centre = {0, dims.y * 0.35f, 0};
    c.size = {dims.x * 0.9f, dims.y * 0.9f, dims.z * 0.9f};
    model.rootColliders.push_back(c);
}

void Grass(ModelSpec& model, const RecipeNode& r, RecipeRandom& random) {
    const int blades = std::max(3, static_cast<int>(std::lround(Pick(r, "blades", {7, 12}, random))));
    const Color green = r.Colour("colour"), tip = r.Colour("tipColour", green);
    const float radius = r.Number("radius", 0.15f);
    for (int i = 0; i < blades; ++i) {
        const float angle = random.Range(0.0f, 360.0f);
        // Unlike a tree's height, this is drawn anew for each blade.
        const float h = Pick(r, "height", {0.25f, 0.5f}, random);
        // The square root spreads the blades evenly over the disc: half the radius holds a quarter
        // of the area, and sqrt(0.25) is 0.5. Without it they would crowd at the centre.
        const float d = radius * std::sqrt(random.Value());
        const float a = random.Range(0.0f, 2 * Mathf::PI);
        model.rootShapes.push_back(Shape(ShapeSpec::Kind::Blade, {std::cos(a) * d, 0, std::sin(a) * d}, {r.Number("width", 0.05f), h, 0},
                                         i % 2 ? green : tip, 1, 3, {random.Signed() * 25, angle, random.Signed() * 20}));
    }
}

} // namespace

std::vector<SceneryBuilder::Kind> SceneryBuilder::Kinds(const RecipeNode& recipe) {
    std::vector<Kind> kinds;
    for (int i = 0; i < 4; ++i)
        if (recipe.Has(kindKeys[i])) kinds.push_back({kindNames[i], recipe[kindKeys[i]].Integer("variants", 3, 1, 16)});
    return kinds;
}

ModelSpec SceneryBuilder::Build(const RecipeNode& recipe, const std::string& kind, int variant) {
    ModelSpec model;
    model.name = kind + std::to_string(variant);
    model.meshPrefix = "Scenery/" + kind + "/" + std::to_string(variant);
    model.templatePath = "prefabs/scenery/" + model.name + ".json";
    model.facetVariation = 0.08f;
    int index = 0;
    while (index < 4 && kind != kindNames[index]) ++index;
    // An unknown kind gives a model with its names set but no shapes, and records a fault.
    if (index == 4) {
        recipe.Fail("", "no scenery kind '" + kind + "'");
        return model;
    }
    // A kind the recipe lacks reads as an empty object, so its required colours are reported, as
    // in "pine.bark: missing".
    const RecipeNode r = recipe[kindKeys[index]];
    // Seed 2 and variant 3 give 2003, so variants 1 to 999 do not collide between recipe seeds.
    model.seed = static_cast<std::uint64_t>(r.Integer("seed", 1)) * 1000 + static_cast<std::uint64_t>(variant);
    RecipeRandom random(RecipeRandom::SeedOf(model.meshPrefix, model.seed));
    switch (index) {
    case 0: Pine(model, r, random); break;
    case 1: Broadleaf(model, r, random); break;
    case 2: Rock(model, r, random); break;
    default: Grass(model, r, random); break;
    }
    return model;
}

} // namespace Platform
