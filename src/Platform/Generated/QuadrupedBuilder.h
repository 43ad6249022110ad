#pragma once
#include "Platform/Generated/ModelSpec.h"
#include "Platform/Generated/RecipeNode.h"

namespace Platform {

/// A four-legged animal from its proportions (assets/recipes/animals/NAME.json): a body of
/// overlapping ellipsoids, a neck and head, legs in two segments with hooves or paws, a tail, ears
/// and the recipe's extras (antlers, horns, tusks, a mane), on layer 15 facing +Z with its feet on
/// the ground at the origin. The head carries a SphereCollider tagged "Head" and the body a
/// BoxCollider. The clips Walk, Run, Idle, Alert, Eating (loops) and Death, Attack, Hit_Front
/// (once) are made from the recipe's gait figures.
class QuadrupedBuilder {
public:
    static ModelSpec Build(const RecipeNode& recipe);
};

} // namespace Platform
