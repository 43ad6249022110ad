/*
 * Builds a four-legged animal from a recipe: a tree of jointed parts with shapes and colliders,
 * plus the clips that move them. Measure first reduces the recipe to one set of proportions,
 * shared by the part builders and the clips so that limb lengths and motion agree. The body is
 * added before the neck, legs and tail, which look it up by name as their parent. Extras and clips
 * come last because they refer to finished parts by name. Poses are offsets from rest, with y up
 * and z towards the head.
 */
#include "Platform/Generated/QuadrupedBuilder.h"

#include <cmath>

#include "Platform/Generated/PartsRecipe.h"
#include "Platform/Generated/PoseClips.h"
#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

constexpr float tau = 2.0f * Mathf::PI;
// Index order matters: the first two are the front legs, and even indices sit at negative x.
// BuildLegs, the phase tables and the clips all rely on it. Adding "Lower" to a name gives the
// part below the knee.
const char* const legNames[4] = {"LegFL", "LegFR", "LegHL", "LegHR"};

// Filled once by Measure and read-only afterwards. Angles, swings, knee bends and runPitch are in
// degrees, the cycles are clip lengths, and the bobs are distances. bodyY is the height of the
// body's centre.
struct Proportions {
    float shoulderHeight, bodyLength, bodyDepth, bodyWidth, bodyY;
    float neckLength, neckAngle, headLength, headHeight, headWidth;
    float hipDrop, upperLeg, lowerLeg;
    float walkCycle, walkSwing, walkKnee, walkBob;
    float runCycle, runSwing, runKnee, runBob, runPitch;
    float eatAngle;
};

ShapeSpec Shape(ShapeSpec::Kind kind, Vector3 centre, Vector3 size, Color colour, Vector3 rotation = {0, 0, 0},
                float taper = 1, int segments = 6) {
    ShapeSpec s;
    s.kind = kind;
    s.centre = centre;
    s.size = size;
    s.colour = colour;
    s.rotation = rotation;
    s.taper = taper;
    s.segments = segments;
    return s;
}

// Scales the colour channels but keeps alpha, so a see-through colour stays as see-through.
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Returns the new part's index, which stays valid because parts are only ever appended. A
// reference into model.parts may not survive the append, so callers take theirs after the last
// AddPart they need. A parent of -1 marks the root.
int AddPart(ModelSpec& model, std::string name, int parent, Vector3 position, Vector3 rotation = {0, 0, 0}) {
    PartSpec part;
    part.name = std::move(name);
    part.parent = parent;
    part.position = position;
    part.rotation = rotation;
    model.parts.push_back(std::move(part));
    return static_cast<int>(model.parts.size()) - 1;
}

// Three overlapping ellipsoids form the trunk: the full barrel, a chest over the front half and a
// rump over the back half. Recipe factors of 1 keep chest and rump as deep and wide as the barrel.
void BuildBody(ModelSpec& model, const RecipeNode& recipe, const Proportions& p) {
    const RecipeNode body = recipe["body"];
    const Color coat = body.Colour("colour");
    const Color belly = body.Colour("belly", coat);
    const int index = AddPart(model, "Body", -1, {0, p.bodyY, 0});
    auto& shapes = model.parts[index].shapes;
    const float w = p.bodyWidth, d = p.bodyDepth, l = p.bodyLength;
    const float chest = body.Number("chest", 1.0f), rump = body.Number("rump", 1.0f), hump = body.Number("hump", 0);
    shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, 0, 0}, {w, d, l}, coat, {}, 1, 8));
    shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, d * 0.04f, l * 0.26f}, {w * chest, d * chest, l * 0.5f}, coat, {}, 1, 8));
    shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, 0, -l * 0.27f}, {w * rump, d * rump, l * 0.5f}, coat, {}, 1, 8));
    // The belly reaches just below the barrel, so its colour shows underneath: its lowest point is
    // 0.2 + 0.31 = 0.51 of the depth under the centre, against 0.5 for the barrel.
    shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, -d * 0.2f, 0}, {w * 0.82f, d * 0.62f, l * 0.78f}, belly, {}, 1, 8));
    // Without a "hump" the default of 0 adds no shape. A hump of 1 tops out at 0.32 + 0.3 = 0.62
    // of the depth above the centre, clear of the barrel's 0.5.
    if (hump > 0)
        shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, d * 0.32f, l * 0.22f}, {w * 0.75f, d * 0.6f * hump, l * 0.42f},
                               body.Colour("humpColour", coat), {}, 1, 8));
    ColliderSpec collider;
    collider.type = "BoxCollider";
    // A chest factor below 1 does not shrink the box, since the barrel keeps its full size; a
    // factor of 1.2 on a width of 0.5 widens it to 0.6.
    collider.size = {w * std::max(1.0f, chest), d * std::max(1.0f, chest), l};
    model.parts[index].colliders.push_back(collider);
}

