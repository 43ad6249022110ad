#pragma once
#include <string>
#include <vector>

#include "Platform/Generated/ModelSpec.h"
#include "Platform/Generated/RecipeNode.h"

namespace Platform {

/// A low-poly person from recipes/people.json: shared proportions and one colour scheme per
/// variant (hunter, guard, hostage...). Parts: Body (hips and torso) with Head, arms and legs
/// in two segments; a SphereCollider tagged "Head" on the head and a CapsuleCollider on the
/// body, all on layer 13 (people's body parts). Clips carry the names the character behaviour
/// plays (walking_inPlace, standard_run_inPlace, front_death, Shoot, hostage_idle...), each
/// made from one of a few motions (idle, walk, run, falls, gestures).
class FigureBuilder {
public:
    /// Variant names, in recipe order.
    static std::vector<std::string> Variants(const RecipeNode& recipe);
    static ModelSpec Build(const RecipeNode& recipe, const std::string& variant);
    /// Every clip name a figure carries.
    static std::vector<std::string> ClipNames();
};

} // namespace Platform
