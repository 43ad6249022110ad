#include "Platform/Navigation/detail/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace Platform::detail {
namespace {

struct HeightfieldFree { void operator()(rcHeightfield* p) const { rcFreeHeightField(p); } };
struct CompactFree { void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); } };
struct ContoursFree { void operator()(rcContourSet* p) const { rcFreeContourSet(p); } };
struct PolyMeshFree { void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); } };
struct DetailFree { void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); } };

/// The voxel settings shared by every tile.
rcConfig MakeConfig(const NavSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight();
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.stepHeight / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(2.0f / (cfg.cs * cfg.cs));  // islands under 2 m² are dropped
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    // Heights follow the ground to within a voxel's width: closer makes the detail pass (half
    // of the build) several times slower on rolling terrain.
    cfg.detailSampleDist = cfg.cs * 8.0f;
    cfg.detailSampleMaxError = cfg.ch * 2.0f;
    return cfg;
}

std::string TileName(int x, int z) { return "tile (" + std::to_string(x) + ", " + std::to_string(z) + ")"; }

} // namespace

/// One worker's buffers, kept from tile to tile.
struct NavTileBuilder::Scratch {
    rcContext context{false};
    std::vector<float> fieldVertices;
    std::vector<int> fieldTriangles;
    std::vector<unsigned char> fieldAreas;
    std::vector<int> soupTriangles;
    std::vector<unsigned char> soupAreas;
    float bmin[3] = {}, bmax[3] = {};
};

NavTileBuilder::NavTileBuilder(const NavInput& input) : input_(input) {
    bounds_ = input.bounds();
    const NavSettings& s = input.settings;
    tileWorld_ = static_cast<float>(s.tileSize) * s.cellSize;
    if (!input.empty() && tileWorld_ > 0) {
        const Vector3 size = bounds_.size();
        tilesX_ = std::max(1, static_cast<int>(std::ceil(size.x / tileWorld_)));
        tilesZ_ = std::max(1, static_cast<int>(std::ceil(size.z / tileWorld_)));
    }
    borderCells_ = MakeConfig(s).borderSize;
    BinTriangles();
}

void NavTileBuilder::BinTriangles() {
    trianglesByTile_.assign(static_cast<std::size_t>(tilesX_) * tilesZ_, {});
    if (trianglesByTile_.empty()) return;
    const float border = static_cast<float>(borderCells_) * input_.settings.cellSize;
    const Vector3 origin = bounds_.min();
    const auto& v = input_.vertices;
    const auto& t = input_.triangles;
    for (std::size_t tri = 0; tri * 3 < t.size(); ++tri) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int corner = 0; corner < 3; ++corner) {
            const std::size_t at = static_cast<std::size_t>(t[tri * 3 + corner]) * 3;
            lo[0] = std::min(lo[0], v[at]), hi[0] = std::max(hi[0], v[at]);
            lo[1] = std::min(lo[1], v[at + 2]), hi[1] = std::max(hi[1], v[at + 2]);
        }
        const auto first = [&](float value, int count) {
            return std::clamp(static_cast<int>(std::floor(value / tileWorld_)), 0, count - 1);
        };
        const int x0 = first(lo[0] - border - origin.x, tilesX_), x1 = first(hi[0] + border - origin.x, tilesX_);
        const int z0 = first(lo[1] - border - origin.z, tilesZ_), z1 = first(hi[1] + border - origin.z, tilesZ_);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                trianglesByTile_[static_cast<std::size_t>(z) * tilesX_ + x].push_back(static_cast<int>(tri));
    }
}

