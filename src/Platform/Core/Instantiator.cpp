#include "Platform/Core/Instantiator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"

namespace Platform {
namespace {

/// Ids of the originals and of their copies. A flat list sorted once is much cheaper to fill than a
/// hash map for the few hundred entries of a copy.
class IdMap {
public:
    void Add(ObjectId original, ObjectId copy) { pairs_.push_back({original, copy}); }
    /// Call once every object is copied, before Remap.
    void Seal() {
        std::sort(pairs_.begin(), pairs_.end(), [](const auto& a, const auto& b) { return Less(a.first, b.first); });
    }
    /// The copy of what the id named, or the id itself when it points outside the original.
    ObjectId Remap(ObjectId id) const {
        const auto it = std::lower_bound(pairs_.begin(), pairs_.end(), id,
                                         [](const auto& pair, ObjectId key) { return Less(pair.first, key); });
        return it != pairs_.end() && it->first == id ? it->second : id;
    }

private:
    static bool Less(ObjectId a, ObjectId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
    std::vector<std::pair<ObjectId, ObjectId>> pairs_;
};

/// One bound value of the original, in the order Bind visits it.
struct Slot {
    enum class Kind { Bool, Int, Float, Double, String, Vec2, Vec3, Vec4, Quat, Color, Enum, Ref, List, Event };
    Kind kind;
    const void* value = nullptr;  // points into the original
    int enumValue = 0;
    ObjectId ref;
    std::size_t listSize = 0;
};

class Flattener final : public FieldVisitor {
public:
    std::vector<Slot> slots;
    void Field(std::string_view, bool& v) override { Put(Slot::Kind::Bool, &v); }
    void Field(std::string_view, int& v) override { Put(Slot::Kind::Int, &v); }
    void Field(std::string_view, float& v) override { Put(Slot::Kind::Float, &v); }
    void Field(std::string_view, double& v) override { Put(Slot::Kind::Double, &v); }
    void Field(std::string_view, std::string& v) override { Put(Slot::Kind::String, &v); }
    void Field(std::string_view, Vector2& v) override { Put(Slot::Kind::Vec2, &v); }
    void Field(std::string_view, Vector3& v) override { Put(Slot::Kind::Vec3, &v); }
    void Field(std::string_view, Vector4& v) override { Put(Slot::Kind::Vec4, &v); }
    void Field(std::string_view, Quaternion& v) override { Put(Slot::Kind::Quat, &v); }
    void Field(std::string_view, Color& v) override { Put(Slot::Kind::Color, &v); }
    void Enum(std::string_view, EnumAccess& e) override { slots.push_back({Slot::Kind::Enum, nullptr, e.Get()}); }
    void Reference(std::string_view, RefAccess& r) override {
        Slot slot{Slot::Kind::Ref};
        slot.ref = r.Id();
        slots.push_back(slot);
    }
    void List(std::string_view, ListAccess& list) override {
        Slot slot{Slot::Kind::List};
        slot.listSize = list.Size();
        slots.push_back(slot);
        for (std::size_t i = 0; i < slot.listSize; ++i) list.VisitElement(i, *this);
    }
    void Record(std::string_view, RecordAccess& record) override { record.Bind(*this); }
    void Event(std::string_view, SceneEvent& e) override { Put(Slot::Kind::Event, &e); }

private:
    void Put(Slot::Kind kind, const void* value) { slots.push_back({kind, value}); }
};

class Assigner final : public FieldVisitor {
public:
    Assigner(const std::vector<Slot>& slots, const IdMap& map) : slots_(slots), map_(map) {}
    void Field(std::string_view, bool& v) override { Copy(Slot::Kind::Bool, v); }
    void Field(std::string_view, int& v) override { Copy(Slot::Kind::Int, v); }
    void Field(std::string_view, float& v) override { Copy(Slot::Kind::Float, v); }
    void Field(std::string_view, double& v) override { Copy(Slot::Kind::Double, v); }
    void Field(std::string_view, std::string& v) override { Copy(Slot::Kind::String, v); }
    void Field(std::string_view, Vector2& v) override { Copy(Slot::Kind::Vec2, v); }
    void Field(std::string_view, Vector3& v) override { Copy(Slot::Kind::Vec3, v); }
    void Field(std::string_view, Vector4& v) override { Copy(Slot::Kind::Vec4, v); }
    void Field(std::string_view, Quaternion& v) override { Copy(Slot::Kind::Quat, v); }
    void Field(std::string_view, Color& v) override { Copy(Slot::Kind::Color, v); }
    void Enum(std::string_view, EnumAccess& e) override {
        if (const Slot* slot = Next(Slot::Kind::Enum)) e.Set(slot->enumValue);
    }
    void Reference(std::string_view, RefAccess& r) override {
        if (const Slot* slot = Next(Slot::Kind::Ref)) r.Id() = Remap(slot->ref);
    }
    void List(std::string_view, ListAccess& list) override {
        const Slot* slot = Next(Slot::Kind::List);
        if (!slot) return;
        if (!list.Resize(slot->listSize)) { broken_ = true; return; }
        for (std::size_t i = 0; i < slot->listSize && !broken_; ++i) list.VisitElement(i, *this);
    }
    void Record(std::string_view, RecordAccess& record) override { record.Bind(*this); }
    void Event(std::string_view, SceneEvent& e) override {
        const Slot* slot = Next(Slot::Kind::Event);
        if (!slot) return;
        e = *static_cast<const SceneEvent*>(slot->value);
        for (auto& call : e.calls) {
            call.target = Remap(call.target);
            for (Value& arg : call.args)
                if (auto* id = std::get_if<ObjectId>(&arg)) *id = Remap(*id);
        }
    }
    bool broken() const { return broken_; }

private:
    const Slot* Next(Slot::Kind kind) {
        if (broken_ || index_ >= slots_.size() || slots_[index_].kind != kind) {
            broken_ = true;  // the two walks differ: Bind depends on state it should not
            return nullptr;
        }
        return &slots_[index_++];
    }
    template <class T>
    void Copy(Slot::Kind kind, T& target) {
        if (const Slot* slot = Next(kind)) target = *static_cast<const T*>(slot->value);
    }
    ObjectId Remap(ObjectId id) const { return map_.Remap(id); }

