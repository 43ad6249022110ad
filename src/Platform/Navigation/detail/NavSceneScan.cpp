#include "Platform/Navigation/detail/NavSceneScan.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSurface.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Physics/TerrainCollider.h"

namespace Platform::detail {
namespace {

/// Calls visit(object) on the object and its descendants that are active or about to be,
/// skipping the whole subtree of an object for which visit returns false.
template <class Visit>
void ForEachActive(GameObject& object, Visit& visit) {
    if (!object.activeSelf() || !visit(object)) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) ForEachActive(*object.ChildAt(i), visit);
}

NavSettings SettingsOf(const NavMeshSurface& surface) {
    NavSettings s;
    s.agentRadius = std::max(0.0f, surface.agentRadius);
    s.agentHeight = std::max(0.1f, surface.agentHeight);
    s.maxSlope = std::clamp(surface.maxSlope, 0.0f, 89.0f);
    s.stepHeight = std::max(0.0f, surface.stepHeight);
    s.cellSize = std::max(0.05f, surface.cellSize);
    s.tileSize = std::clamp(surface.tileSize, 16, 1024);
    return s;
}

void AddBox(const Vector3& center, const Vector3& size, const Matrix4& toWorld, bool ground, NavInput& input) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back(center + 0.5f * size * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    static const std::vector<int> faces = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    input.AddTriangles(corners, faces, toWorld, ground);
}

/// A capsule of radius round a segment of halfLength each way along `axis` (0 X, 1 Y, 2 Z)
/// from center; a sphere when halfLength is 0. Twelve sides, three rings per cap.
void AddRounded(const Vector3& center, float radius, float halfLength, int axis, const Matrix4& toWorld, bool ground,
                NavInput& input) {
    constexpr int sides = 12, capRings = 3;
    const auto place = [&](float across1, float along, float across2) {
        Vector3 v = axis == 0 ? Vector3(along, across1, across2)
                  : axis == 2 ? Vector3(across1, across2, along)
                              : Vector3(across1, along, across2);
        return center + v;
    };
    std::vector<Vector3> vertices;
    vertices.push_back(place(0, halfLength + radius, 0));  // top pole
    // Rings from the top cap's edge down through the bottom cap, the caps pulled apart by the segment.
    std::vector<std::pair<float, float>> rings;  // (latitude, shift along the axis)
    for (int r = 1; r <= capRings; ++r) rings.push_back({90.0f - 90.0f * r / capRings, halfLength});
    for (int r = 0; r < capRings; ++r) rings.push_back({-90.0f * r / capRings, -halfLength});
    for (const auto& [latitude, shift] : rings)
        for (int s = 0; s < sides; ++s) {
            const float lat = latitude * Mathf::Deg2Rad, lon = 2 * Mathf::PI * s / sides;
            vertices.push_back(place(radius * std::cos(lat) * std::cos(lon), shift + radius * std::sin(lat),
                                     radius * std::cos(lat) * std::sin(lon)));
        }
    vertices.push_back(place(0, -halfLength - radius, 0));  // bottom pole
    const int ringCount = static_cast<int>(rings.size());
    const int bottom = static_cast<int>(vertices.size()) - 1;
    const auto at = [&](int ring, int side) { return 1 + ring * sides + (side % sides); };
    std::vector<int> indices;
    for (int s = 0; s < sides; ++s) {
        indices.insert(indices.end(), {0, at(0, s + 1), at(0, s)});
        indices.insert(indices.end(), {bottom, at(ringCount - 1, s), at(ringCount - 1, s + 1)});
        for (int r = 0; r + 1 < ringCount; ++r) {
            indices.insert(indices.end(), {at(r, s), at(r, s + 1), at(r + 1, s)});
            indices.insert(indices.end(), {at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
        }
    }
    input.AddTriangles(vertices, indices, toWorld, ground);
}

void AddTerrain(const TerrainCollider& terrain, NavInput& input) {
    static const std::vector<float> level = {0, 0, 0, 0};  // no data: level ground, as in the physics
    const bool noData = terrain.heights().empty() && terrain.resolution() <= 0;
    const int resolution = noData ? 2 : terrain.resolution();
    const auto& heights = noData ? level : terrain.heights();
    if (resolution < 2 || heights.size() != static_cast<std::size_t>(resolution) * resolution) return;
    // As the physics height field: from the object's position along +X and +Z, scaled, never rotated.
    const Transform& transform = terrain.transform();
    const Vector3 scale = glm::abs(transform.lossyScale());
    const Vector3 size = terrain.size();
    NavHeightfield field;
    field.origin = transform.position();
    field.resolution = resolution;
    field.spacing = {size.x * scale.x / static_cast<float>(resolution - 1),
                     size.z * scale.z / static_cast<float>(resolution - 1)};
    field.heights.resize(heights.size());
    const float vertical = size.y * transform.lossyScale().y;
    std::transform(heights.begin(), heights.end(), field.heights.begin(),
                   [&](float h) { return field.origin.y + h * vertical; });
    input.AddHeightfield(std::move(field));
}

void AddCollider(const Collider& collider, bool primitivesWalkable, NavInput& input) {
    const Transform& transform = collider.transform();
    const Matrix4& toWorld = transform.localToWorldMatrix();
    if (const auto* terrain = dynamic_cast<const TerrainCollider*>(&collider)) {
        AddTerrain(*terrain, input);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        input.AddTriangles(mesh->vertices(), mesh->indices(), toWorld, true);
    } else if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        AddBox(box->center(), box->size(), toWorld, primitivesWalkable, input);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere stays round: its largest scaled axis counts, as in the physics.
        const Vector3 scale = glm::abs(transform.lossyScale());
        const float radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        AddRounded(transform.TransformPoint(sphere->center()), radius, 0, 1, Matrix4(1.0f), primitivesWalkable, input);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const float radius = std::abs(capsule->radius());
        const float halfLength = std::max(0.0f, std::abs(capsule->height()) * 0.5f - radius);
        AddRounded(capsule->center(), radius, halfLength, std::clamp(capsule->direction(), 0, 2), toWorld,
                   primitivesWalkable, input);
    }
}

/// The static colliders under a surface: moving things (bodies, agents) are left out.
void AddSurface(const NavMeshSurface& surface, std::unordered_set<const Collider*>& seen, NavInput& input) {
    const auto visit = [&](GameObject& object) {
        if (object.GetComponent<NavMeshAgent>() || object.GetComponent<Rigidbody>()) return false;
        if (!LayerMask::Contains(surface.layerMask, object.layer())) return true;
        for (const Collider* collider : object.GetComponents<Collider>())
            if (collider->enabled() && !collider->isTrigger() && seen.insert(collider).second)
                AddCollider(*collider, surface.primitivesWalkable, input);
        return true;
    };
    ForEachActive(surface.gameObject(), visit);
}

} // namespace

void NavSceneScan::Gather(NavInput& input, std::string& note) {
    std::vector<const NavMeshSurface*> surfaces;
    const auto findSurfaces = [&](GameObject& object) {
        for (const NavMeshSurface* surface : object.GetComponents<NavMeshSurface>())
            if (surface->enabled()) surfaces.push_back(surface);
        return true;
    };
    for (Scene* scene : SceneManager::LiveScenes())
        if (scene && scene->live())
            for (GameObject* root : scene->roots()) ForEachActive(*root, findSurfaces);
    if (surfaces.empty()) return;

    input.settings = SettingsOf(*surfaces.front());
    for (const NavMeshSurface* surface : surfaces)
        if (!(SettingsOf(*surface) == input.settings) && note.empty())
            note = "NavMeshSurface on " + surface->gameObject().Path() + ": agent settings differ from those of " +
                   surfaces.front()->gameObject().Path() + ", which the mesh is built for";
    std::unordered_set<const Collider*> seen;
    for (const NavMeshSurface* surface : surfaces) AddSurface(*surface, seen, input);
}

} // namespace Platform::detail
