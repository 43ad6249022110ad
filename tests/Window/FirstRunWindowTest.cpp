// The first run in the real window: the intro clip plays over the consent question, so a click or
// a key skips the clip instead of answering, and the question shows once the clip is gone.
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/UI/InterfaceInput.h"
#include "Platform/UI/ScreenElement.h"
#include "Window/WindowFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

using namespace Platform;

class FirstRunWindowTest : public WindowTesting::WindowFixture {
protected:
    /// The path of the element a click on the consent's YES button would reach.
    static std::string ClickOnYesReaches() {
        GameObject* yes = Find("/ConsentScript/Dialog/Panel/Yes");
        if (!yes) return "<no YES button>";
        for (const auto& component : yes->components())
            if (const auto* element = dynamic_cast<const ScreenElement*>(component.get())) {
                GameObject* hit = InterfaceInput::Current().Raycast(element->ScreenRect().Center());
                return hit ? hit->Path() : "<nothing>";
            }
        return "<YES has no rectangle>";
    }
};

TEST_F(FirstRunWindowTest, TheConsentQuestionWaitsBehindTheIntroClipUntilItIsSkipped) {
    if (ranElsewhere) return;
    GeneratedContent::RegisterAll();
    SessionManager::SetInitialValues();
    SessionManager::isFirstLaunch = true;
    // The intro clip is made by the build beside the game.
    AssetPaths::Current().AddOverlay((std::filesystem::path(SNIPER_BINARY).parent_path() / "generated").string());
    ASSERT_TRUE(SceneManager::LoadScene("LoadingScene"));
    Run(0.8);
    ASSERT_TRUE(Find("/IntroVideo")->activeInHierarchy()) << "the intro clip plays on the first run";
    EXPECT_EQ(ClickOnYesReaches().rfind("/IntroVideo", 0), 0u) << ClickOnYesReaches();

    Push(Key(SDL_KEYDOWN, SDLK_SPACE));
    Push(Key(SDL_KEYUP, SDLK_SPACE));
    Run(0.5);
    EXPECT_FALSE(Find("/IntroVideo")->activeInHierarchy()) << "a key skips the clip";
    EXPECT_EQ(ClickOnYesReaches().rfind("/ConsentScript/Dialog/Panel/Yes", 0), 0u) << ClickOnYesReaches();
}

} // namespace