NavMeshData NavTileBuilder::Build(int threads) {
    NavMeshData data;
    error_.clear();
    const int count = tilesX_ * tilesZ_;
    if (count == 0) {
        error_ = "no geometry";
        return data;
    }
    std::vector<NavTile> tiles(static_cast<std::size_t>(count));
    std::vector<std::string> errors(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    const auto work = [&] {
        Scratch scratch;
        for (int index = next++; index < count; index = next++)
            tiles[index] = BuildTile(index % tilesX_, index / tilesX_, scratch, errors[index]);
    };
    const int workers = std::clamp(threads, 1, count);
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(workers - 1));
    for (int i = 1; i < workers; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();

    const Vector3 origin = bounds_.min();
    data.origin[0] = origin.x, data.origin[1] = origin.y, data.origin[2] = origin.z;
    data.tileWidth = data.tileDepth = tileWorld_;
    for (int index = 0; index < count; ++index) {
        if (!errors[index].empty() && error_.empty()) error_ = errors[index];
        if (tiles[index].data.empty()) continue;
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tiles[index].data.data());
        data.maxPolysPerTile = std::max(data.maxPolysPerTile, header->polyCount);
        data.tiles.push_back(std::move(tiles[index]));
    }
    if (data.tiles.empty() && error_.empty()) error_ = "no walkable ground";
    return data;
}

void NavTileBuilder::GatherTriangles(int x, int z, Scratch& s) const {
    const float border = static_cast<float>(borderCells_) * input_.settings.cellSize;
    const Vector3 origin = bounds_.min();
    s.bmin[0] = origin.x + static_cast<float>(x) * tileWorld_ - border;
    s.bmin[1] = origin.y - 1.0f;
    s.bmin[2] = origin.z + static_cast<float>(z) * tileWorld_ - border;
    s.bmax[0] = origin.x + static_cast<float>(x + 1) * tileWorld_ + border;
    s.bmax[1] = bounds_.max().y + input_.settings.agentHeight + 1.0f;
    s.bmax[2] = origin.z + static_cast<float>(z + 1) * tileWorld_ + border;

    s.fieldVertices.clear(), s.fieldTriangles.clear(), s.fieldAreas.clear();
    for (const NavHeightfield& field : input_.heightfields) {
        const auto sampleRange = [&](float lo, float hi, float start, float step, int& first, int& last) {
            first = std::clamp(static_cast<int>(std::floor((lo - start) / step)), 0, field.resolution - 1);
            last = std::clamp(static_cast<int>(std::ceil((hi - start) / step)), 0, field.resolution - 1);
            return last > first;
        };
        int x0, x1, z0, z1;
        if (!sampleRange(s.bmin[0], s.bmax[0], field.origin.x, field.spacing.x, x0, x1) ||
            !sampleRange(s.bmin[2], s.bmax[2], field.origin.z, field.spacing.y, z0, z1))
            continue;
        const int base = static_cast<int>(s.fieldVertices.size() / 3);
        const int columns = x1 - x0 + 1;
        for (int iz = z0; iz <= z1; ++iz)
            for (int ix = x0; ix <= x1; ++ix) {
                const float x = field.origin.x + static_cast<float>(ix) * field.spacing.x;
                const float z = field.origin.z + static_cast<float>(iz) * field.spacing.y;
                s.fieldVertices.insert(s.fieldVertices.end(), {x, field.HeightAt(ix, iz), z});
            }
        const auto corner = [&](int index) {
            const std::size_t at = static_cast<std::size_t>(index) * 3;
            return Vector3(s.fieldVertices[at], s.fieldVertices[at + 1], s.fieldVertices[at + 2]);
        };
        const auto addTriangle = [&](int a, int b, int c) {
            s.fieldTriangles.insert(s.fieldTriangles.end(), {a, b, c});
            s.fieldAreas.push_back(input_.Walkable(corner(a), corner(b), corner(c)) ? NavInput::walkable
                                                                                    : NavInput::blocked);
        };
        // Each quad is split along the diagonal from (x+1, z) to (x, z+1), as the physics height field is.
        for (int iz = 0; iz < z1 - z0; ++iz)
            for (int ix = 0; ix < x1 - x0; ++ix) {
                const int v00 = base + iz * columns + ix, v10 = v00 + 1;
                const int v01 = v00 + columns, v11 = v01 + 1;
                addTriangle(v00, v01, v10);
                addTriangle(v10, v01, v11);
            }
    }

    s.soupTriangles.clear(), s.soupAreas.clear();
    for (int tri : trianglesByTile_[static_cast<std::size_t>(z) * tilesX_ + x]) {
        const std::size_t at = static_cast<std::size_t>(tri) * 3;
        s.soupTriangles.insert(s.soupTriangles.end(),
                               {input_.triangles[at], input_.triangles[at + 1], input_.triangles[at + 2]});
        s.soupAreas.push_back(input_.areas[static_cast<std::size_t>(tri)]);
    }
}

