#pragma once
// What a component may declare of a bound field beside its name, for the scene loader to refuse
// bad data at load: the range of a count or size, and the kind of asset a text names.
#include <climits>

namespace Platform {

/// The values a number field may hold, both ends included.
struct Range {
    double min;
    double max;

    /// From min up to the largest int: a count or size with no natural upper end.
    static constexpr Range AtLeast(double min) { return {min, INT_MAX}; }
    constexpr bool Holds(double value) const { return value >= min && value <= max; }
};

/// What a text field names: a mesh of the mesh library, a picture of the texture library, or a
/// sound clip. Such a name is a plain name ("Animal/Deer/Body"), never a path out of the assets.
enum class AssetKind { Mesh, Picture, Sound };

} // namespace Platform
