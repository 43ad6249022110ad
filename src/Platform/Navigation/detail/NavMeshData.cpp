#include "Platform/Navigation/detail/NavMeshData.h"

#include <DetourNavMesh.h>

#include <cstring>

namespace Platform::detail {

int NavMeshData::PolygonCount() const {
    int count = 0;
    for (const NavTile& tile : tiles) {
        if (tile.data.size() < sizeof(dtMeshHeader)) continue;
        dtMeshHeader header;
        std::memcpy(&header, tile.data.data(), sizeof(header));
        count += header.polyCount;
    }
    return count;
}

} // namespace Platform::detail
