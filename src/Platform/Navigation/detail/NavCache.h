#pragma once
// Built navigation meshes kept on disk, one file per input hash, so that loading a level whose
// geometry and settings were seen before reads the mesh instead of building it.
#include <cstdint>
#include <string>

#include "Platform/Navigation/detail/NavMeshData.h"

namespace Platform::detail {

class NavCache {
public:
    /// Files go in folder (made on the first store); an empty folder turns the cache off.
    explicit NavCache(std::string folder) : folder_(std::move(folder)) {}

    bool enabled() const { return !folder_.empty(); }
    std::string PathFor(std::uint64_t hash) const;
    /// Reads the mesh stored for hash. False when there is none; a damaged file also sets error.
    bool Load(std::uint64_t hash, NavMeshData& data, std::string& error) const;
    /// Writes the mesh under its hash (whole or not at all), then drops the oldest files beyond
    /// maxFiles. False with error when the folder cannot be written.
    bool Store(const NavMeshData& data, std::string& error) const;

    static constexpr int maxFiles = 16;

private:
    void Prune() const;
    std::string folder_;
};

} // namespace Platform::detail
