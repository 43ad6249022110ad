#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

class LevelInfo;
class LevelScript;

/// One chapter (game mode) and its levels in order. In the gameplay scene levelArray holds the
/// level roots (each with a LevelScript); in the menu scene it holds the level cards (each with a
/// LevelInfo, its second child being the lock overlay).
class ChapterScript final : public Platform::Component {
public:
    /// Free hunting: no kill target, endless animals, random weather, no alarm on shots, no bullet time.
    bool isFreeMode = false;
    /// The chapter uses the player indicators.
    bool isPlayerIndicator = false;
    /// The chapter's name; the first part of the gameplay analytics event names.
    std::string ModeName;
    /// Menu: the container of the chapter's level cards.
    Platform::Ref<Platform::GameObject> chapterObject;
    /// Indexed by 0-based level number.
    std::vector<Platform::Ref<Platform::GameObject>> levelArray;

    /// The LevelScript of level levelNumber, or nullptr when the chapter has no such level.
    LevelScript* LevelScriptAt(int levelNumber) const;
    /// The LevelInfo of card levelNumber, or nullptr when the chapter has no such card.
    LevelInfo* LevelInfoAt(int levelNumber) const;

    void Bind(Platform::Binder& binder) override;

private:
    Platform::GameObject* LevelObjectAt(int levelNumber) const;
};
