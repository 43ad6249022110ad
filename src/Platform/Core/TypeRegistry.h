#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Platform/Core/Binder.h"

namespace Platform {

class Component;

/// What the engine knows of a component class: its name in scene data, how to make one,
/// and which per-frame calls it overrides (so that only those are listed for the frame).
struct ComponentType {
    enum Calls : std::uint8_t { None = 0, Update = 1, LateUpdate = 2, FixedUpdate = 4 };
    std::string name;
    const std::type_info* type = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // nullptr for abstract classes
    bool (*accepts)(Object&) = nullptr;                 // true for this class and its subclasses
    std::uint8_t calls = None;
};

/// Component classes by name, and named groups of static fields (such as the session state).
class TypeRegistry {
public:
    template <class T>
    static const ComponentType& TypeOf();

    /// Registers T under name for scene data and scripts (see SNIPER_COMPONENT).
    template <class T>
    static bool Register(std::string_view name);

    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();

    /// A group of static fields, visited like a component's fields.
    using StaticBinding = void (*)(FieldVisitor&);
    static bool RegisterStatic(std::string_view name, StaticBinding binding);
    static StaticBinding FindStatic(std::string_view name);

private:
    static void Add(ComponentType& type, std::string_view name);
    static std::string Demangle(const char* mangled);
};

template <class T>
const ComponentType& TypeRegistry::TypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static ComponentType type = [] {
        ComponentType t;
        t.name = Demangle(typeid(T).name());
        t.type = &typeid(T);
        t.accepts = [](Object& object) { return dynamic_cast<T*>(&object) != nullptr; };
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) t.calls |= ComponentType::Update;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            t.calls |= ComponentType::LateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            t.calls |= ComponentType::FixedUpdate;
        return t;
    }();
    return type;
}

template <class T>
bool TypeRegistry::Register(std::string_view name) {
    Add(const_cast<ComponentType&>(TypeOf<T>()), name);
    return true;
}

namespace detail {
template <class T>
std::string_view TypeNameOf() {
    if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
    else if constexpr (std::is_same_v<T, Object>) return "Object";
    else return TypeRegistry::TypeOf<T>().name;
}
} // namespace detail

} // namespace Platform

#define SNIPER_CONCAT_INNER(a, b) a##b
#define SNIPER_CONCAT(a, b) SNIPER_CONCAT_INNER(a, b)
/// Registers a component class under its name, in its .cpp file: SNIPER_COMPONENT(AnimalBehaviour);
#define SNIPER_COMPONENT(Type) SNIPER_COMPONENT_NAMED(Type, #Type)
#define SNIPER_COMPONENT_NAMED(Type, Name) \
    [[maybe_unused]] static const bool SNIPER_CONCAT(sniperRegistered_, __LINE__) = ::Platform::TypeRegistry::Register<Type>(Name)
/// Registers a group of static fields under a name: SNIPER_STATIC_FIELDS(SessionManager, &SessionManager::BindStatics);
#define SNIPER_STATIC_FIELDS(Name, Function) \
    [[maybe_unused]] static const bool SNIPER_CONCAT(sniperStatics_, __LINE__) = ::Platform::TypeRegistry::RegisterStatic(Name, Function)
