#include "Platform/FirstPerson/ObjectPool.h"

#include <algorithm>
#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

namespace Platform {

SNIPER_COMPONENT(ObjectPool);

void PoolEntry::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("objectTemplate", objectTemplate)("count", count, Range{0, 10000});
}

ObjectPool* ObjectPool::Current() { return current_.Get(); }

void ObjectPool::Bind(Binder& binder) {
    binder("pools", pools);
    binder.Operation("Return", this, &ObjectPool::Return);
}

void ObjectPool::Awake() {
    current_ = this;
    stocks_.assign(pools.size(), {});
    for (int index = 0; index < static_cast<int>(pools.size()); ++index) {
        if (!Valid(index)) continue;
        for (int i = 0; i < pools[static_cast<std::size_t>(index)].count; ++i)
            stocks_[static_cast<std::size_t>(index)].waiting.push_back(Make(index));
    }
}

void ObjectPool::OnDestroy() {
    if (current_ == this) current_.Reset();
}

GameObject* ObjectPool::Spawn(int index, const Vector3& position, const Quaternion& rotation) {
    if (!Valid(index)) {
        Log::Write("POOL: " + gameObject().Path() + ": no template for pool " + std::to_string(index));
        return nullptr;
    }
    if (stocks_.size() < pools.size()) stocks_.resize(pools.size());  // pools added after waking
    auto& waiting = stocks_[static_cast<std::size_t>(index)].waiting;
    GameObject* object = nullptr;
    while (!object && !waiting.empty()) {  // copies destroyed meanwhile are skipped
        object = waiting.back().Get();
        waiting.pop_back();
    }
    if (!object) object = Make(index);
    object->transform().SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    return object;
}

bool ObjectPool::Return(GameObject* object) {
    if (!object) return false;
    bool waiting = false;
    Stock* stock = StockOf(*object, waiting);
    if (!stock) return false;
    object->SetActive(false);
    object->transform().SetParent(&transform(), false);
    if (!waiting) stock->waiting.push_back(object);
    return true;
}

int ObjectPool::AvailableCount(int index) const {
    if (index < 0 || index >= static_cast<int>(stocks_.size())) return 0;
    const auto& waiting = stocks_[static_cast<std::size_t>(index)].waiting;
    return static_cast<int>(std::count_if(waiting.begin(), waiting.end(), [](const auto& ref) { return bool(ref); }));
}

int ObjectPool::MadeCount(int index) const {
    if (index < 0 || index >= static_cast<int>(stocks_.size())) return 0;
    return static_cast<int>(stocks_[static_cast<std::size_t>(index)].made.size());
}

bool ObjectPool::Valid(int index) const {
    return index >= 0 && index < static_cast<int>(pools.size()) &&
           pools[static_cast<std::size_t>(index)].objectTemplate;
}

GameObject* ObjectPool::Make(int index) {
    // Copied without the activation calls and kept inactive: a copy wakes when it is first taken.
    GameObject* copy = Instantiator::CopyInactive(*pools[static_cast<std::size_t>(index)].objectTemplate, &transform(),
                                                  true);
    copy->SetActive(false);
    stocks_[static_cast<std::size_t>(index)].made.push_back(copy);
    return copy;
}

ObjectPool::Stock* ObjectPool::StockOf(const GameObject& object, bool& waiting) {
    for (Stock& stock : stocks_) {
        if (std::find(stock.made.begin(), stock.made.end(), &object) == stock.made.end()) continue;
        waiting = std::find(stock.waiting.begin(), stock.waiting.end(), &object) != stock.waiting.end();
        return &stock;
    }
    return nullptr;
}

} // namespace Platform