NavTile NavTileBuilder::BuildTile(int x, int z, Scratch& s, std::string& error) const {
    NavTile tile;
    tile.x = x, tile.z = z;
    GatherTriangles(x, z, s);
    if (s.fieldTriangles.empty() && s.soupTriangles.empty()) return tile;

    rcConfig cfg = MakeConfig(input_.settings);
    rcVcopy(cfg.bmin, s.bmin);
    rcVcopy(cfg.bmax, s.bmax);
    rcContext* ctx = &s.context;

    // Voxelise the ground and the obstacles; spans that meet keep the higher one's area.
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = TileName(x, z) + ": out of memory";
        return tile;
    }
    const int fieldVertexCount = static_cast<int>(s.fieldVertices.size() / 3);
    if (!s.fieldTriangles.empty() &&
        !rcRasterizeTriangles(ctx, s.fieldVertices.data(), fieldVertexCount, s.fieldTriangles.data(),
                              s.fieldAreas.data(), static_cast<int>(s.fieldAreas.size()), *solid, cfg.walkableClimb))
        error = TileName(x, z) + ": could not voxelise the terrain";
    if (!s.soupTriangles.empty() &&
        !rcRasterizeTriangles(ctx, input_.vertices.data(), static_cast<int>(input_.vertices.size() / 3),
                              s.soupTriangles.data(), s.soupAreas.data(), static_cast<int>(s.soupAreas.size()),
                              *solid, cfg.walkableClimb))
        error = TileName(x, z) + ": could not voxelise the geometry";

    // Keep only what an agent can stand on: not under a low ceiling, not on a ledge.
    rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        error = TileName(x, z) + ": out of memory";
        return tile;
    }
    solid.reset();
    // Keep the agent's radius away from walls and obstacles.
    if (!rcErodeWalkableArea(ctx, cfg.walkableRadius, *compact)) return tile;
    // Layer regions suit tiles: fast, and no long slivers along the tile borders.
    if (!rcBuildLayerRegions(ctx, *compact, cfg.borderSize, cfg.minRegionArea)) {
        error = TileName(x, z) + ": could not partition the ground";
        return tile;
    }

    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = TileName(x, z) + ": could not trace the outlines";
        return tile;
    }
    if (contours->nconts == 0) return tile;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        error = TileName(x, z) + ": could not make the polygons";
        return tile;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                          *detail)) {
        error = TileName(x, z) + ": could not make the height detail";
        return tile;
    }
    compact.reset();
    contours.reset();
    if (polys->npolys == 0) return tile;
    if (polys->nverts >= 0xffff) {
        error = TileName(x, z) + ": too many vertices; use a smaller tileSize";
        return tile;
    }
    // A voxel column's top is one voxel above the ground it stands on: lower the surface by
    // that voxel, so agents walk on the ground and not above it.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= cfg.ch;
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        polys->areas[i] = 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = input_.settings.agentHeight;
    params.walkableRadius = input_.settings.agentRadius;
    params.walkableClimb = input_.settings.stepHeight;
    params.tileX = x;
    params.tileY = z;
    params.tileLayer = 0;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &bytes, &size)) {
        error = TileName(x, z) + ": could not pack the tile";
        return tile;
    }
    tile.data.assign(bytes, bytes + size);
    dtFree(bytes);
    return tile;
}

} // namespace Platform::detail
