#pragma once
// Where the benchmarks find the shipped assets.
#include <filesystem>
#include <string>

namespace BenchSupport {

/// ./assets when run from the project, else beside the build folder the program sits in
/// (build-rel/bench/platform_bench -> assets).
inline std::string ShippedAssetRoot() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::is_directory("assets", ignored)) return "assets";
    return (fs::read_symlink("/proc/self/exe", ignored).parent_path().parent_path().parent_path() / "assets").string();
}

} // namespace BenchSupport