// The neck part itself is left unrotated: its slope lives in the direction "along" and in the
// shape's own rotation. Neck rotations in the clips are therefore turns away from the rest slope,
// and they carry the head, which is the neck's child.
void BuildHead(ModelSpec& model, const RecipeNode& recipe, const Proportions& p) {
    const RecipeNode neck = recipe["neck"], head = recipe["head"];
    const Color coat = recipe["body"].Colour("colour");
    const Color neckColour = neck.Colour("colour", coat);
    const Color headColour = head.Colour("colour", coat);
    const float a = p.neckAngle * Mathf::Deg2Rad;
    const Vector3 along{0, std::sin(a), std::cos(a)};
    const int body = model.Find("Body");
    const int neckIndex = AddPart(model, "Neck", body, {0, p.bodyDepth * neck.Number("rise", 0.18f), p.bodyLength * 0.4f});
    const float base = neck.Number("base", neck.Number("thickness") * 1.4f), thickness = neck.Number("thickness");
    // The frustum runs along its local y, so turning it by 90 - neckAngle lines it up with
    // "along". It spans -0.125 to 1.025 of the neck length, sinking into the body and the head so
    // that no gap shows at either end.
    model.parts[neckIndex].shapes.push_back(Shape(ShapeSpec::Kind::Frustum, along * (p.neckLength * 0.45f),
                                                  {base, p.neckLength * 1.15f, base * 1.1f}, neckColour,
                                                  {90 - p.neckAngle, 0, 0}, thickness / base, 7));

    const int headIndex = AddPart(model, "Head", neckIndex, along * p.neckLength, {head.Number("tilt", 20), 0, 0});
    auto& shapes = model.parts[headIndex].shapes;
    const float hl = p.headLength, hh = p.headHeight, hw = p.headWidth;
    const float snout = head.Number("snout", 0.55f);
    shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, 0, hl * 0.12f}, {hw, hh, hl * 0.55f}, headColour, {}, 1, 7));
    // The quarter turn about x lays the frustum forwards, so the second size is the muzzle's
    // length and the third its height. It ends at 0.5 + 0.31 = 0.81 of the head length, where the
    // nose box sits.
    shapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, -hh * 0.12f, hl * 0.5f}, {hw * 0.85f, hl * 0.62f, hh * 0.8f},
                           head.Colour("muzzle", headColour), {90, 0, 0}, snout, 6));
    shapes.push_back(Shape(ShapeSpec::Kind::Box, {0, -hh * 0.12f, hl * 0.82f}, {hw * 0.8f * snout, hh * 0.55f * snout + 0.02f, 0.03f},
                           head.Colour("nose", Color{0.08f, 0.07f, 0.07f, 1})));
    const Color eye{0.05f, 0.04f, 0.04f, 1};
    // The floor of 0.02 keeps eyes visible on small heads; it applies below a head height of
    // 0.125.
    const float eyeSize = std::max(0.02f, hh * 0.16f);
    for (float side : {-1.0f, 1.0f})
        shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {side * hw * 0.45f, hh * 0.15f, hl * 0.28f}, {eyeSize, eyeSize, eyeSize}, eye, {}, 1, 5));
    const RecipeNode ears = recipe["ears"];
    // Ears are optional: without a "length" none are made. The angle leans each ear outwards from
    // upright, and the sine term moves its centre out with the lean so the root stays near the
    // skull.
    if (ears.Has("length")) {
        const float el = ears.Number("length"), ew = ears.Number("width", el * 0.5f), angle = ears.Number("angle", 35);
        for (float side : {-1.0f, 1.0f})
            shapes.push_back(Shape(ShapeSpec::Kind::Frustum, {side * (hw * 0.38f + el * 0.3f * std::sin(angle * Mathf::Deg2Rad)), hh * 0.38f + el * 0.35f, -hl * 0.05f},
                                   {ew, el, ew * 0.45f}, ears.Colour("colour", headColour), {0, 0, -side * angle}, ears.Number("taper", 0.25f), 5));
    }
    ColliderSpec collider;
    collider.type = "SphereCollider";
    collider.centre = {0, 0, hl * 0.3f};
    // The largest of width, height and 0.7 of the length sets the sphere. A head 0.2 wide, 0.25
    // high and 0.5 long gives 0.35 * 0.55, a radius of about 0.19.
    collider.radius = std::max({hw, hh, hl * 0.7f}) * 0.55f;
    model.parts[headIndex].colliders.push_back(collider);
    model.parts[headIndex].tag = "Head";
}

