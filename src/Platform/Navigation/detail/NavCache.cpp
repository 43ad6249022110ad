#include "Platform/Navigation/detail/NavCache.h"

#include "Platform/Navigation/detail/NavDigest.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Platform::detail {
namespace {

namespace fs = std::filesystem;

constexpr char magic[8] = {'S', 'N', 'P', 'N', 'A', 'V', 'C', '1'};

/// Fixed-size part at the start of a file; the tiles follow, then the digest of everything before it.
struct FileHeader {
    char magic[8];
    std::uint64_t hash;
    float origin[3];
    float tileWidth, tileDepth;
    std::int32_t maxPolysPerTile;
    std::int32_t tileCount;
};
struct TileHeader {
    std::int32_t x, z;
    std::uint32_t size;
};

class Writer {
public:
    template <class T>
    void Put(const T& value) { Bytes(&value, sizeof(T)); }
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), bytes, bytes + size);
    }
    std::vector<unsigned char> buffer;
};

class Reader {
public:
    explicit Reader(const std::vector<unsigned char>& buffer, std::size_t end) : buffer_(buffer), end_(end) {}
    template <class T>
    bool Get(T& value) { return Bytes(&value, sizeof(T)); }
    bool Bytes(void* out, std::size_t size) {
        if (end_ - offset_ < size) return false;
        std::memcpy(out, buffer_.data() + offset_, size);
        offset_ += size;
        return true;
    }
    bool AtEnd() const { return offset_ == end_; }
private:
    const std::vector<unsigned char>& buffer_;
    std::size_t end_;
    std::size_t offset_ = 0;
};

std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool ReadWhole(const std::string& path, std::vector<unsigned char>& buffer) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    bool ok = !ec;
    if (ok) {
        buffer.resize(static_cast<std::size_t>(size));
        ok = std::fread(buffer.data(), 1, buffer.size(), file) == buffer.size();
    }
    std::fclose(file);
    return ok;
}

} // namespace

std::string NavCache::PathFor(std::uint64_t hash) const {
    return (fs::path(folder_) / (Hex(hash) + ".navmesh")).string();
}

bool NavCache::Load(std::uint64_t hash, NavMeshData& data, std::string& error) const {
    if (!enabled()) return false;
    const std::string path = PathFor(hash);
    std::vector<unsigned char> buffer;
    if (!ReadWhole(path, buffer)) return false;
    const auto damaged = [&] {
        error = path + ": damaged navigation cache file, building again";
        return false;
    };
    if (buffer.size() < sizeof(FileHeader) + sizeof(std::uint64_t)) return damaged();
    const std::size_t body = buffer.size() - sizeof(std::uint64_t);
    NavDigest digest;
    digest.Bytes(buffer.data(), body);
    std::uint64_t stored = 0;
    std::memcpy(&stored, buffer.data() + body, sizeof(stored));
    if (stored != digest.Finish()) return damaged();

    Reader reader(buffer, body);
    FileHeader header;
    reader.Get(header);
    if (std::memcmp(header.magic, magic, sizeof(magic)) != 0 || header.hash != hash || header.tileCount < 0)
        return damaged();
    NavMeshData loaded;
    std::copy(std::begin(header.origin), std::end(header.origin), loaded.origin);
    loaded.tileWidth = header.tileWidth;
    loaded.tileDepth = header.tileDepth;
    loaded.maxPolysPerTile = header.maxPolysPerTile;
    loaded.hash = hash;
    loaded.tiles.resize(static_cast<std::size_t>(header.tileCount));
    for (NavTile& tile : loaded.tiles) {
        TileHeader tileHeader;
        if (!reader.Get(tileHeader)) return damaged();
        tile.x = tileHeader.x;
        tile.z = tileHeader.z;
        tile.data.resize(tileHeader.size);
        if (!reader.Bytes(tile.data.data(), tile.data.size())) return damaged();
    }
    if (!reader.AtEnd()) return damaged();
    data = std::move(loaded);
    // Touch the file so that pruning drops the meshes not used for longest.
    std::error_code ec;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return true;
}

bool NavCache::Store(const NavMeshData& data, std::string& error) const {
    if (!enabled()) return false;
    Writer writer;
    FileHeader header;
    std::memset(&header, 0, sizeof(header));  // padding too, so equal meshes make equal files
    std::copy(std::begin(magic), std::end(magic), header.magic);
    header.hash = data.hash;
    std::copy(std::begin(data.origin), std::end(data.origin), header.origin);
    header.tileWidth = data.tileWidth;
    header.tileDepth = data.tileDepth;
    header.maxPolysPerTile = data.maxPolysPerTile;
    header.tileCount = static_cast<std::int32_t>(data.tiles.size());
    writer.Put(header);
    for (const NavTile& tile : data.tiles) {
        writer.Put(TileHeader{tile.x, tile.z, static_cast<std::uint32_t>(tile.data.size())});
        writer.Bytes(tile.data.data(), tile.data.size());
    }
    NavDigest digest;
    digest.Bytes(writer.buffer.data(), writer.buffer.size());
    writer.Put(digest.Finish());

    std::error_code ec;
    fs::create_directories(folder_, ec);
    const std::string path = PathFor(data.hash);
    // Written beside its final name and renamed, so a reader never sees half a file.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    bool ok = file && std::fwrite(writer.buffer.data(), 1, writer.buffer.size(), file) == writer.buffer.size();
    if (file) ok = std::fclose(file) == 0 && ok;
    if (ok) {
        fs::rename(temporary, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temporary, ec);
        error = path + ": cannot write the navigation cache file";
        return false;
    }
    Prune();
    return true;
}

void NavCache::Prune() const {
    std::error_code ec;
    std::vector<fs::directory_entry> files;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.path().extension() == ".navmesh") files.push_back(entry);
    if (files.size() <= static_cast<std::size_t>(maxFiles)) return;
    std::sort(files.begin(), files.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        std::error_code ignored;
        return a.last_write_time(ignored) > b.last_write_time(ignored);
    });
    for (std::size_t i = maxFiles; i < files.size(); ++i) fs::remove(files[i].path(), ec);
}

} // namespace Platform::detail
