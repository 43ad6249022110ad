// The scene and template reader: any bytes as a scene file and as a template file must either build
// or stop with one message, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzzing::SharedEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (auto kind : {Platform::SceneBuilder::FileKind::Scene, Platform::SceneBuilder::FileKind::Template}) {
        Platform::Scene scene("Fuzzed");
        Platform::SceneBuilder builder("scenes/Fuzzed.json", text, kind, scene);
        builder.BuildAll();
    }
    Fuzzing::ForgetLog();
    return 0;
}
