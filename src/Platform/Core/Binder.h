#pragma once
// Field and operation binding: each component names its fields and operations once, in Bind(),
// and every tool that needs them (the scene loader, the instantiation copy, the script driver,
// scene-wired calls) walks them through a FieldVisitor.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/Core/FieldChecks.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Value.h"

namespace Platform {

class FieldVisitor;
class GameObject;
class Component;
class Transform;
class SceneEvent;

/// Names of an enumeration's values, for scene data and scripts. Specialise with SNIPER_ENUM_NAMES.
template <class E>
struct EnumNames;

/// Type-erased view of an enumeration field.
class EnumAccess {
public:
    virtual ~EnumAccess() = default;
    virtual int Get() const = 0;
    virtual void Set(int value) = 0;
    /// The enumeration's values in declaration order.
    virtual std::size_t Count() const = 0;
    virtual std::string_view NameAt(std::size_t index) const = 0;
    virtual int ValueAt(std::size_t index) const = 0;
    std::optional<int> ValueOf(std::string_view name) const;
    std::string NameOf(int value) const;
};

/// Type-erased view of a reference field (Ref<GameObject>, Ref<Transform>, Ref<SomeComponent>).
class RefAccess {
public:
    virtual ~RefAccess() = default;
    virtual ObjectId& Id() = 0;
    /// Name of the referenced type, for messages ("GameObject", "Transform", a component name).
    virtual std::string_view TargetType() const = 0;
    /// What a reference to this object means for this field: the object itself, its transform,
    /// or its component of the field's type; nullptr when the object has none.
    virtual Object* Adapt(GameObject& object) const = 0;
    /// Whether the field may hold this object (used when copying and remapping).
    virtual bool Accepts(Object& object) const = 0;
};

/// Type-erased view of a list or fixed array field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    /// Resizes the list; fixed arrays refuse sizes other than their own.
    virtual bool Resize(std::size_t size) = 0;
    virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

/// Type-erased view of a nested record (a struct with its own Bind).
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void Bind(FieldVisitor& visitor) = 0;
};

/// Resolves a text argument that names an object (a script selector) into that object.
using ObjectResolver = std::function<Object*(std::string_view text)>;

/// A bound operation: call it with values converted to its parameter types.
class OperationAccess {
public:
    virtual ~OperationAccess() = default;
    virtual std::size_t Arity() const = 0;
    /// Calls the operation. Returns an error text when an argument cannot be converted.
    virtual std::optional<std::string> Invoke(std::span<const Value> args, const ObjectResolver& resolve) const = 0;
};

/// The visitor of bound fields; a visitor overrides what it needs (the rest is ignored).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(std::string_view, bool&) {}
    virtual void Field(std::string_view, int&) {}
    virtual void Field(std::string_view, float&) {}
    virtual void Field(std::string_view, double&) {}
    virtual void Field(std::string_view, std::string&) {}
    virtual void Field(std::string_view, Vector2&) {}
    virtual void Field(std::string_view, Vector3&) {}
    virtual void Field(std::string_view, Vector4&) {}
    virtual void Field(std::string_view, Quaternion&) {}
    virtual void Field(std::string_view, Color&) {}
    /// Fields declared with a range or an asset kind; a visitor that does not check them reads
    /// them as plain fields.
    virtual void Field(std::string_view name, int& value, Range) { Field(name, value); }
    virtual void Field(std::string_view name, float& value, Range) { Field(name, value); }
    virtual void Field(std::string_view name, std::string& value, AssetKind) { Field(name, value); }
    virtual void Enum(std::string_view, EnumAccess&) {}
    virtual void Reference(std::string_view, RefAccess&) {}
    virtual void List(std::string_view, ListAccess&) {}
    virtual void Record(std::string_view, RecordAccess&) {}
    virtual void Event(std::string_view, SceneEvent&) {}
    virtual void Operation(std::string_view, const OperationAccess&) {}
    /// A visitor that has found what it looks for may stop the walk early.
    virtual bool Done() const { return false; }
};

template <class T> class Ref;

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct IsArray : std::false_type {};
template <class T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type { using Element = T; };
template <class T> concept RangedNumber = std::is_same_v<T, int> || std::is_same_v<T, float>;
template <class T> concept HasBind = requires(T& t, FieldVisitor& v) { t.Bind(v); };
template <class T> concept HasEnumNames = requires { EnumNames<T>::values; };
template <class T> concept DirectField =
    std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;

Object* AdaptToGameObject(GameObject& object);
Object* AdaptToTransform(GameObject& object);
Object* AdaptToComponent(GameObject& object, bool (*accepts)(Object&));

template <class T>
bool AcceptsAs(Object& object) { return dynamic_cast<T*>(&object) != nullptr; }

