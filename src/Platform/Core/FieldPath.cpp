#include "Platform/Core/FieldPath.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/Value.h"

namespace Platform {
namespace {

std::string Quoted(std::string_view name) { return "'" + std::string(name) + "'"; }

// ---- text forms of values ----

std::string Print(bool value) { return value ? "true" : "false"; }
std::string Print(int value) { return std::to_string(value); }
std::string Print(double value) { return FieldPath::FormatNumber(value); }
std::string Print(float value) { return FieldPath::FormatNumber(value); }
std::string Print(const std::string& value) { return value; }
std::string PrintParts(std::initializer_list<float> parts) {
    std::string text = "(";
    for (float part : parts) {
        if (text.size() > 1) text += ", ";
        text += FieldPath::FormatNumber(part);
    }
    return text + ")";
}
std::string Print(const Vector2& v) { return PrintParts({v.x, v.y}); }
std::string Print(const Vector3& v) { return PrintParts({v.x, v.y, v.z}); }
std::string Print(const Vector4& v) { return PrintParts({v.x, v.y, v.z, v.w}); }
std::string Print(const Quaternion& q) { return PrintParts({q.x, q.y, q.z, q.w}); }
std::string Print(const Color& c) { return PrintParts({c.r, c.g, c.b, c.a}); }

/// Numbers of a vector-like value: "1 2 3", "1,2,3" or "(1, 2, 3)".
std::optional<std::vector<float>> ParseParts(std::string_view text) {
    std::string cleaned(text);
    if (cleaned.size() >= 2 && cleaned.front() == '(' && cleaned.back() == ')') cleaned = cleaned.substr(1, cleaned.size() - 2);
    for (char& c : cleaned)
        if (c == ',') c = ' ';
    std::vector<float> parts;
    std::size_t at = 0;
    while (at < cleaned.size()) {
        while (at < cleaned.size() && (cleaned[at] == ' ' || cleaned[at] == '\t')) ++at;
        if (at == cleaned.size()) break;
        std::size_t end = at;
        while (end < cleaned.size() && cleaned[end] != ' ' && cleaned[end] != '\t') ++end;
        const auto number = FieldPath::ParseNumber(std::string_view(cleaned).substr(at, end - at));
        if (!number) return std::nullopt;
        parts.push_back(static_cast<float>(*number));
        at = end;
    }
    return parts;
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + i * 2;
        const auto result = std::from_chars(first, first + 2, value, 16);
        if (result.ec != std::errc() || result.ptr != first + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<std::string> Parse(std::string_view text, bool& out) {
    if (text == "true" || text == "1") out = true;
    else if (text == "false" || text == "0") out = false;
    else return "expected true or false, got " + Quoted(text);
    return std::nullopt;
}
std::optional<std::string> Parse(std::string_view text, double& out) {
    const auto number = FieldPath::ParseNumber(text);
    if (!number) return "expected a number, got " + Quoted(text);
    out = *number;
    return std::nullopt;
}
std::optional<std::string> Parse(std::string_view text, float& out) {
    double value = 0;
    if (auto error = Parse(text, value)) return error;
    out = static_cast<float>(value);
    return std::nullopt;
}
std::optional<std::string> Parse(std::string_view text, int& out) {
    double value = 0;
    if (Parse(text, value) || value != std::floor(value) || std::abs(value) > 2147483647.0)
        return "expected a whole number, got " + Quoted(text);
    out = static_cast<int>(value);
    return std::nullopt;
}
std::optional<std::string> Parse(std::string_view text, std::string& out) {
    out = text;
    return std::nullopt;
}
template <std::size_t N>
std::optional<std::string> ParseVector(std::string_view text, float* out) {
    const auto parts = ParseParts(text);
    if (!parts || parts->size() != N) return "expected " + std::to_string(N) + " numbers, got " + Quoted(text);
    for (std::size_t i = 0; i < N; ++i) out[i] = (*parts)[i];
    return std::nullopt;
}
std::optional<std::string> Parse(std::string_view text, Vector2& out) { return ParseVector<2>(text, &out.x); }
std::optional<std::string> Parse(std::string_view text, Vector3& out) { return ParseVector<3>(text, &out.x); }
std::optional<std::string> Parse(std::string_view text, Vector4& out) { return ParseVector<4>(text, &out.x); }
std::optional<std::string> Parse(std::string_view text, Quaternion& out) {
    const auto parts = ParseParts(text);
    if (parts && parts->size() == 3) {
        out = Quaternions::FromEuler({(*parts)[0], (*parts)[1], (*parts)[2]});
        return std::nullopt;
    }
    if (parts && parts->size() == 4) {
        out.x = (*parts)[0], out.y = (*parts)[1], out.z = (*parts)[2], out.w = (*parts)[3];
        return std::nullopt;
    }
    return "expected Euler angles (3 numbers) or x y z w, got " + Quoted(text);
}
std::optional<std::string> Parse(std::string_view text, Color& out) {
    if (auto hex = ParseHexColor(text)) {
        out = *hex;
        return std::nullopt;
    }
    const auto parts = ParseParts(text);
    if (!parts || (parts->size() != 3 && parts->size() != 4))
        return "expected a colour (r g b [a] from 0 to 1, or #RRGGBB), got " + Quoted(text);
    out = Color{(*parts)[0], (*parts)[1], (*parts)[2], parts->size() == 4 ? (*parts)[3] : 1.0f};
    return std::nullopt;
}

/// The named part of a vector, quaternion or colour, or nullptr.
template <class T>
float* PartOf(T& value, std::string_view part) {
    if constexpr (std::is_same_v<T, Color>) {
        if (part == "r") return &value.r;
        if (part == "g") return &value.g;
        if (part == "b") return &value.b;
        if (part == "a") return &value.a;
    } else if constexpr (std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> ||
                         std::is_same_v<T, Quaternion>) {
        constexpr int size = std::is_same_v<T, Vector2> ? 2 : std::is_same_v<T, Vector3> ? 3 : 4;
        const char* names[] = {"x", "y", "z", "w"};
        float* parts[] = {&value.x, &value.y, nullptr, nullptr};
        if constexpr (size >= 3) parts[2] = &value.z;
        if constexpr (size >= 4) parts[3] = &value.w;
        for (int i = 0; i < size; ++i)
            if (part == names[i]) return parts[i];
    }
    return nullptr;
}

/// One read or write along a parsed path.
class Walk {
public:
    struct Cursor {
        std::size_t segment = 0;  // the segment that named the value in hand
        std::size_t index = 0;    // how many of its indices are taken
    };

    Walk(std::vector<FieldPath::Segment> segments, const std::string_view* text, const ObjectResolver* resolve)
        : segments_(std::move(segments)), text_(text), resolve_(resolve) {}

    bool writing() const { return text_ != nullptr; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& value() const { return value_; }
    void Fail(std::string error) {
        if (error_.empty()) error_ = std::move(error);
    }

    void InObject(GameObject& object, std::size_t segment);
    void InComponent(Component& component, std::size_t segment);
    /// Finds the field named by segment among those that bind visits; owner names it in messages.
    void InFields(const std::function<void(FieldVisitor&)>& bind, std::size_t segment, const std::string& owner);

    template <class T> void OnValue(std::string_view name, T& value, Cursor at);
    void OnEnum(std::string_view name, EnumAccess& access, Cursor at);
    void OnReference(std::string_view name, RefAccess& access, Cursor at);
    void OnList(std::string_view name, ListAccess& access, Cursor at);
    void OnRecord(std::string_view name, RecordAccess& access, Cursor at);
    void OnEvent(std::string_view name, SceneEvent& event, Cursor at);

private:
    bool PendingIndex(Cursor at) const { return at.index < segments_[at.segment].indices.size(); }
    bool HasNext(Cursor at) const { return at.segment + 1 < segments_.size(); }
    const FieldPath::Segment& Next(Cursor at) const { return segments_[at.segment + 1]; }
    bool NotAList(std::string_view name, Cursor at) {
        if (!PendingIndex(at)) return false;
        Fail(Quoted(name) + " is not a list: it has no [" + std::to_string(segments_[at.segment].indices[at.index]) + "]");
        return true;
    }
    template <class T> void Leaf(std::string_view name, T& value);
    /// A computed field (not bound): read through get, written through set (nullptr: read only).
    template <class T, class Get, class Set>
    void Property(std::string_view name, Get get, Set set, Cursor at);
    bool ObjectProperty(GameObject& object, std::size_t segment);
    bool TransformProperty(Transform& transform, std::size_t segment);

    std::vector<FieldPath::Segment> segments_;
    const std::string_view* text_;
    const ObjectResolver* resolve_;
    std::string value_;
    std::string error_;
};

/// The visitor of one step: takes the field of the wanted name (or, for a list element, the one
/// value visited) and hands it to the walk.
class Step final : public FieldVisitor {
public:
    Step(Walk& walk, std::optional<std::string_view> wanted, Walk::Cursor at) : walk_(walk), wanted_(wanted), at_(at) {}
    bool found() const { return found_; }
    bool Done() const override { return found_; }

    void Field(std::string_view n, bool& v) override { Take(n, v); }
    void Field(std::string_view n, int& v) override { Take(n, v); }
    void Field(std::string_view n, float& v) override { Take(n, v); }
    void Field(std::string_view n, double& v) override { Take(n, v); }
    void Field(std::string_view n, std::string& v) override { Take(n, v); }
    void Field(std::string_view n, Vector2& v) override { Take(n, v); }
    void Field(std::string_view n, Vector3& v) override { Take(n, v); }
    void Field(std::string_view n, Vector4& v) override { Take(n, v); }
    void Field(std::string_view n, Quaternion& v) override { Take(n, v); }
    void Field(std::string_view n, Color& v) override { Take(n, v); }
    void Enum(std::string_view n, EnumAccess& a) override {
        if (Match(n)) walk_.OnEnum(Name(n), a, at_);
    }
    void Reference(std::string_view n, RefAccess& a) override {
        if (Match(n)) walk_.OnReference(Name(n), a, at_);
    }
    void List(std::string_view n, ListAccess& a) override {
        if (Match(n)) walk_.OnList(Name(n), a, at_);
    }
    void Record(std::string_view n, RecordAccess& a) override {
        if (Match(n)) walk_.OnRecord(Name(n), a, at_);
    }
    void Event(std::string_view n, SceneEvent& e) override {
        if (Match(n)) walk_.OnEvent(Name(n), e, at_);
    }
    void Operation(std::string_view n, const OperationAccess&) override {
        if (wanted_ && Match(n)) walk_.Fail(Quoted(n) + " is an operation, not a field: use call");
    }

private:
    bool Match(std::string_view name) {
        if (found_ || (wanted_ && name != *wanted_)) return false;
        found_ = true;
        return true;
    }
    std::string_view Name(std::string_view name) const { return wanted_ ? name : std::string_view("element"); }
    template <class T>
    void Take(std::string_view name, T& value) {
        if (Match(name)) walk_.OnValue(Name(name), value, at_);
    }

    Walk& walk_;
    std::optional<std::string_view> wanted_;
    Walk::Cursor at_;
    bool found_ = false;
};

template <class T>
void Walk::Leaf(std::string_view name, T& value) {
    if (!writing()) {
        value_ = Print(value);
        return;
    }
    if (auto error = Parse(*text_, value)) Fail(Quoted(name) + ": " + *error);
}

template <class T>
void Walk::OnValue(std::string_view name, T& value, Cursor at) {
    if (NotAList(name, at)) return;
    if (!HasNext(at)) return Leaf(name, value);
    const FieldPath::Segment& next = Next(at);
    float* part = PartOf(value, next.name);
    if (!part || at.segment + 2 < segments_.size() || !next.indices.empty()) {
        Fail(Quoted(name) + " has no part " + Quoted(next.name));
        return;
    }
    Leaf(next.name, *part);
}

void Walk::OnEnum(std::string_view name, EnumAccess& access, Cursor at) {
    if (NotAList(name, at)) return;
    if (HasNext(at)) return Fail(Quoted(name) + " is an enumeration: it has no " + Quoted(Next(at).name));
    if (!writing()) {
        value_ = access.NameOf(access.Get());
        return;
    }
    if (auto value = access.ValueOf(*text_)) return access.Set(*value);
    int number = 0;
    if (!Parse(*text_, number)) return access.Set(number);
    std::string names;
    for (std::size_t i = 0; i < access.Count(); ++i) names += (i ? ", " : "") + std::string(access.NameAt(i));
    Fail(Quoted(name) + ": no value " + Quoted(*text_) + " (it takes " + names + ")");
}

void Walk::OnReference(std::string_view name, RefAccess& access, Cursor at) {
    if (NotAList(name, at)) return;
    Object* target = Object::Resolve(access.Id());
    if (HasNext(at)) {
        if (!target) return Fail(Quoted(name) + " is <none>");
        if (auto* object = dynamic_cast<GameObject*>(target)) return InObject(*object, at.segment + 1);
        if (auto* component = dynamic_cast<Component*>(target)) return InComponent(*component, at.segment + 1);
        return Fail(Quoted(name) + " refers to something that has no fields");
    }
    if (!writing()) {
        value_ = ToText(Value(access.Id()));
        return;
    }
    const std::string_view text = *text_;
    if (text.empty() || text == "<none>" || text == "null") {
        access.Id() = {};
        return;
    }
    Object* found = *resolve_ ? (*resolve_)(text) : nullptr;
    if (!found) return Fail(Quoted(name) + ": no object " + Quoted(text));
    if (!access.Accepts(*found)) {
        GameObject* object = detail::AsGameObject(found);
        found = object ? access.Adapt(*object) : nullptr;
    }
    if (!found) return Fail(Quoted(name) + ": " + std::string(text) + " has no " + std::string(access.TargetType()));
    access.Id() = found->Id();
}

void Walk::OnList(std::string_view name, ListAccess& access, Cursor at) {
    if (PendingIndex(at)) {
        const std::size_t index = segments_[at.segment].indices[at.index];
        if (index >= access.Size())
            return Fail(Quoted(name) + " has no [" + std::to_string(index) + "]: its length is " +
                        std::to_string(access.Size()));
        Step element(*this, std::nullopt, {at.segment, at.index + 1});
        access.VisitElement(index, element);
        return;
    }
    if (HasNext(at)) return Fail(Quoted(name) + " is a list: take an element with [N] before " + Quoted(Next(at).name));
    if (!writing()) {
        value_ = std::to_string(access.Size());
        return;
    }
    int size = 0;
    if (Parse(*text_, size) || size < 0) return Fail(Quoted(name) + " is a list: set its length with a whole number");
    if (!access.Resize(static_cast<std::size_t>(size)))
        Fail(Quoted(name) + " is a fixed array of " + std::to_string(access.Size()) + " elements");
}

void Walk::OnRecord(std::string_view name, RecordAccess& access, Cursor at) {
    if (NotAList(name, at)) return;
    if (!HasNext(at)) return Fail(Quoted(name) + " is a record: name one of its fields");
    InFields([&](FieldVisitor& visitor) { access.Bind(visitor); }, at.segment + 1, Quoted(name));
}

void Walk::OnEvent(std::string_view name, SceneEvent& event, Cursor at) {
    if (NotAList(name, at)) return;
    if (HasNext(at) || writing()) return Fail(Quoted(name) + " is an event: only its number of calls can be read");
    value_ = std::to_string(event.calls.size());
}

template <class T, class Get, class Set>
void Walk::Property(std::string_view name, Get get, Set set, Cursor at) {
    T value = get();
    OnValue(name, value, at);
    if (!writing() || failed()) return;
    if constexpr (std::is_same_v<Set, std::nullptr_t>) Fail(Quoted(name) + " can only be read");
    else set(value);
}

bool Walk::ObjectProperty(GameObject& object, std::size_t segment) {
    const std::string& name = segments_[segment].name;
    const Cursor at{segment, 0};
    if (name == "name")
        Property<std::string>(name, [&] { return object.name(); }, [&](const std::string& v) { object.SetName(v); }, at);
    else if (name == "tag")
        Property<std::string>(name, [&] { return object.tag(); }, [&](const std::string& v) { object.SetTag(v); }, at);
    else if (name == "layer")
        Property<int>(name, [&] { return object.layer(); }, [&](int v) { object.SetLayer(v); }, at);
    else if (name == "activeSelf")
        Property<bool>(name, [&] { return object.activeSelf(); }, [&](bool v) { object.SetActive(v); }, at);
    else if (name == "activeInHierarchy")
        Property<bool>(name, [&] { return object.activeInHierarchy(); }, nullptr, at);
    else
        return false;
    return true;
}

bool Walk::TransformProperty(Transform& t, std::size_t segment) {
    const std::string& name = segments_[segment].name;
    const Cursor at{segment, 0};
    if (name == "position")
        Property<Vector3>(name, [&] { return t.position(); }, [&](const Vector3& v) { t.SetPosition(v); }, at);
    else if (name == "localPosition")
        Property<Vector3>(name, [&] { return t.localPosition(); }, [&](const Vector3& v) { t.SetLocalPosition(v); }, at);
    else if (name == "rotation")
        Property<Quaternion>(name, [&] { return t.rotation(); }, [&](const Quaternion& v) { t.SetRotation(v); }, at);
    else if (name == "localRotation")
        Property<Quaternion>(name, [&] { return t.localRotation(); },
                             [&](const Quaternion& v) { t.SetLocalRotation(v); }, at);
    else if (name == "eulerAngles")
        Property<Vector3>(name, [&] { return t.eulerAngles(); }, [&](const Vector3& v) { t.SetEulerAngles(v); }, at);
    else if (name == "localEulerAngles")
        Property<Vector3>(name, [&] { return t.localEulerAngles(); },
                          [&](const Vector3& v) { t.SetLocalEulerAngles(v); }, at);
    else if (name == "localScale")
        Property<Vector3>(name, [&] { return t.localScale(); }, [&](const Vector3& v) { t.SetLocalScale(v); }, at);
    else if (name == "lossyScale")
        Property<Vector3>(name, [&] { return t.lossyScale(); }, nullptr, at);
    else if (name == "forward")
        Property<Vector3>(name, [&] { return t.forward(); }, [&](const Vector3& v) { t.SetForward(v); }, at);
    else if (name == "right")
        Property<Vector3>(name, [&] { return t.right(); }, nullptr, at);
    else if (name == "up")
        Property<Vector3>(name, [&] { return t.up(); }, nullptr, at);
    else
        return false;
    return true;
}

void Walk::InObject(GameObject& object, std::size_t segment) {
    if (segment >= segments_.size()) {
        if (writing()) return Fail(object.Path() + " is an object: name one of its components");
        value_ = object.Path();
        return;
    }
    const FieldPath::Segment& step = segments_[segment];
    if (step.indices.size() > 1) return Fail("component " + step.name + ": one [N] at most");
    const ComponentType* type = TypeRegistry::Find(step.name);
    std::vector<Component*> found;
    for (const auto& component : object.components())
        if (type ? type->accepts(*component) : component->TypeName() == step.name) found.push_back(component.get());
    const std::size_t index = step.indices.empty() ? 0 : step.indices[0];
    if (index < found.size()) return InComponent(*found[index], segment + 1);
    if (step.indices.empty() && ObjectProperty(object, segment)) return;
    if (found.empty()) return Fail(object.Path() + " has no component " + step.name);
    Fail(object.Path() + " has " + std::to_string(found.size()) + " " + step.name + " component(s), no [" +
         std::to_string(index) + "]");
}

void Walk::InComponent(Component& component, std::size_t segment) {
    const std::string owner = std::string(component.TypeName()) + " of " + component.gameObject().Path();
    if (segment >= segments_.size()) {
        if (writing()) return Fail(owner + " is a component: name one of its fields");
        value_ = component.gameObject().Path();
        return;
    }
    const std::string& name = segments_[segment].name;
    const Cursor at{segment, 0};
    Step step(*this, name, at);
    Binder binder(step);
    component.Bind(binder);
    if (step.found() || failed()) return;
    if (auto* transform = dynamic_cast<Transform*>(&component); transform && TransformProperty(*transform, segment))
        return;
    if (name == "enabled") {
        Property<bool>(name, [&] { return component.enabled(); }, [&](bool v) { component.SetEnabled(v); }, at);
        return;
    }
    Fail(owner + " has no field " + Quoted(name));
}

void Walk::InFields(const std::function<void(FieldVisitor&)>& bind, std::size_t segment, const std::string& owner) {
    if (segment >= segments_.size()) return Fail(owner + ": name one of its fields");
    Step step(*this, segments_[segment].name, {segment, 0});
    bind(step);
    if (!step.found() && !failed()) Fail(owner + " has no field " + Quoted(segments_[segment].name));
}

FieldPath::Result Finish(const Walk& walk) {
    FieldPath::Result result;
    result.ok = !walk.failed();
    if (result.ok) result.value = walk.value();
    else result.error = walk.error();
    return result;
}

FieldPath::Result Failure(std::string error) {
    FieldPath::Result result;
    result.error = std::move(error);
    return result;
}

template <class Start>
FieldPath::Result ReadWith(std::string_view path, Start start) {
    std::string error;
    auto segments = FieldPath::Parse(path, error);
    if (!segments) return Failure(error);
    Walk walk(std::move(*segments), nullptr, nullptr);
    start(walk);
    return Finish(walk);
}

template <class Start>
std::optional<std::string> WriteWith(std::string_view path, std::string_view text, const ObjectResolver& resolve,
                                     Start start) {
    std::string error;
    auto segments = FieldPath::Parse(path, error);
    if (!segments) return error;
    Walk walk(std::move(*segments), &text, &resolve);
    start(walk);
    if (walk.failed()) return walk.error();
    return std::nullopt;
}

} // namespace

std::optional<std::vector<FieldPath::Segment>> FieldPath::Parse(std::string_view path, std::string& error) {
    std::vector<Segment> segments;
    std::size_t at = 0;
    const auto fail = [&](const std::string& why) {
        error = "bad field path " + Quoted(path) + ": " + why;
        return std::nullopt;
    };
    while (true) {
        Segment segment;
        const std::size_t start = at;
        while (at < path.size() && path[at] != '.' && path[at] != '[' && path[at] != ']' && path[at] != ' ') ++at;
        segment.name = path.substr(start, at - start);
        if (segment.name.empty()) return fail("a name is missing at character " + std::to_string(at + 1));
        while (at < path.size() && path[at] == '[') {
            const std::size_t close = path.find(']', at);
            if (close == std::string_view::npos) return fail("a [ is not closed");
            std::size_t index = 0;
            const auto result = std::from_chars(path.data() + at + 1, path.data() + close, index);
            if (result.ec != std::errc() || result.ptr != path.data() + close || close == at + 1)
                return fail("[" + std::string(path.substr(at + 1, close - at - 1)) + "] is not an index (0, 1, 2...)");
            segment.indices.push_back(index);
            at = close + 1;
        }
        segments.push_back(std::move(segment));
        if (at == path.size()) return segments;
        if (path[at] != '.') return fail("unexpected " + Quoted(path.substr(at, 1)));
        ++at;
    }
}

FieldPath::Result FieldPath::Read(GameObject& object, std::string_view path) {
    return ReadWith(path, [&](Walk& walk) { walk.InObject(object, 0); });
}

FieldPath::Result FieldPath::Read(Component& component, std::string_view path) {
    return ReadWith(path, [&](Walk& walk) { walk.InComponent(component, 0); });
}

FieldPath::Result FieldPath::ReadStatic(TypeRegistry::StaticBinding fields, std::string_view path) {
    return ReadWith(path, [&](Walk& walk) { walk.InFields(fields, 0, "the group"); });
}

std::optional<std::string> FieldPath::Write(GameObject& object, std::string_view path, std::string_view text,
                                            const ObjectResolver& resolve) {
    return WriteWith(path, text, resolve, [&](Walk& walk) { walk.InObject(object, 0); });
}

std::optional<std::string> FieldPath::Write(Component& component, std::string_view path, std::string_view text,
                                            const ObjectResolver& resolve) {
    return WriteWith(path, text, resolve, [&](Walk& walk) { walk.InComponent(component, 0); });
}

std::optional<std::string> FieldPath::WriteStatic(TypeRegistry::StaticBinding fields, std::string_view path,
                                                  std::string_view text, const ObjectResolver& resolve) {
    return WriteWith(path, text, resolve, [&](Walk& walk) { walk.InFields(fields, 0, "the group"); });
}

std::string FieldPath::FormatNumber(double value) {
    if (value == 0) return "0";  // also -0
    char text[40];
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

std::optional<double> FieldPath::ParseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace Platform
