// The combat chapter in the real window: the sniper duel's laser is drawn as a red line across the
// view once play starts, and not before; the guards' fire shows on the health bar.
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Window/WindowFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using namespace Platform;

class CombatWindowTest : public WindowTesting::WindowFixture {
protected:
    void OpenLevel(int level) {
        GeneratedContent::RegisterAll();
        SessionManager::SetInitialValues();
        SessionManager::isFirstLaunch = false;
        SessionManager::currentChapterNumber = 8;
        SessionManager::currentLevelNumber = level;
        SessionManager::currentSelectedGunIndex = 4;
        ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
        Frame();
        Frame();
    }
    void PressStart() {
        GameObject* start = Find("/ObjectiveScreen/Panel/StartButton");
        ASSERT_NE(start, nullptr);
        start->GetComponent<Platform::Button>()->Press();
    }
    /// Strongly red pixels of the next frame away from the screen's centre (where the crosshair's
    /// red dot may be).
    int RedPixelsOffCentre() {
        renderer->CaptureNextFrame();
        Frame();
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        if (!renderer->TakeCapture(pixels, width, height)) return -1;
        int red = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (std::abs(x - width / 2) < 30 && std::abs(y - height / 2) < 30) continue;
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                red += p[0] > 200 && p[1] < 70 && p[2] < 70;
            }
        return red;
    }
};

TEST_F(CombatWindowTest, TheSnipersLaserIsARedLineAcrossTheViewOncePlayStarts) {
    if (ranElsewhere) return;
    OpenLevel(4);
    const int before = RedPixelsOffCentre();
    PressStart();
    Run(4);
    const int during = RedPixelsOffCentre();
    EXPECT_GE(before, 0);
    EXPECT_GT(during, before + 300) << "the laser line";
}

TEST_F(CombatWindowTest, GuardsWhoHearThePlayerShootAndTheHealthBarFalls) {
    if (ranElsewhere) return;
    OpenLevel(2);
    PressStart();
    GameObject* player = Find("/qorvanFPSMain/Player");
    GameObject* fill = Find("/Hud/HealthBar/Filler");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(fill, nullptr);
    for (int i = 0; i < 40 * 60 && player->GetComponent<PlayerController>()->hitPoints >= 100; ++i) Frame();
    EXPECT_LT(player->GetComponent<PlayerController>()->hitPoints, 100);
    EXPECT_LT(fill->GetComponent<Image>()->fillAmount, 1);
}

} // namespace
