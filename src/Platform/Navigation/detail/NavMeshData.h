#pragma once
// A built navigation mesh as plain bytes: the tile grid and one blob per tile in the detour tile
// format. The builder makes it, the disk cache stores and reads it, the world loads it.
#include <cstdint>
#include <vector>

namespace Platform::detail {

struct NavTile {
    int x = 0, z = 0;
    std::vector<unsigned char> data;  ///< the detour tile data, untouched by any mesh
};

struct NavMeshData {
    float origin[3] = {0, 0, 0};
    float tileWidth = 0, tileDepth = 0;
    int maxPolysPerTile = 0;
    std::vector<NavTile> tiles;
    std::uint64_t hash = 0;  ///< of the input it was built from

    bool empty() const { return tiles.empty(); }
    int PolygonCount() const;
};

} // namespace Platform::detail
