#include "Platform/Core/Random.h"

namespace Platform {

void Random::Seed(std::uint64_t seed) {
    seed_ = seed;
    engine_.seed(seed);
}

float Random::value() {
    // 24 random bits give every float step in [0, 1] the same chance, 1 included.
    return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return min + static_cast<int>(engine_() % span);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float length = glm::length(p);
        if (length > 1e-4f) return p / length;
    }
}

} // namespace Platform
