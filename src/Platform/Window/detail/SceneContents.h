#pragma once
#include <string_view>
#include <vector>

#include "Platform/Render/SurfaceMarks.h"

namespace Platform {
class Camera;
class Canvas;
class GameObject;
class Light;
class LineRenderer;
class Outline;
class ParticleSystem;
class Renderer;
class TerrainCollider;
class TerrainSettings;
class Transform;
}

namespace Platform::detail {

/// A renderer with the name of its mesh (a MeshRenderer with its MeshFilter, or a skinned renderer).
struct MeshItem {
    const Renderer* renderer = nullptr;
    std::string_view mesh;
    const Transform* transform = nullptr;
    int layer = 0;
    /// The terrain it stands under in the hierarchy (its trees and grass), whose distances cull it.
    const TerrainSettings* terrain = nullptr;
    /// The mesh is a terrain's ground (its object has a TerrainCollider): it casts no shadow.
    bool ground = false;
    /// The nearest enabled outline effect on it or its parents, which draws its silhouette's edge.
    const Outline* outline = nullptr;
};

/// A terrain: its drawing settings, its height field, or both (on the same object).
struct TerrainItem {
    const GameObject* object = nullptr;
    const TerrainSettings* settings = nullptr;
    const TerrainCollider* collider = nullptr;
};

/// Everything of the live scenes that the renderer draws, gathered in one walk a frame over the
/// active objects. The lists keep their room from frame to frame, so a steady scene allocates nothing.
class SceneContents {
public:
    void Collect();

    std::vector<Camera*> cameras;  // enabled, by depth (lowest first)
    std::vector<MeshItem> meshes;
    std::vector<LineRenderer*> lines;
    std::vector<ParticleSystem*> particles;
    /// Marks on surfaces (bullet holes) showing now.
    std::vector<SurfaceMark> marks;
    std::vector<TerrainItem> terrains;
    std::vector<Light*> lights;
    /// Canvases that start a drawing order of their own (roots, and nested ones that override the
    /// sorting), in drawing order: lowest sorting order first, then hierarchy order.
    std::vector<Canvas*> canvases;

private:
    void Visit(GameObject& object, bool underCanvas, const TerrainSettings* terrain, const Outline* outline);
};

} // namespace Platform::detail