// Each leg is two parts, with the lower one a child of the upper, so a hip turn carries the whole
// leg and a knee turn only the shin and foot. upperLeg plus lowerLeg equals the hip height unless
// Measure's minimum applies, which puts the soles at y = 0.
void BuildLegs(ModelSpec& model, const RecipeNode& recipe, const Proportions& p) {
    const RecipeNode legs = recipe["legs"];
    const Color coat = recipe["body"].Colour("colour");
    const Color upperColour = legs.Colour("colour", coat);
    const Color lowerColour = legs.Colour("lowerColour", upperColour);
    const float t = legs.Number("thickness"), lt = legs.Number("lowerThickness", t * 0.7f);
    // Distance of each hip from the midline: at the default 0.7, a body 0.5 wide puts the legs
    // 0.175 to either side.
    const float spread = legs.Number("spread", 0.7f) * p.bodyWidth * 0.5f;
    // Any "feet" text other than "paw" gives a hoof. The choice sets the default foot colour and
    // height as well as the box's proportions.
    const bool paws = legs.Text("feet", "hoof") == "paw";
    const Color foot = legs.Colour("foot", paws ? Darker(lowerColour, 0.8f) : Color{0.12f, 0.1f, 0.09f, 1});
    const float footHeight = legs.Number("footHeight", paws ? lt * 0.8f : 0.05f);
    // "rear" carries its own minus sign, so a recipe that sets it must give a negative share to
    // place the hind legs behind the centre.
    const float front = legs.Number("front", 0.36f) * p.bodyLength, rear = legs.Number("rear", -0.36f) * p.bodyLength;
    const int body = model.Find("Body");
    for (int i = 0; i < 4; ++i) {
        const bool isFront = i < 2;
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const float thick = isFront ? t : t * legs.Number("rearScale", 1.2f);
        const int upper = AddPart(model, legNames[i], body, {side * spread, -p.hipDrop, isFront ? front : rear});
        auto& us = model.parts[upper].shapes;
        // Slightly longer than the bone, from 0.06 of its length above the hip to 0.02 below the
        // knee, so the joints stay covered when the leg bends.
        us.push_back(Shape(ShapeSpec::Kind::Frustum, {0, -p.upperLeg * 0.48f, 0}, {thick * 0.8f, p.upperLeg * 1.08f, thick * 0.9f},
                           upperColour, {}, 1.45f, 6));
        if (!isFront)  // the haunch: thick muscle over the hind leg
            us.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, -p.upperLeg * 0.1f, 0}, {thick * 1.3f, p.upperLeg * 0.8f, thick * 2.0f}, coat, {}, 1, 6));
        // Adding the lower part may move the parts in memory, so "us" must not be used from here
        // on; "ls" is taken after the append.
        const int lower = AddPart(model, std::string(legNames[i]) + "Lower", upper, {0, -p.upperLeg, 0});
        auto& ls = model.parts[lower].shapes;
        // The foot takes its height out of the lower leg rather than adding to it, so a taller
        // foot shortens the shin and leaves the sole where it was.
        const float shin = p.lowerLeg - footHeight;
        ls.push_back(Shape(ShapeSpec::Kind::Frustum, {0, -shin * 0.5f, 0}, {lt, shin * 1.06f, lt}, lowerColour, {}, 1.3f, 6));
        ls.push_back(Shape(ShapeSpec::Kind::Box, {0, -p.lowerLeg + footHeight * 0.5f, paws ? lt * 0.3f : lt * 0.1f},
                           {lt * (paws ? 1.5f : 1.15f), footHeight, lt * (paws ? 2.0f : 1.35f)}, foot));
    }
}

