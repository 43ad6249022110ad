#include "Platform/Generated/FigureBuilder.h"

#include <cmath>

#include "Platform/Generated/PartsRecipe.h"
#include "Platform/Generated/PoseClips.h"

namespace Platform {
namespace {

// A full turn in radians: sin(tau * u) has the same value at u = 0 and u = 1, so looping motions
// join without a jump.
constexpr float tau = 2.0f * Mathf::PI;

enum class Motion { Idle, Text, Walk, Read, Run, Sprint, Alert, FallForward, FallBack, FallLeft, FallRight, Slump,
                    Reach, ReachLeft, Exit, Shoot, Kneel, Struggle, Wave, Signal, Plant, Open, Drive };

struct ClipKind {
    const char* name;
    Motion motion;
    bool carry;  // a suitcase in the right hand: that arm stays down
};

// The character behaviour's clip names, each with the motion that shows it.
constexpr ClipKind clipKinds[] = {
    {"unarmed_idle_01", Motion::Idle, false}, {"texting_while_standing", Motion::Text, false},
    {"Girl_walk_inPlace", Motion::Walk, false}, {"Girl_normal_run_inPlace", Motion::Run, false},
    {"fast_run_inPlace_Girl", Motion::Sprint, false}, {"Alert_02", Motion::Alert, false},
    {"standing_death_forward_01", Motion::FallForward, false}, {"death_from_back_headshot", Motion::FallForward, false},
    {"walking_inPlace", Motion::Walk, false}, {"standard_run_inPlace", Motion::Run, false},
    {"Suitcase_idle", Motion::Idle, true}, {"Suitcase_walk", Motion::Walk, true}, {"Suitcase_Run", Motion::Run, true},
    {"Suitcase_death", Motion::FallBack, true}, {"bag_exchange", Motion::Reach, false},
    {"bage_exchange_L", Motion::ReachLeft, false}, {"Driving", Motion::Drive, false}, {"DrivingDeath", Motion::Slump, false},
    {"ExitCar", Motion::Exit, false}, {"Shoot", Motion::Shoot, false}, {"front_death", Motion::FallBack, false},
    {"right_death", Motion::FallRight, false}, {"left_death", Motion::FallLeft, false},
    {"flying_back_death", Motion::FallBack, false}, {"falling_back_death", Motion::FallBack, false},
    {"hostage_idle", Motion::Kneel, false}, {"hostage_action", Motion::Struggle, false},
    {"walking_inPlace_readingNewsPaper", Motion::Read, false}, {"waving_hand", Motion::Wave, false},
    {"signal_transmitting", Motion::Signal, false}, {"bomb_planting", Motion::Plant, false},
    {"locker_opening", Motion::Open, false},
};

// Lengths of the body, measured once and shared by shapes and poses. The height of the hips is
// also the rest height of the Body part.
struct Figure {
    float hipY, torso, pelvis, shoulder, upperArm, foreArm, thigh, shin, headSize, width, depth;
};

ShapeSpec Shape(ShapeSpec::Kind kind, Vector3 centre, Vector3 size, Color colour, float taper = 1, int segments = 6) {
    ShapeSpec s;
    s.kind = kind;
    s.centre = centre;
    s.size = size;
    s.colour = colour;
    s.taper = taper;
    s.segments = segments;
    return s;
}

// Returns an index rather than a reference, because a later push_back may move the parts already
// stored.
int AddPart(ModelSpec& model, std::string name, int parent, Vector3 position) {
    PartSpec part;
    part.name = std::move(name);
    part.parent = parent;
    part.position = position;
    model.parts.push_back(std::move(part));
    return static_cast<int>(model.parts.size()) - 1;
}

// Smooth step from 0 to 1 between start and end, level at both ends and clamped outside them. For
// t = 0.3375 between 0.15 and 0.9, k is 0.25 and the result about 0.156; halfway it is 0.5. start
// and end must differ.
float Ease(float t, float start, float end) {
    const float k = Mathf::Clamp01((t - start) / (end - start));
    return k * k * (3 - 2 * k);
}

/// The route speeds the people's walks and runs are made for (the city templates' `_walkSpeed` and
/// `_runSpeed`): at these speeds a foot that is down stays where it was put.
constexpr float walkSpeed = 1.3f, runSpeed = 3.3f;

/// The thigh's swing either side of straight down, in degrees, with which a leg of this length
/// sweeps back one stride of speed x half the cycle while its foot is down.
float SwingFor(float speed, float cycle, float leg) {
    return std::asin(Mathf::Clamp(speed * cycle * 0.5f / (2 * leg), 0, 1)) * Mathf::Rad2Deg;
}

/// One leg's thigh angle (degrees, back is positive) at the share p of its own cycle. The first
/// half it is down: the foot moves back under the hips at an even speed, the knee straight. The
/// second half it swings forward again, leaving and reaching the ground at the speed it moves when
/// down (a cubic between the two), so it neither scuffs off nor lands sliding.
float LegAngle(float p, float swing) {
    p -= std::floor(p);
    const float a = std::sin(swing * Mathf::Deg2Rad);
    if (p < 0.5f) return std::asin(a * (4 * p - 1)) * Mathf::Rad2Deg;
    const float q = 2 * (p - 0.5f), s = swing * Mathf::Deg2Rad;
    const float rate = 2 * a / std::sqrt(1 - a * a);  // the down half's turn per half cycle at its ends
    const float q2 = q * q, q3 = q2 * q;
    const float angle = (2 * q3 - 3 * q2 + 1) * s + (q3 - 2 * q2 + q) * rate + (-2 * q3 + 3 * q2) * -s + (q3 - q2) * rate;
    return angle * Mathf::Rad2Deg;
}

/// The knee bends while the leg swings forward and is straight again before the foot comes down.
float KneeBend(float p, float knee) {
    p -= std::floor(p);
    const float q = (p - 0.5f) / 0.4f;
    return q <= 0 || q >= 1 ? 0 : knee * std::sin(Mathf::PI * q);
}

/// Legs and arms in a stride; u is the share of the cycle, the right leg half a cycle behind the
/// left. Each arm swings against the leg on its side. The hips ride as high as the straight leg
/// that is down lets them, so its foot keeps to the ground; `lean` tips the body forward (degrees),
/// and the legs are turned back by as much so their feet still move straight under the hips.
void Stride(Pose& pose, float u, float swing, float knee, float arms, bool carry, float leg, float lean = 0) {
    const float left = LegAngle(u, swing), right = LegAngle(u + 0.5f, swing);
    pose["LegL"].rotation.x = left - lean;
    pose["LegR"].rotation.x = right - lean;
    pose["LegLLower"].rotation.x = KneeBend(u, knee);
    pose["LegRLower"].rotation.x = KneeBend(u + 0.5f, knee);
    const float down = u - std::floor(u) < 0.5f ? left : right;
    pose["Body"].position.y = leg * (std::cos(down * Mathf::Deg2Rad) - 1);
    pose["Body"].rotation.x = lean;
    pose["ArmL"].rotation.x = -arms * left / swing;
    pose["ArmR"].rotation.x = carry ? 0 : -arms * right / swing;
    pose["ArmLLower"].rotation.x = -arms * 0.6f;
    pose["ArmRLower"].rotation.x = carry ? 0 : -arms * 0.6f;
}

/// A fall about the hips: pitch (forward +, back -) or roll, and the drop to the ground.
Pose Fall(float t, const Figure& f, float pitch, float roll) {
    Pose pose;
    const float k = Ease(t, 0.15f, 0.9f);
    // The knees give way in the first 0.3 s, and the bend fades as the fall itself takes over,
    // reaching 0 by 0.9 s.
    const float buckle = Ease(t, 0.0f, 0.3f) * (1 - k);
    // Body positions in a pose are offsets from rest. With hips at 0.872 and a depth of 0.22 the
    // drop ends at -0.762, leaving the hips 0.11 above the ground, half the body's thickness.
    pose["Body"].position.y = (f.depth * 0.5f - f.hipY) * k - 0.15f * buckle;
    pose["Body"].rotation = {pitch * k, 0, roll * k};
    pose["LegLLower"].rotation.x = 50 * buckle;
    pose["LegRLower"].rotation.x = 40 * buckle;
    pose["ArmL"].rotation = {-40 * k, 0, -30 * k};
    pose["ArmR"].rotation = {-60 * k, 0, 35 * k};
    pose["Head"].rotation.x = pitch * 0.2f * k;
    return pose;
}

Pose MotionPose(Motion motion, bool carry, float t, float length, const Figure& f) {
    Pose pose;
    const float u = t / length;
    switch (motion) {
    case Motion::Idle:
    case Motion::Drive:
        pose["Body"].position.y = 0.004f * std::sin(tau * u);
        pose["Head"].rotation.y = 10 * std::sin(tau * u);
        pose["ArmL"].rotation.z = -4;
        pose["ArmR"].rotation.z = carry ? 0 : 4;
        if (motion == Motion::Drive) {
            pose["Body"].position.y = -f.thigh * 0.9f;
            pose["LegL"].rotation.x = pose["LegR"].rotation.x = -85;
            pose["LegLLower"].rotation.x = pose["LegRLower"].rotation.x = 80;
            pose["ArmL"].rotation.x = pose["ArmR"].rotation.x = -55;
            pose["ArmLLower"].rotation.x = pose["ArmRLower"].rotation.x = -20;
            pose["ArmL"].rotation.z = 6 * std::sin(tau * u);
            pose["ArmR"].rotation.z = 6 * std::sin(tau * u);
        }
        break;
    case Motion::Text:
    case Motion::Read:
        if (motion == Motion::Read) Stride(pose, u, SwingFor(walkSpeed, length, f.hipY), 30, 0, false, f.hipY);
        pose["ArmL"].rotation = {-50, 0, 10};
        pose["ArmR"].rotation = {-50, 0, -10};
        pose["ArmLLower"].rotation.x = -70;
        pose["ArmRLower"].rotation.x = -70;
        pose["Head"].rotation.x = 25;
        break;
    case Motion::Walk:
        Stride(pose, u, SwingFor(walkSpeed, length, f.hipY), 40, 20, carry, f.hipY);
        break;
    case Motion::Run:
    case Motion::Sprint: {
        const float k = motion == Motion::Sprint ? 1.25f : 1.0f;
        Stride(pose, u, SwingFor(runSpeed, length, f.hipY), 80, 45 * k, carry, f.hipY, 10 * k);
        pose["ArmLLower"].rotation.x = -80;
        pose["ArmRLower"].rotation.x = carry ? 0 : -80;
        break;
    }
    case Motion::Alert:
        pose["Head"].rotation.y = 40 * std::sin(tau * u);
        pose["Body"].rotation.y = 10 * std::sin(tau * u);
        pose["ArmL"].rotation = {-20, 0, -10};
        pose["ArmR"].rotation = {-20, 0, 10};
        break;
    case Motion::FallForward: return Fall(t, f, 88, 0);
    case Motion::FallBack: return Fall(t, f, -88, 0);
    case Motion::FallLeft: return Fall(t, f, 0, 88);
    case Motion::FallRight: return Fall(t, f, 0, -88);
    case Motion::Slump:
        pose["Body"].position.y = -f.thigh * 0.9f;
        pose["LegL"].rotation.x = pose["LegR"].rotation.x = -85;
        pose["LegLLower"].rotation.x = pose["LegRLower"].rotation.x = 80;
        pose["Body"].rotation = {35 * Ease(t, 0, 0.8f), 0, 15 * Ease(t, 0, 0.8f)};
        pose["Head"].rotation.x = 40 * Ease(t, 0.2f, 1.0f);
        pose["ArmL"].rotation.z = -15 * Ease(t, 0, 0.8f);
        pose["ArmR"].rotation.z = 15 * Ease(t, 0, 0.8f);
        break;
    case Motion::Reach:
    case Motion::ReachLeft: {
        const char* arm = motion == Motion::Reach ? "ArmR" : "ArmL";
        const float k = std::sin(Mathf::PI * u);
        pose[arm].rotation.x = -70 * k;
        pose[std::string(arm) + "Lower"].rotation.x = -15 * k;
        pose["Body"].rotation.x = 8 * k;
        break;
    }
    case Motion::Exit:
        pose["Body"].position.y = -f.thigh * 0.9f * (1 - Ease(t, 0.2f, 0.9f));
        pose["LegL"].rotation.x = -85 * (1 - Ease(t, 0.1f, 0.7f));
        pose["LegR"].rotation.x = -85 * (1 - Ease(t, 0.3f, 0.9f));
        pose["LegLLower"].rotation.x = 80 * (1 - Ease(t, 0.1f, 0.7f));
        pose["LegRLower"].rotation.x = 80 * (1 - Ease(t, 0.3f, 0.9f));
        pose["Body"].rotation.y = 70 * (1 - Ease(t, 0.0f, 0.8f));
        break;
    case Motion::Shoot: {
        const float kick = std::max(0.0f, 1 - 6 * std::abs(u - 0.15f));
        pose["ArmR"].rotation = {-85 + 10 * kick, 0, 10};
        pose["ArmL"].rotation = {-80 + 10 * kick, 0, -25};
        pose["ArmLLower"].rotation.x = -20;
        pose["ArmRLower"].rotation.x = -35;
        pose["Body"].rotation = {-4 * kick, -10, 0};
        pose["Head"].rotation.x = 5;
        break;
    }
    case Motion::Kneel:
    case Motion::Struggle: {
        const float s = motion == Motion::Struggle ? std::sin(3 * tau * u) : 0;
        pose["Body"].position.y = -f.thigh * 0.95f;
        pose["LegL"].rotation.x = pose["LegR"].rotation.x = 0;
        pose["LegLLower"].rotation.x = pose["LegRLower"].rotation.x = 88;
        pose["ArmL"].rotation = {25, 0, -12 + 8 * s};  // hands tied behind the back
        pose["ArmR"].rotation = {25, 0, 12 - 8 * s};
        pose["ArmLLower"].rotation.x = pose["ArmRLower"].rotation.x = 30;
        pose["Body"].rotation = {10 + 4 * std::sin(tau * u), 12 * s, 6 * s};
        pose["Head"].rotation.x = 20 - 15 * s;
        break;
    }
    case Motion::Wave:
        pose["ArmR"].rotation = {0, 0, 150};
        pose["ArmRLower"].rotation.z = 25 * std::sin(2 * tau * u);
        break;
    case Motion::Signal:
        pose["ArmR"].rotation = {-45, 0, 0};
        pose["ArmRLower"].rotation.x = -90;
        pose["Head"].rotation.x = 15;
        break;
    case Motion::Plant:
        pose["Body"].position.y = -f.thigh * 0.6f;
        pose["Body"].rotation.x = 30;
        pose["LegL"].rotation.x = -60;
        pose["LegLLower"].rotation.x = 90;
        pose["LegR"].rotation.x = 20;
        pose["LegRLower"].rotation.x = 70;
        pose["ArmL"].rotation.x = pose["ArmR"].rotation.x = -50 + 10 * std::sin(2 * tau * u);
        break;
    case Motion::Open:
        pose["ArmR"].rotation = {-80, 0, 0};
        pose["ArmRLower"].rotation = {0, 30 * std::sin(tau * u), 0};
        break;
    }
    return pose;
}

// Motions that end in a different posture or are done once are listed here. A new motion loops
// unless it is added, which would make a death start over.
bool Loops(Motion motion) {
    switch (motion) {
    case Motion::FallForward: case Motion::FallBack: case Motion::FallLeft: case Motion::FallRight:
    case Motion::Slump: case Motion::Reach: case Motion::ReachLeft: case Motion::Exit: return false;
    default: return true;
    }
}

// The fixed windows in MotionPose limit these lengths: a fall needs at least 0.9 s and has 1.2,
// while a slump needs 1.0 s and gets the default of 3.
float LengthOf(Motion motion) {
    switch (motion) {
    case Motion::Walk: case Motion::Read: return 1.1f;
    case Motion::Run: return 0.7f;
    case Motion::Sprint: return 0.55f;
    case Motion::Shoot: return 1.0f;
    case Motion::FallForward: case Motion::FallBack: case Motion::FallLeft: case Motion::FallRight: return 1.2f;
    case Motion::Reach: case Motion::ReachLeft: case Motion::Exit: return 1.5f;
    default: return 3.0f;
    }
}

Figure Measure(const RecipeNode& body) {
    Figure f{};
    const float height = body.Number("height", 1.78f);
    f.headSize = body.Number("head", 0.23f);
    f.thigh = height * 0.245f;
    f.shin = height * 0.245f;
    f.hipY = f.thigh + f.shin;
    f.pelvis = height * 0.08f;
    // What is left of the height after legs, head and a 0.05 neck gap. At 1.78 tall with a 0.23
    // head, the legs take 0.872 and the torso gets 0.628. An oversized head in the recipe shortens
    // the torso.
    f.torso = height - f.hipY - f.headSize - 0.05f;
    f.width = body.Number("width", 0.38f);
    f.depth = body.Number("depth", 0.22f);
    f.shoulder = f.width * 0.5f + 0.03f;
    f.upperArm = height * 0.17f;
    f.foreArm = height * 0.16f;
    return f;
}

// Sizes are fractions of the head size, so headwear scales with the head. A kind not named here,
// such as "none", adds nothing.
void AddHeadwear(std::vector<ShapeSpec>& shapes, const std::string& kind, const Color& colour, const Figure& f) {
    const float h = f.headSize;
    if (kind == "cap") {
        shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, h * 0.72f, 0}, {h * 0.95f, h * 0.55f, h * 1.0f}, colour, 1, 7));
        shapes.push_back(Shape(ShapeSpec::Kind::Box, {0, h * 0.62f, h * 0.5f}, {h * 0.8f, h * 0.06f, h * 0.45f}, colour));
    } else if (kind == "hat") {
        shapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, h * 0.66f, 0}, {h * 1.7f, h * 0.06f, h * 1.7f}, colour, 1, 8));
        shapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, h * 0.86f, 0}, {h * 0.85f, h * 0.4f, h * 0.85f}, colour, 0.85f, 7));
    } else if (kind == "beanie") {
        shapes.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, h * 0.7f, -h * 0.03f}, {h * 1.0f, h * 0.7f, h * 1.02f}, colour, 1, 7));
    }
}

} // namespace

