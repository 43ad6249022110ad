#include "Gameplay/AlarmMarks.h"

#include <algorithm>
#include <string>

#include "Gameplay/Levels/LevelHost.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/ComfortSettings.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"
#include "Targets/AnimalTraits.h"
#include "Targets/CharacterBehaviour.h"
#include "Weapons/WeaponBehavior.h"

SNIPER_COMPONENT(AlarmMarks);

using Platform::GameObject;
using Platform::Vector3;

void AlarmMarks::Bind(Platform::Binder& binder) {
    binder("markTemplate", markTemplate)("heightOverHead", heightOverHead);
}

void AlarmMarks::Awake() {
    shot_ = Platform::ScopedConnection(WeaponBehavior::onFireOneShot,
                                       WeaponBehavior::onFireOneShot.Add([this] { shotFired_ = true; }));
}

bool AlarmMarks::Alarmed(const GameObject& object) {
    if (const std::optional<AnimalTraits> animal = AnimalTraits::Of(object)) return animal->isAlerted;
    const auto* person = object.GetComponent<CharacterBehaviour>();
    return person && person->isAlerted && !person->isDead;
}

Vector3 AlarmMarks::MarkPoint(const GameObject& object) const {
    const GameObject* head = nullptr;
    object.ForEachInHierarchy([&](GameObject& part) {
        if (part.CompareTag("Head")) head = &part;
        return head == nullptr;
    });
    return head ? head->transform().position() + Vector3{0, heightOverHead, 0}
                : object.transform().position() + Vector3{0, 2, 0};
}

void AlarmMarks::LateUpdate() {
    std::size_t shown = 0;
    const Sniper::LevelHost* hub = Sniper::LevelHost::Current();
    const LevelScript* level = hub ? hub->CurrentLevelScript() : nullptr;
    const Platform::Camera* camera = Platform::Camera::main();
    if (ComfortSettings::AlarmMarks() && shotFired_ && level && camera) {
        for (const GameObject* object : Candidates(*level)) {
            if (!object->activeInHierarchy() || !Alarmed(*object)) continue;
            const Vector3 seen = camera->WorldToScreenPoint(MarkPoint(*object));
            if (seen.z <= 0) continue;  // behind the view
            GameObject* mark = MarkAt(shown++);
            if (!mark) break;
            auto* rect = mark->GetComponent<Platform::RectTransform>();
            if (rect) rect->anchoredPosition = Platform::Vector2{seen.x, seen.y} / rect->PixelsPerUnit();
            if (auto* graphic = mark->GetComponent<Platform::Graphic>()) graphic->color = ComfortSettings::MarkerColour();
            if (!mark->activeSelf()) mark->SetActive(true);
        }
    }
    HideFrom(shown);
}

std::vector<const GameObject*> AlarmMarks::Candidates(const LevelScript& level) {
    std::vector<const GameObject*> found;
    for (const auto& listed : level._animals)
        if (const GameObject* object = listed.Get()) found.push_back(object);
    // People hear shots by their own means too (a partner's alarm, a hostage's): every one in the level.
    for (const CharacterBehaviour* person : level.gameObject().GetComponentsInChildren<CharacterBehaviour>())
        if (std::find(found.begin(), found.end(), &person->gameObject()) == found.end()) found.push_back(&person->gameObject());
    return found;
}

GameObject* AlarmMarks::MarkAt(std::size_t index) {
    while (marks_.size() <= index) {
        const GameObject* original = markTemplate.Get();
        if (!original) return nullptr;
        GameObject* copy = Platform::Instantiate(*original, original->transform().parent());
        copy->SetName("Mark" + std::to_string(marks_.size()));
        copy->SetActive(false);
        if (auto* rect = copy->GetComponent<Platform::RectTransform>()) rect->anchorMin = rect->anchorMax = {0, 0};
        marks_.push_back(copy);
    }
    return marks_[index].Get();
}

void AlarmMarks::HideFrom(std::size_t index) {
    for (std::size_t i = index; i < marks_.size(); ++i)
        if (GameObject* mark = marks_[i].Get(); mark && mark->activeSelf()) mark->SetActive(false);
}
