#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Generated/ModelSpec.h"

namespace Platform {

/// A part's offset from its rest placement: added to its rest position and rest Euler angles.
struct Joint {
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
};
/// Offsets by part name; a part left out stands at rest.
using Pose = std::map<std::string, Joint>;

/// Makes clips by sampling a pose function: every listed part gets a rotation key at each time
/// (and position keys when the clip moves it), so clips cross-fade cleanly into each other.
class PoseClips {
public:
    static ClipSpec Make(const ModelSpec& model, std::string name, float length, std::string wrapMode,
                         const std::vector<float>& times, const std::function<Pose(float)>& pose,
                         const std::vector<std::string>& parts);
    /// count + 1 times from 0 to length (a loop's last key equals its first).
    static std::vector<float> Even(float length, int count);
};

} // namespace Platform
