// Placeholder until the scene data loader lands.
#include "Platform/SceneLoader.h"

#include "Platform/Scene.h"

namespace Platform {
namespace {
class MissingBuild final : public SceneBuild {
public:
    explicit MissingBuild(std::string error) : error_(std::move(error)) {}
    bool Step() override { return true; }
    float Progress() const override { return 1; }
    const std::string& Error() const override { return error_; }
    std::unique_ptr<Scene> Take() override { return nullptr; }
private:
    std::string error_;
};
}
std::unique_ptr<SceneBuild> SceneBuild::Begin(std::string_view name) {
    return std::make_unique<MissingBuild>("no scene loader for " + std::string(name));
}
std::unique_ptr<Scene> SceneLoader::LoadScene(std::string_view name, std::string& error) {
    error = "no scene loader for " + std::string(name);
    return nullptr;
}
GameObject* SceneLoader::LoadTemplate(std::string_view, std::string& error) { error = "no loader"; return nullptr; }
void SceneLoader::ClearTemplates() {}
}