void BuildTail(ModelSpec& model, const RecipeNode& recipe, const Proportions& p) {
    const RecipeNode tail = recipe["tail"];
    // No "length" means no Tail part. The clips may still pose "Tail", because PoseClips::Make
    // skips names the model lacks.
    if (!tail.Has("length")) return;
    const Color coat = recipe["body"].Colour("colour");
    const float length = tail.Number("length"), thickness = tail.Number("thickness", 0.05f);
    const float a = tail.Number("angle", 30) * Mathf::Deg2Rad;
    const Vector3 along{0, -std::sin(a), -std::cos(a)};
    const int index = AddPart(model, "Tail", model.Find("Body"), {0, p.bodyDepth * 0.22f, -p.bodyLength * 0.47f});
    auto& shapes = model.parts[index].shapes;
    // Turns the frustum's y axis onto "along": at 30 degrees the rotation is -120, which points
    // the tail back and down by half its length.
    const float rotation = -(90 + tail.Number("angle", 30));
    shapes.push_back(Shape(ShapeSpec::Kind::Frustum, along * (length * 0.5f), {thickness, length, thickness},
                           tail.Colour("colour", coat), {rotation, 0, 0}, tail.Number("taper", 0.5f), 5));
    if (tail.Has("tip"))
        shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, along * length, Vector3{1, 1, 1} * (thickness * 2.2f),
                               tail.Colour("tip"), {}, 1, 6));
}

// Must run after every part exists. An unknown part name is reported and skipped, so the remaining
// extras are still read; "Tail" counts as unknown on an animal without one.
void AddExtras(ModelSpec& model, const RecipeNode& recipe) {
    for (const auto& extra : recipe.Items("extras")) {
        const std::string partName = extra.Text("part");
        const int index = model.Find(partName);
        if (index < 0) {
            extra.Fail("part", "no part named '" + partName + "' (Body, Neck, Head, Tail, LegFL...)");
            continue;
        }
        PartsRecipe::ReadShape(extra, model.parts[index].shapes);
    }
}

Proportions Measure(const RecipeNode& recipe) {
    Proportions p{};
    const RecipeNode body = recipe["body"], neck = recipe["neck"], head = recipe["head"], gait = recipe["gait"];
    p.shoulderHeight = recipe.Number("shoulderHeight");
    p.bodyLength = body.Number("length");
    p.bodyDepth = body.Number("depth");
    p.bodyWidth = body.Number("width");
    // Puts the top of the back at shoulderHeight. With a height of 1.0 and a depth of 0.4 the
    // centre is at 0.8, the hips drop 0.048 to 0.752, and that is the leg length to be shared out.
    p.bodyY = p.shoulderHeight - p.bodyDepth * 0.5f;
    p.neckLength = neck.Number("length");
    p.neckAngle = neck.Number("angle", 40);
    p.headLength = head.Number("length");
    p.headHeight = head.Number("height");
    p.headWidth = head.Number("width");
    p.hipDrop = p.bodyDepth * 0.12f;
    // The minimum keeps leg lengths positive when the body is so deep that it nearly touches the
    // ground.
    const float leg = std::max(0.05f, p.bodyY - p.hipDrop);
    p.upperLeg = leg * recipe["legs"].Number("upperShare", 0.5f);
    p.lowerLeg = leg - p.upperLeg;
    p.walkCycle = gait.Number("walkCycle", 1.2f);
    p.walkSwing = gait.Number("walkSwing", 22);
    p.walkKnee = gait.Number("walkKnee", 35);
    p.walkBob = gait.Number("walkBob", 0.02f);
    p.runCycle = gait.Number("runCycle", 0.55f);
    p.runSwing = gait.Number("runSwing", 40);
    p.runKnee = gait.Number("runKnee", 60);
    p.runBob = gait.Number("runBob", 0.07f);
    p.runPitch = gait.Number("runPitch", 6);
    // Neck turn (down) that brings the mouth near the ground for grazing, held within reach.
    const float neckBaseHeight = p.bodyY + p.bodyDepth * 0.18f;
    const float reach = p.neckLength + p.headLength * 0.8f;
    // Sine of the angle below level that the neck must reach. The clamp keeps asin defined when
    // the ground is farther away than the reach.
    const float drop = std::clamp((neckBaseHeight - p.headHeight * 0.5f) / std::max(0.05f, reach), -1.0f, 1.0f);
    // neckAngle brings the neck level and the arcsine takes it on down: a drop of 0.6 over a reach
    // of 1.2 adds 30 degrees, so a 40 degree neck turns 70. The cap of 95 also limits a recipe's
    // own eatAngle.
    p.eatAngle = std::min(gait.Number("eatAngle", p.neckAngle + std::asin(drop) * Mathf::Rad2Deg), 95.0f);
    return p;
}