template <class T>
std::string_view TypeNameOf();
} // namespace detail

/// Visits one bound value of any supported type with the visitor.
template <class T>
void VisitValue(FieldVisitor& visitor, std::string_view name, T& value);

template <class E>
class EnumAccessOf final : public EnumAccess {
public:
    explicit EnumAccessOf(E& value) : value_(value) {}
    int Get() const override { return static_cast<int>(value_); }
    void Set(int v) override { value_ = static_cast<E>(v); }
    std::size_t Count() const override { return std::size(EnumNames<E>::values); }
    std::string_view NameAt(std::size_t i) const override { return EnumNames<E>::values[i].first; }
    int ValueAt(std::size_t i) const override { return static_cast<int>(EnumNames<E>::values[i].second); }
private:
    E& value_;
};

template <class T>
class RefAccessOf final : public RefAccess {
public:
    explicit RefAccessOf(Ref<T>& ref) : ref_(ref) {}
    ObjectId& Id() override { return ref_.Id(); }
    std::string_view TargetType() const override { return detail::TypeNameOf<T>(); }
    Object* Adapt(GameObject& object) const override {
        if constexpr (std::is_same_v<T, GameObject>) return detail::AdaptToGameObject(object);
        else if constexpr (std::is_same_v<T, Transform>) return detail::AdaptToTransform(object);
        else if constexpr (std::is_same_v<T, Object>) return detail::AdaptToGameObject(object);
        else return detail::AdaptToComponent(object, &detail::AcceptsAs<T>);
    }
    bool Accepts(Object& object) const override { return detail::AcceptsAs<T>(object); }
private:
    Ref<T>& ref_;
};

template <class V>
class ListAccessOf final : public ListAccess {
public:
    /// With a range, each element (a number) is visited as a field of that range.
    explicit ListAccessOf(V& list, const Range* range = nullptr) : list_(list), range_(range) {}
    std::size_t Size() const override { return list_.size(); }
    bool Resize(std::size_t size) override {
        if constexpr (detail::IsVector<V>::value) { list_.resize(size); return true; }
        else return size == list_.size();
    }
    void VisitElement(std::size_t index, FieldVisitor& visitor) override {
        if constexpr (detail::RangedNumber<typename V::value_type>) {
            if (range_) return visitor.Field({}, list_[index], *range_);
        }
        VisitValue(visitor, {}, list_[index]);
    }
private:
    V& list_;
    const Range* range_;
};

template <class R>
class RecordAccessOf final : public RecordAccess {
public:
    explicit RecordAccessOf(R& record) : record_(record) {}
    void Bind(FieldVisitor& visitor) override { record_.Bind(visitor); }
private:
    R& record_;
};

