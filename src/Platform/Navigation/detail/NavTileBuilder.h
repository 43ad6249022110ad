#pragma once
// Builds a tiled navigation mesh from a NavInput: the world is cut into square tiles that are
// voxelised and turned into polygons independently, on several worker threads.
#include <string>
#include <vector>

#include "Platform/Navigation/detail/NavInput.h"
#include "Platform/Navigation/detail/NavMeshData.h"

namespace Platform::detail {

class NavTileBuilder {
public:
    explicit NavTileBuilder(const NavInput& input);

    /// Builds every tile that holds walkable ground, on up to `threads` threads (1 = this thread
    /// only). The result does not depend on the thread count.
    NavMeshData Build(int threads);
    /// Why the last build made nothing or skipped tiles; empty when all went well.
    const std::string& error() const { return error_; }
    int tilesX() const { return tilesX_; }
    int tilesZ() const { return tilesZ_; }

private:
    struct Scratch;
    void BinTriangles();
    NavTile BuildTile(int x, int z, Scratch& scratch, std::string& error) const;
    void GatherTriangles(int x, int z, Scratch& scratch) const;

    const NavInput& input_;
    Bounds bounds_;
    float tileWorld_ = 0;  // metres along one side of a tile
    int tilesX_ = 0, tilesZ_ = 0;
    int borderCells_ = 0;
    std::vector<std::vector<int>> trianglesByTile_;  // soup triangle indices overlapping each tile
    std::string error_;
};

} // namespace Platform::detail