/// Phase of each leg in a stride: a walk steps one foot at a time, a gallop pairs front and hind.
constexpr float walkPhase[4] = {0.25f, 0.75f, 0.0f, 0.5f};
// Fractions of a stride in legNames order: the front legs move almost together, and the hind pair
// half a stride apart from them.
constexpr float runPhase[4] = {0.0f, 0.1f, 0.5f, 0.6f};

// Sets hip and knee angles for stride position u, where 1 is a full cycle. The walk's LegFL has
// phase 0.25, so at u = 0 its hip is at full swing with a straight knee; at u = 0.25 the hip
// passes centre and the knee is fully bent. Whole cycles make u = 1 repeat u = 0.
void Stride(Pose& pose, float u, const float phase[4], float swing, float knee) {
    for (int i = 0; i < 4; ++i) {
        const float angle = tau * (u + phase[i]);
        pose[legNames[i]].rotation.x = swing * std::sin(angle);
        // Knee folds while the foot travels forward (the swing), straight while it carries weight.
        pose[std::string(legNames[i]) + "Lower"].rotation.x = knee * std::max(0.0f, -std::cos(angle));
    }
}

/// Smooth 0 → 1 → 0 hump over [start, end] of a clip.
float Bump(float t, float start, float peak, float end) {
    // Leaving early outside the span also keeps the divisors below positive, whichever side of the
    // peak t falls on.
    if (t <= start || t >= end) return 0;
    const float k = t < peak ? (t - start) / (peak - start) : (end - t) / (end - peak);
    return k * k * (3 - 2 * k);
}
// Smooth step from 0 to 1 that holds 1 after end, unlike Bump, which returns to 0. start and end
// must differ.
float Ease(float t, float start, float end) {
    const float k = Mathf::Clamp01((t - start) / (end - start));
    return k * k * (3 - 2 * k);
}