template <class T>
void VisitValue(FieldVisitor& visitor, std::string_view name, T& value) {
    if constexpr (detail::DirectField<T>) {
        visitor.Field(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(detail::HasEnumNames<T>, "bind an enumeration after SNIPER_ENUM_NAMES for it");
        EnumAccessOf<T> access(value);
        visitor.Enum(name, access);
    } else if constexpr (detail::IsRef<T>::value) {
        RefAccessOf<typename detail::IsRef<T>::Target> access(value);
        visitor.Reference(name, access);
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
        ListAccessOf<T> access(value);
        visitor.List(name, access);
    } else if constexpr (std::is_same_v<T, SceneEvent>) {
        visitor.Event(name, value);
    } else {
        static_assert(detail::HasBind<T>, "a bound field must be a plain value, enum, Ref, list, SceneEvent or record");
        RecordAccessOf<T> access(value);
        visitor.Record(name, access);
    }
}

/// Visits a number field, or a list of numbers, declared with a range.
template <class T>
void VisitRanged(FieldVisitor& visitor, std::string_view name, T& value, const Range& range) {
    if constexpr (detail::RangedNumber<T>) {
        visitor.Field(name, value, range);
    } else {
        static_assert(detail::IsVector<T>::value || detail::IsArray<T>::value,
                      "a range is declared for an int or float field, or a list of them");
        static_assert(detail::RangedNumber<typename T::value_type>);
        ListAccessOf<T> access(value, &range);
        visitor.List(name, access);
    }
}

// ---- operations ----

namespace detail {
std::optional<std::string> ConvertArg(const Value& v, bool& out);
std::optional<std::string> ConvertArg(const Value& v, int& out);
std::optional<std::string> ConvertArg(const Value& v, float& out);
std::optional<std::string> ConvertArg(const Value& v, double& out);
std::optional<std::string> ConvertArg(const Value& v, std::string& out);
std::optional<std::string> ConvertObjectArg(const Value& v, const ObjectResolver& resolve, Object*& out);
GameObject* AsGameObject(Object* object);

template <class P>
std::optional<std::string> ConvertParam(const Value& v, const ObjectResolver& resolve, std::decay_t<P>& out) {
    using D = std::decay_t<P>;
    if constexpr (std::is_pointer_v<D>) {
        using Target = std::remove_pointer_t<D>;
        Object* object = nullptr;
        if (auto error = ConvertObjectArg(v, resolve, object)) return error;
        if (!object) { out = nullptr; return std::nullopt; }
        if constexpr (std::is_same_v<Target, GameObject>) {
            out = AsGameObject(object);
        } else {
            out = dynamic_cast<Target*>(object);
            if (!out) {
                if (GameObject* owner = AsGameObject(object))
                    out = dynamic_cast<Target*>(AdaptToComponent(*owner, &AcceptsAs<Target>));
            }
        }
        if (!out) return std::string("the object has no ") + std::string(TypeNameOf<Target>());
        return std::nullopt;
    } else if constexpr (std::is_enum_v<D>) {
        int raw = 0;
        if (const auto* text = std::get_if<std::string>(&v)) {
            for (const auto& [n, value] : EnumNames<D>::values)
                if (n == *text) { out = value; return std::nullopt; }
        }
        if (auto error = ConvertArg(v, raw)) return error;
        out = static_cast<D>(raw);
        return std::nullopt;
    } else {
        return ConvertArg(v, out);
    }
}

template <class C, class R, class... A>
class MemberOperation final : public OperationAccess {
public:
    MemberOperation(C* self, R (C::*method)(A...)) : self_(self), method_(method) {}
    std::size_t Arity() const override { return sizeof...(A); }
    std::optional<std::string> Invoke(std::span<const Value> args, const ObjectResolver& resolve) const override {
        if (args.size() != sizeof...(A))
            return "takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
        return InvokeWith(args, resolve, std::index_sequence_for<A...>{});
    }
private:
    template <std::size_t... I>
    std::optional<std::string> InvokeWith([[maybe_unused]] std::span<const Value> args,
                                          [[maybe_unused]] const ObjectResolver& resolve,
                                          std::index_sequence<I...>) const {
        std::tuple<std::decay_t<A>...> converted;
        std::optional<std::string> error;
        ((error ? void() : void(error = ConvertParam<A>(args[I], resolve, std::get<I>(converted)))), ...);
        if (error) return error;
        (self_->*method_)(std::get<I>(converted)...);
        return std::nullopt;
    }
    C* self_;
    R (C::*method_)(A...);
};
} // namespace detail

/// What a component's Bind() receives: a fluent front over the visitor.
class Binder {
public:
    explicit Binder(FieldVisitor& visitor) : visitor_(visitor) {}

    template <class T>
    Binder& Field(std::string_view name, T& value) {
        if (!visitor_.Done()) VisitValue(visitor_, name, value);
        return *this;
    }
    template <class T>
    Binder& operator()(std::string_view name, T& value) { return Field(name, value); }

    /// A count or size: the loader refuses a value outside the range.
    template <class T>
    Binder& Field(std::string_view name, T& value, const Range& range) {
        if (!visitor_.Done()) VisitRanged(visitor_, name, value, range);
        return *this;
    }
    template <class T>
    Binder& operator()(std::string_view name, T& value, const Range& range) { return Field(name, value, range); }

    /// The name of an asset: the loader refuses one that is not a plain name, or that the
    /// engine's catalogue of that kind does not know (see AssetNames).
    Binder& Field(std::string_view name, std::string& value, AssetKind kind) {
        if (!visitor_.Done()) visitor_.Field(name, value, kind);
        return *this;
    }
    Binder& operator()(std::string_view name, std::string& value, AssetKind kind) { return Field(name, value, kind); }

    template <class C, class R, class... A>
    Binder& Operation(std::string_view name, C* self, R (C::*method)(A...)) {
        if (!visitor_.Done()) visitor_.Operation(name, detail::MemberOperation<C, R, A...>(self, method));
        return *this;
    }

    FieldVisitor& Visitor() { return visitor_; }

private:
    FieldVisitor& visitor_;
};

} // namespace Platform

/// Declares the names of an enumeration's values, at global scope:
/// SNIPER_ENUM_NAMES(AnimalTypeEnum, {"TARGET", AnimalTypeEnum::TARGET}, {"OTHER", AnimalTypeEnum::OTHER});
#define SNIPER_ENUM_NAMES(EnumType, ...)                                                              \
    template <>                                                                                       \
    struct Platform::EnumNames<EnumType> {                                                            \
        static constexpr std::pair<std::string_view, EnumType> values[] = {__VA_ARGS__};              \
    }
