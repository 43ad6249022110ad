#include "Platform/Window/detail/SceneContents.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/LineRenderer.h"
#include "Platform/Render/MeshFilter.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/Outline.h"
#include "Platform/Render/ParticleSystem.h"
#include "Platform/Render/SkinnedMeshRenderer.h"
#include "Platform/Render/TerrainSettings.h"
#include "Platform/UI/Canvas.h"

namespace Platform::detail {
namespace {

// Compares the addresses of type entries, so it matches T itself and not types derived from it.
// That exact match is what the static_cast after each test relies on.
template <class T>
bool Is(const Component& component) {
    return &component.Type() == &TypeRegistry::TypeOf<T>();
}

} // namespace

void SceneContents::Collect() {
    cameras.clear();
    meshes.clear();
    lines.clear();
    particles.clear();
    marks.clear();
    terrains.clear();
    lights.clear();
    canvases.clear();
    if (Scene* active = SceneManager::ActiveScene())
        for (GameObject* root : active->roots()) Visit(*root, false, nullptr, nullptr);
    for (GameObject* root : SceneManager::PersistentScene().roots()) Visit(*root, false, nullptr, nullptr);
    const double now = Time::time();
    for (const SurfaceMarks* source : SurfaceMarks::All())
        if (source->MarksShown()) source->CollectMarks(now, marks);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->EffectiveSortingOrder() < b->EffectiveSortingOrder();
    });
}

void SceneContents::Visit(GameObject& object, bool underCanvas, const TerrainSettings* terrain,
                          const Outline* outline) {
    if (!object.activeInHierarchy()) return;
    const std::size_t firstMesh = meshes.size();
    const MeshRenderer* meshRenderer = nullptr;
    const MeshFilter* meshFilter = nullptr;
    TerrainItem ground{&object};
    for (const auto& owned : object.components()) {
        Component& component = *owned;
        if (Is<MeshRenderer>(component)) {
            if (component.enabled()) meshRenderer = static_cast<const MeshRenderer*>(&component);
        } else if (Is<MeshFilter>(component)) {
            meshFilter = static_cast<const MeshFilter*>(&component);
        } else if (!component.enabled()) {
            continue;
        } else if (Is<SkinnedMeshRenderer>(component)) {
            const auto& skinned = static_cast<const SkinnedMeshRenderer&>(component);
            meshes.push_back({&skinned, skinned.mesh, &object.transform(), object.layer(), terrain});
        } else if (Is<Outline>(component)) {
            outline = static_cast<const Outline*>(&component);
        } else if (Is<Camera>(component)) {
            cameras.push_back(static_cast<Camera*>(&component));
        } else if (Is<LineRenderer>(component)) {
            lines.push_back(static_cast<LineRenderer*>(&component));
        } else if (Is<ParticleSystem>(component)) {
            particles.push_back(static_cast<ParticleSystem*>(&component));
        } else if (Is<Light>(component)) {
            lights.push_back(static_cast<Light*>(&component));
        } else if (Is<TerrainSettings>(component)) {
            ground.settings = static_cast<const TerrainSettings*>(&component);
        } else if (Is<TerrainCollider>(component)) {
            ground.collider = static_cast<const TerrainCollider*>(&component);
        } else if (Is<Canvas>(component)) {
            auto* canvas = static_cast<Canvas*>(&component);
            if (!underCanvas || canvas->overrideSorting) canvases.push_back(canvas);
            underCanvas = true;
        }
    }
    const bool drawsMesh = meshRenderer && meshFilter && !meshFilter->mesh.empty();
    if (drawsMesh)
        meshes.push_back({meshRenderer, meshFilter->mesh, &object.transform(), object.layer(), terrain,
                          ground.collider != nullptr});
    // An outline on this object marks its own meshes too, whatever the order of its components.
    for (std::size_t i = firstMesh; i < meshes.size(); ++i) meshes[i].outline = outline;
    // A collider alone is drawn as ground; one under a mesh of its own (a generated terrain) is that
    // mesh's shape already, and a second copy of the ground would fight it for the same pixels.
    if (ground.settings || (ground.collider && !drawsMesh)) terrains.push_back(ground);
    if (ground.settings) terrain = ground.settings;
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), underCanvas, terrain, outline);
}

} // namespace Platform::detail