// Needs the finished part tree, since Make reads rest placements and paths from it. The pose
// lambdas capture locals by reference, which works because Make calls them before it returns and
// stores only the sampled keys.
void BuildClips(ModelSpec& model, const Proportions& p, const RecipeNode& recipe) {
    std::vector<std::string> parts = {"Body", "Neck", "Head", "Tail"};
    for (const char* leg : legNames) {
        parts.push_back(leg);
        parts.push_back(std::string(leg) + "Lower");
    }
    // Lowers the body's centre from bodyY to half its width above the ground: a width of 0.4 and a
    // bodyY of 0.8 give -0.6, leaving the centre at 0.2.
    const float lie = p.bodyWidth * 0.5f - p.bodyY;  // drop of the body when it lies on its side
    const RecipeNode gait = recipe["gait"];
    const float attackReach = gait.Number("attackReach", 0.3f) * p.bodyLength;

    model.clips.push_back(PoseClips::Make(model, "Walk", p.walkCycle, "Loop", PoseClips::Even(p.walkCycle, 16), [&](float t) {
        Pose pose;
        const float u = t / p.walkCycle;
        Stride(pose, u, walkPhase, p.walkSwing, p.walkKnee);
        // Bob and nod run twice per stride and the tail once. Looping clips need whole cycles like
        // these, or the last key would not match the first.
        pose["Body"].position.y = p.walkBob * std::cos(2 * tau * u);
        pose["Neck"].rotation.x = 4 * std::sin(2 * tau * u);
        pose["Tail"].rotation.y = 10 * std::sin(tau * u);
        return pose;
    }, parts));

    model.clips.push_back(PoseClips::Make(model, "Run", p.runCycle, "Loop", PoseClips::Even(p.runCycle, 12), [&](float t) {
        Pose pose;
        const float u = t / p.runCycle;
        Stride(pose, u, runPhase, p.runSwing, p.runKnee);
        pose["Body"].position.y = p.runBob * std::sin(tau * u + 0.6f);
        pose["Body"].rotation.x = p.runPitch * std::sin(tau * u + 1.4f);
        // Subtracts the body's pitch so that the two sum to a constant 10 degrees, keeping the
        // head steady while the trunk rocks.
        pose["Neck"].rotation.x = 10 - p.runPitch * std::sin(tau * u + 1.4f);
        pose["Tail"].rotation.x = -25;
        return pose;
    }, parts));

    const float idle = 4.0f;
    model.clips.push_back(PoseClips::Make(model, "Idle", idle, "Loop", PoseClips::Even(idle, 16), [&](float t) {
        Pose pose;
        const float u = t / idle;
        // The breathing height is a fixed distance, not scaled to the animal's size.
        pose["Body"].position.y = 0.006f * std::sin(2 * tau * u);
        pose["Neck"].rotation.x = 6 + 3 * std::sin(tau * u);
        pose["Head"].rotation.y = 12 * std::sin(tau * u);
        pose["Tail"].rotation.y = 18 * std::sin(3 * tau * u);
        return pose;
    }, parts));

    const float alert = 2.4f;
    model.clips.push_back(PoseClips::Make(model, "Alert", alert, "Loop", PoseClips::Even(alert, 12), [&](float t) {
        Pose pose;
        const float u = t / alert;
        // Negative x turns raise the neck and head; both hold still while the head looks from side
        // to side once per loop.
        pose["Neck"].rotation.x = -18;
        pose["Head"].rotation.x = -8;
        pose["Head"].rotation.y = 28 * std::sin(tau * u);
        pose["Tail"].rotation.x = -15;
        return pose;
    }, parts));

    const float eat = 3.0f;
    model.clips.push_back(PoseClips::Make(model, "Eating", eat, "Loop", PoseClips::Even(eat, 12), [&](float t) {
        Pose pose;
        const float u = t / eat;
        pose["Neck"].rotation.x = p.eatAngle;
        // Four nods over 12 steps leave three keys per nod, at about 10, 16.9 and 3.1 degrees. The
        // key count matters: with 8 steps each key would land where the sine is zero and the
        // nodding would vanish.
        pose["Head"].rotation.x = 10 + 8 * std::sin(4 * tau * u);
        pose["Head"].rotation.y = 6 * std::sin(tau * u);
        pose["LegFLLower"].rotation.x = 8;
        pose["LegFRLower"].rotation.x = 8;
        pose["Tail"].rotation.y = 15 * std::sin(2 * tau * u);
        return pose;
    }, parts));

    const float death = 1.6f;
    // Hand-placed times put a key on the buckle's peak at 0.35 and on the landing at 1.05. Every
    // movement has settled by 1.5, so the last key holds the lying pose.
    model.clips.push_back(PoseClips::Make(model, "Death", death, "Once", {0, 0.15f, 0.35f, 0.6f, 0.85f, 1.05f, 1.3f, 1.6f}, [&](float t) {
        Pose pose;
        const float fall = Ease(t, 0.2f, 0.95f);
        const float buckle = Bump(t, 0.0f, 0.35f, 0.9f);
        // The last term is a small rebound after landing. Only the key at 1.05 falls inside its
        // span, lifting the body by 0.03 * 0.74, about 0.022.
        pose["Body"].position.y = lie * fall - 0.08f * p.bodyY * buckle + 0.03f * Bump(t, 0.95f, 1.1f, 1.3f);
        pose["Body"].rotation.z = 88 * fall;
        pose["Body"].rotation.x = 6 * buckle;
        pose["Neck"].rotation.x = -10 * buckle + 35 * Ease(t, 0.6f, 1.3f);
        pose["Head"].rotation.x = 25 * Ease(t, 0.8f, 1.5f);
        for (int i = 0; i < 4; ++i) {
            const bool isFront = i < 2;
            // The ease leaves the front legs stretched forwards and the hind legs back, while the
            // buckle term fades out by 0.9.
            pose[legNames[i]].rotation.x = (isFront ? -25.0f : 20.0f) * Ease(t, 0.3f, 1.2f) + 20 * buckle;
            pose[std::string(legNames[i]) + "Lower"].rotation.x = 40 * buckle + 15 * Ease(t, 0.5f, 1.3f);
        }
        pose["Tail"].rotation.x = 20 * fall;
        return pose;
    }, parts));

    const float attack = 1.2f;
    model.clips.push_back(PoseClips::Make(model, "Attack", attack, "Once", PoseClips::Even(attack, 12), [&](float t) {
        Pose pose;
        // The two spans overlap from 0.3 to 0.55, so the crouch back flows into the lunge. Both
        // are over by 1.1, which returns the animal to rest before the clip ends.
        const float windUp = Bump(t, 0.0f, 0.3f, 0.55f), lunge = Bump(t, 0.3f, 0.55f, 1.1f);
        // This moves the Body part, not the model's root: back by up to 0.08 of the body length,
        // then forwards by nearly attackReach.
        pose["Body"].position.z = -0.08f * p.bodyLength * windUp + attackReach * lunge;
        pose["Body"].position.y = 0.05f * p.bodyY * windUp;
        pose["Body"].rotation.x = -12 * windUp + 8 * lunge;
        pose["Neck"].rotation.x = -15 * windUp + 20 * lunge;
        pose["Head"].rotation.x = -20 * lunge;
        for (int i = 0; i < 2; ++i) {
            pose[legNames[i]].rotation.x = -30 * windUp - 20 * lunge;
            pose[std::string(legNames[i]) + "Lower"].rotation.x = 50 * windUp;
        }
        for (int i = 2; i < 4; ++i) pose[legNames[i]].rotation.x = 18 * lunge;
        pose["Tail"].rotation.x = -30 * (windUp + lunge);
        return pose;
    }, parts));

    const float hit = 0.6f;
    model.clips.push_back(PoseClips::Make(model, "Hit_Front", hit, "Once", {0, 0.08f, 0.2f, 0.4f, 0.6f}, [&](float t) {
        Pose pose;
        // The jolt peaks exactly on the key at 0.08 and is gone by 0.55, so the last key is the
        // rest pose.
        const float jolt = Bump(t, 0.0f, 0.08f, 0.55f);
        pose["Body"].position.z = -0.08f * p.bodyLength * jolt;
        pose["Body"].rotation.x = -8 * jolt;
        pose["Body"].rotation.z = 5 * jolt;
        pose["Neck"].rotation.x = -20 * jolt;
        pose["Head"].rotation.x = -15 * jolt;
        pose["LegFL"].rotation.x = -12 * jolt;
        pose["LegFR"].rotation.x = -8 * jolt;
        return pose;
    }, parts));
}

} // namespace

// Recipe values are measured before any part is made; if the recipe has failed by then, the
// returned model has its name, paths and settings but no parts, clips or default clip.
ModelSpec QuadrupedBuilder::Build(const RecipeNode& recipe) {
    ModelSpec model;
    model.name = recipe.Text("name");
    model.meshPrefix = "Animal/" + model.name;
    model.templatePath = "prefabs/animals/" + model.name + ".json";
    model.layer = 15;
    model.seed = static_cast<std::uint64_t>(recipe.Integer("seed", 1));
    model.facetVariation = recipe.Number("facetVariation", 0.07f);
    const Proportions p = Measure(recipe);
    if (recipe.failed()) return model;
    BuildBody(model, recipe, p);
    BuildHead(model, recipe, p);
    BuildLegs(model, recipe, p);
    BuildTail(model, recipe, p);
    AddExtras(model, recipe);
    BuildClips(model, p, recipe);
    // Must match the name of a clip made in BuildClips.
    model.defaultClip = "Idle";
    return model;
}

} // namespace Platform
