/*
 * Samples a pose function into a clip's keys: all poses are taken first, then each listed part
 * found in the model gets one curve of rest placement plus offset.
 */
#include "Platform/Generated/PoseClips.h"

namespace Platform {

// count is the divisor, so it must be at least 1; Even(1.2, 16) gives 17 times, 0.075 apart.
std::vector<float> PoseClips::Even(float length, int count) {
    std::vector<float> times;
    for (int i = 0; i <= count; ++i) times.push_back(length * static_cast<float>(i) / static_cast<float>(count));
    return times;
}

ClipSpec PoseClips::Make(const ModelSpec& model, std::string name, float length, std::string wrapMode,
                         const std::vector<float>& times, const std::function<Pose(float)>& pose,
                         const std::vector<std::string>& parts) {
    ClipSpec clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.wrapMode = std::move(wrapMode);
    std::vector<Pose> poses;
    for (float t : times) poses.push_back(pose(t));
    for (const auto& partName : parts) {
        const int index = model.Find(partName);
        // A listed part the model lacks is skipped, so one list serves animals with and without a
        // tail.
        if (index < 0) continue;
        const PartSpec& part = model.parts[static_cast<std::size_t>(index)];
        // One non-zero offset at any sampled time gives the part position keys at every time; a
        // part that only turns gets none.
        bool moves = false;
        for (const auto& p : poses)
            if (auto it = p.find(partName); it != p.end() && it->second.position != Vector3{0, 0, 0}) moves = true;
        CurveSpec curve{model.PathOf(index), {}, {}};
        for (std::size_t k = 0; k < times.size(); ++k) {
            Joint joint;
            if (auto it = poses[k].find(partName); it != poses[k].end()) joint = it->second;
            curve.rotation.push_back({times[k], part.rotation + joint.rotation});
            if (moves) curve.position.push_back({times[k], part.position + joint.position});
        }
        clip.curves.push_back(std::move(curve));
    }
    return clip;
}

} // namespace Platform