    const std::vector<Slot>& slots_;
    const IdMap& map_;
    std::size_t index_ = 0;
    bool broken_ = false;
};

struct CopyPair {
    const Component* original;
    Component* copy;
};

} // namespace

class InstantiatorAccess;

GameObject* Instantiator::CopyInactive(const GameObject& original, Transform* parent, bool rename, Scene* into) {
    IdMap map;
    std::vector<CopyPair> pairs;
    Scene* scene = parent ? parent->gameObject().scene() : into ? into : SceneManager::ActiveScene();

    // Objects and components first, so that every reference inside can be remapped.
    struct Builder {
        IdMap& map;
        std::vector<CopyPair>& pairs;
        Scene* scene;
        GameObject* Copy(const GameObject& source, Transform* parent, bool attach) {
            auto owned = std::unique_ptr<GameObject>(new GameObject());
            GameObject* copy = owned.get();
            copy->name_ = source.name_;
            copy->tag_ = source.tag_;
            copy->layer_ = source.layer_;
            copy->activeSelf_ = source.activeSelf_;
            const Transform& from = source.transform();
            Transform& to = copy->transform();
            to.localPosition_ = from.localPosition_;
            to.localRotation_ = from.localRotation_;
            to.localScale_ = from.localScale_;
            map.Add(source.Id(), copy->Id());
            map.Add(from.Id(), to.Id());
            scene->Adopt(std::move(owned));
            if (attach) Attach(*copy, parent);
            copy->components_.reserve(source.components_.size());
            for (std::size_t i = 1; i < source.components_.size(); ++i) {
                const Component& component = *source.components_[i];
                if (!component.Type().create) {
                    Log::Write("Instantiate: " + source.Path() + " " + std::string(component.TypeName()) +
                               " can't be copied (abstract)");
                    continue;
                }
                std::unique_ptr<Component> made = component.Type().create();
                made->gameObject_ = copy;
                made->type_ = &component.Type();
                made->enabled_ = component.enabled_;
                map.Add(component.Id(), made->Id());
                pairs.push_back({&component, made.get()});
                copy->components_.push_back(std::move(made));
            }
            for (Transform* child : from.children()) Copy(child->gameObject(), &to, true);
            return copy;
        }
        void Attach(GameObject& copy, Transform* parent) {
            Transform& to = copy.transform();
            if (parent) {
                to.parent_ = parent;
                parent->children_.push_back(&to);
            } else {
                scene->AddRoot(copy);
            }
        }
    } builder{map, pairs, scene};

    // The root is attached last: the parent may lie inside the original, whose walk must not see the copy.
    GameObject* root = builder.Copy(original, parent, false);
    builder.Attach(*root, parent);
    if (rename) root->name_ += "(Clone)";

    map.Seal();

    Flattener flattener;  // one for all, so its list keeps its room
    for (const CopyPair& pair : pairs) {
        flattener.slots.clear();
        Binder source(flattener);
        const_cast<Component*>(pair.original)->Bind(source);
        Assigner assigner(flattener.slots, map);
        Binder target(assigner);
        pair.copy->Bind(target);
        if (assigner.broken())
            Log::Write("Instantiate: " + root->Path() + " " + std::string(pair.copy->TypeName()) +
                       " fields could not all be copied");
    }
    root->transform().MarkDirty();
    return root;
}

GameObject* Instantiator::Instantiate(const GameObject& original, Transform* parent) {
    GameObject* copy = CopyInactive(original, parent, true);
    Lifecycle::RefreshActivation(*copy);
    return copy;
}

GameObject* Instantiator::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                                      Transform* parent) {
    GameObject* copy = CopyInactive(original, parent, true);
    copy->transform().SetPositionAndRotation(position, rotation);
    Lifecycle::RefreshActivation(*copy);
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return Instantiator::Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Instantiator::Instantiate(original, position, rotation, parent);
}
void Destroy(Object* object, double delay) { Lifecycle::Destroy(object, delay); }

} // namespace Platform
