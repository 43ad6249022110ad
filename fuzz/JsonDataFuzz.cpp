// The JSON text helper that reads every data file (settings, economy, configuration, recipes).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Platform/Core/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    nlohmann::json json;
    std::string problem;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (Platform::JsonText::Parse(text, json, problem)) {
        json.dump();  // what the readers do with a parsed value: walk all of it
    } else if (problem.empty()) {
        __builtin_trap();  // a refused file must say where and why
    }
    return 0;
}