std::vector<std::string> FigureBuilder::ClipNames() {
    std::vector<std::string> names;
    for (const auto& kind : clipKinds) names.push_back(kind.name);
    return names;
}

std::vector<std::string> FigureBuilder::Variants(const RecipeNode& recipe) {
    std::vector<std::string> names;
    for (const auto& variant : recipe.Items("variants", true)) names.push_back(variant.Text("name"));
    return names;
}

ModelSpec FigureBuilder::Build(const RecipeNode& recipe, const std::string& variantName) {
    ModelSpec model;
    // If no variant has the wanted name, the recipe's top level stands in for it; if several do,
    // the last one wins.
    RecipeNode variant = recipe;
    for (const auto& v : recipe.Items("variants", true))
        if (v.Text("name") == variantName) variant = v;
    model.name = variantName;
    model.meshPrefix = "Person/" + variantName;
    model.templatePath = "prefabs/people/" + variantName + ".json";
    model.layer = 13;
    model.seed = static_cast<std::uint64_t>(variant.Integer("seed", 1));
    model.facetVariation = 0.04f;
    // Measurements come from the recipe itself, not from the variant, so variants of one recipe
    // share their proportions.
    const Figure f = Measure(recipe["body"]);
    const RecipeNode colours = variant["colours"];
    const Color skin = colours.Colour("skin"), shirt = colours.Colour("shirt"), trousers = colours.Colour("trousers");
    const Color boots = colours.Colour("boots"), hair = colours.Colour("hair"), sleeves = colours.Colour("sleeves", shirt);
    const Color belt = colours.Colour("belt", Color{0.15f, 0.12f, 0.1f, 1});
    // Checked after the measurements and colours have been read. On failure the caller gets a
    // model with its names set but without the parts and clips added below.
    if (recipe.failed()) return model;

    // The root of the figure: the other parts hang from it directly or through a limb, so moving
    // Body in a pose moves the whole person.
    const int body = AddPart(model, "Body", -1, {0, f.hipY, 0});
    // This reference, like hs, ls and ss further down, is good only until the next AddPart, which
    // may move the parts. Finish with it before adding another part.
    auto& torso = model.parts[body].shapes;
    torso.push_back(Shape(ShapeSpec::Kind::Box, {0, f.pelvis * 0.3f, 0}, {f.width * 0.85f, f.pelvis * 1.2f, f.depth * 0.95f}, trousers));
    torso.push_back(Shape(ShapeSpec::Kind::Box, {0, f.pelvis * 0.95f, 0}, {f.width * 0.88f, 0.05f, f.depth}, belt));
    torso.push_back(Shape(ShapeSpec::Kind::Frustum, {0, f.pelvis + (f.torso - f.pelvis) * 0.5f, 0},
                          {f.width * 0.85f, f.torso - f.pelvis, f.depth}, shirt, 1.22f, 4));
    torso.back().rotation = {0, 45, 0};  // a four-sided frustum turned square to the front
    // 1.414 is about the square root of 2, the ratio of a square's diagonal to its side; the size
    // passed above is replaced to allow for the turned corners.
    torso.back().size = {f.width * 0.85f * 1.414f, f.torso - f.pelvis, f.depth * 1.414f};
    torso.push_back(Shape(ShapeSpec::Kind::Frustum, {0, f.torso + 0.03f, 0}, {0.1f, 0.08f, 0.1f}, skin, 1, 6));
    // A prop goes to the part it names, or to the body if it names none. The body, the head and
    // the two lower arms take props; one that names another part is passed over.
    for (const auto& prop : variant.Items("props"))
        if (prop.Text("part", "Body") == "Body") PartsRecipe::ReadShape(prop, torso);
    // Reaches from a tenth of the torso length below the hips to the top of the torso. The head
    // has its own sphere and tag, so a hit on it can be told from a hit on the body.
    ColliderSpec capsule;
    capsule.type = "CapsuleCollider";
    capsule.centre = {0, f.torso * 0.45f, 0};
    capsule.radius = f.width * 0.42f;
    capsule.height = f.torso * 1.1f;
    capsule.direction = 1;
    model.parts[body].colliders.push_back(capsule);

    const int head = AddPart(model, "Head", body, {0, f.torso + 0.05f, 0});
    auto& hs = model.parts[head].shapes;
    const float h = f.headSize;
    hs.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, h * 0.45f, 0.01f}, {h * 0.78f, h, h * 0.88f}, skin, 1, 7));
    // The hair is wider than the head but set further back. With a head size of 0.23 it ends at
    // about z = 0.085 and the skin at 0.111, so the face stays in front.
    hs.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, h * 0.6f, -h * 0.06f}, {h * 0.84f, h * 0.75f, h * 0.86f}, hair, 1, 7));
    hs.push_back(Shape(ShapeSpec::Kind::Box, {0, h * 0.38f, h * 0.44f}, {h * 0.12f, h * 0.18f, h * 0.1f}, skin));
    for (float side : {-1.0f, 1.0f})
        hs.push_back(Shape(ShapeSpec::Kind::Box, {side * h * 0.17f, h * 0.52f, h * 0.42f}, {h * 0.1f, h * 0.06f, h * 0.04f},
                           Color{0.08f, 0.07f, 0.07f, 1}));
    AddHeadwear(hs, variant.Text("headwear", "none"), colours.Colour("headwear", hair), f);
    for (const auto& prop : variant.Items("props"))
        if (prop.Text("part", "Body") == "Head") PartsRecipe::ReadShape(prop, hs);
    ColliderSpec sphere;
    sphere.type = "SphereCollider";
    sphere.centre = {0, h * 0.5f, 0};
    sphere.radius = h * 0.55f;
    model.parts[head].colliders.push_back(sphere);
    model.parts[head].tag = "Head";

    for (float side : {-1.0f, 1.0f}) {
        // The left side is at negative x. The letter completes the part names that MotionPose and
        // the props use.
        const std::string s = side < 0 ? "L" : "R";
        const int arm = AddPart(model, "Arm" + s, body, {side * f.shoulder, f.torso - 0.04f, 0});
        // Limb shapes hang down from their part's origin, which is the joint, so turning the part
        // swings the limb about it. The extra tenth of length overlaps the neighbouring pieces by
        // 5 percent at each end.
        model.parts[arm].shapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, -f.upperArm * 0.5f, 0}, {0.09f, f.upperArm * 1.1f, 0.1f}, sleeves, 1.2f, 6));
        const int lower = AddPart(model, "Arm" + s + "Lower", arm, {0, -f.upperArm, 0});
        auto& ls = model.parts[lower].shapes;
        ls.push_back(Shape(ShapeSpec::Kind::Frustum, {0, -f.foreArm * 0.45f, 0}, {0.075f, f.foreArm * 0.95f, 0.08f}, colours.Colour("forearm", sleeves), 1.15f, 6));
        ls.push_back(Shape(ShapeSpec::Kind::Ellipsoid, {0, -f.foreArm - 0.03f, 0.01f}, {0.07f, 0.1f, 0.08f}, skin, 1, 6));
        for (const auto& prop : variant.Items("props"))
            if (prop.Text("part", "Body") == "Arm" + s + "Lower") PartsRecipe::ReadShape(prop, ls);

        const int leg = AddPart(model, "Leg" + s, body, {side * f.width * 0.22f, 0, 0});
        model.parts[leg].shapes.push_back(Shape(ShapeSpec::Kind::Frustum, {0, -f.thigh * 0.5f, 0}, {0.12f, f.thigh * 1.08f, 0.13f}, trousers, 1.25f, 6));
        const int shin = AddPart(model, "Leg" + s + "Lower", leg, {0, -f.thigh, 0});
        auto& ss = model.parts[shin].shapes;
        ss.push_back(Shape(ShapeSpec::Kind::Frustum, {0, -f.shin * 0.45f, 0}, {0.1f, f.shin * 0.95f, 0.11f}, trousers, 1.15f, 6));
        ss.push_back(Shape(ShapeSpec::Kind::Box, {0, -f.shin * 0.85f, 0}, {0.11f, f.shin * 0.3f, 0.12f}, boots));
        // The sole lies exactly one shin length below the knee, which is at height 0 when the
        // figure stands at rest.
        ss.push_back(Shape(ShapeSpec::Kind::Box, {0, -f.shin + 0.035f, 0.05f}, {0.11f, 0.07f, 0.25f}, boots));
    }

    std::vector<std::string> parts;
    for (const auto& part : model.parts) parts.push_back(part.name);
    for (const auto& kind : clipKinds) {
        const float length = LengthOf(kind.motion);
        const Motion motion = kind.motion;
        const bool carry = kind.carry;
        model.clips.push_back(PoseClips::Make(model, kind.name, length, Loops(motion) ? "Loop" : "Once",
                                              PoseClips::Even(length, Loops(motion) ? 12 : 8),
                                              [&, motion, carry, length](float t) { return MotionPose(motion, carry, t, length, f); },
                                              parts));
    }
    model.defaultClip = variant.Text("defaultClip", "unarmed_idle_01");
    return model;
}

} // namespace Platform
