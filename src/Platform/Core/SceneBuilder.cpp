#include "Platform/Core/SceneBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdint>
#include <map>
#include <memory_resource>
#include <new>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "Platform/Core/AssetNames.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {
namespace {

/// Bump allocation for the nodes of one parsed file: a scene file has hundreds of thousands of small
/// nodes, and allocating and freeing them one by one took longer than building the scene. Frees are
/// ignored; the memory goes back when the arena does.
class JsonArena {
public:
    explicit JsonArena(std::size_t firstBlock = 64 * 1024) : memory_(firstBlock) {}
    /// Makes this arena the one that new nodes come from while it is in scope.
    class Use {
    public:
        explicit Use(JsonArena& arena) : previous_(current_) { current_ = &arena.memory_; }
        ~Use() { current_ = previous_; }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        std::pmr::memory_resource* previous_;
    };
    /// Every JSON value of the loader is made while an arena is in use (parsing, and messages that
    /// print a value); the plain heap is only a fallback, and what it gives is never handed back.
    static std::pmr::memory_resource& Current() { return current_ ? *current_ : *std::pmr::new_delete_resource(); }

private:
    std::pmr::monotonic_buffer_resource memory_;
    static inline thread_local std::pmr::memory_resource* current_ = nullptr;
};

/// The document's allocator: stateless, as the JSON library wants; memory goes back with the arena.
template <class T>
struct ArenaAllocator {
    using value_type = T;
    ArenaAllocator() = default;
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>&) {}
    T* allocate(std::size_t count) {
        return static_cast<T*>(JsonArena::Current().allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T*, std::size_t) {}
    template <class U>
    bool operator==(const ArenaAllocator<U>&) const { return true; }
};

using JsonText = std::basic_string<char, std::char_traits<char>, ArenaAllocator<char>>;
using Json = nlohmann::basic_json<std::map, std::vector, JsonText, bool, std::int64_t, std::uint64_t, double,
                                  ArenaAllocator>;

/// The content of a JSON text value.
std::string_view Text(const Json& json) { return json.get_ref<const JsonText&>(); }
/// What is wrong with a value, or nothing.
using Problem = std::optional<std::string>;
using Names = std::span<const std::string_view>;

// The keys an object, a placed template and an override take.
constexpr std::string_view objectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                           "rotation", "scale", "components", "children"};
constexpr std::string_view placedKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                           "scale", "components", "children", "template", "overrides"};
constexpr std::string_view overrideKeys[] = {"path",     "name",  "tag",        "layer",   "active",
                                             "position", "rotation", "scale", "components", "children"};
// The keys of a component entry that are not its fields. A component with a field called "type" is
// named under "component" instead, and "type" is then that field.
constexpr std::string_view componentKeys[] = {"type", "enabled"};
constexpr std::string_view namedComponentKeys[] = {"component", "enabled"};
constexpr std::string_view callKeys[] = {"target", "call", "args"};
constexpr std::string_view templatePrefix = "template:";
/// Deeper hierarchies are refused: much of the engine walks them recursively.
constexpr std::size_t maxDepth = 100;

// ---- describing values in messages ----

/// A value as a message shows it: as written when it is short and flat, else by its shape.
std::string Describe(const Json& value) {
    const bool flat = !value.is_structured() ||
                      (value.is_array() && value.size() <= 8 &&
                       std::none_of(value.begin(), value.end(), [](const Json& v) { return v.is_structured(); }));
    if (!flat) return value.is_array() ? "a list of " + std::to_string(value.size()) + " values" : "an object {...}";
    JsonArena scratch(1024);
    JsonArena::Use use(scratch);
    std::string text(value.dump());
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

std::string Got(std::string_view expected, const Json& value) {
    return "expected " + std::string(expected) + ", got " + Describe(value);
}

/// "a, b, c", each name once.
template <class List>
std::string Join(const List& names) {
    std::vector<std::string_view> seen;
    std::string text;
    for (std::string_view name : names) {
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
        seen.push_back(name);
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text.empty() ? "none" : text;
}

/// "prefabs/Deer.json" -> "Deer".
std::string Stem(std::string_view file) {
    if (const std::size_t slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
    return std::string(file.substr(0, file.find('.')));
}

bool Contains(Names names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const Json* Member(const Json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Index(std::string_view list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// ---- plain values ----

Problem ReadBool(const Json& json, bool& out) {
    if (!json.is_boolean()) return Got("true or false", json);
    out = json.get<bool>();
    return std::nullopt;
}

Problem ReadInt(const Json& json, int& out) {
    if (json.is_number()) {
        const double number = json.get<double>();
        if (number == std::trunc(number) && number >= INT_MIN && number <= INT_MAX) {
            out = static_cast<int>(number);
            return std::nullopt;
        }
    }
    return Got("an integer", json);
}

Problem ReadDouble(const Json& json, double& out) {
    if (!json.is_number()) return Got("a number", json);
    out = json.get<double>();
    return std::nullopt;
}

/// A number a float holds: a larger one would be read as infinity and poison everything it touches.
bool FitsFloat(const Json& json) {
    return json.is_number() && std::abs(json.get<double>()) <= std::numeric_limits<float>::max();
}

Problem ReadFloat(const Json& json, float& out) {
    double number = 0;
    if (auto problem = ReadDouble(json, number)) return problem;
    if (!FitsFloat(json)) return Got("a number within a float's range", json);
    out = static_cast<float>(number);
    return std::nullopt;
}

Problem ReadString(const Json& json, std::string& out) {
    if (!json.is_string()) return Got("a text", json);
    out = std::string(Text(json));
    return std::nullopt;
}

/// A list of exactly count numbers.
bool ReadNumbers(const Json& json, float* out, std::size_t count) {
    if (!json.is_array() || json.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!FitsFloat(json[i])) return false;  // not a number, or beyond a float's range
        out[i] = json[i].get<float>();
    }
    return true;
}

Problem ReadVector2(const Json& json, Vector2& out) {
    float v[2];
    if (!ReadNumbers(json, v, 2)) return Got("[x, y]", json);
    out = Vector2(v[0], v[1]);
    return std::nullopt;
}

Problem ReadVector3(const Json& json, Vector3& out) {
    float v[3];
    if (!ReadNumbers(json, v, 3)) return Got("[x, y, z]", json);
    out = Vector3(v[0], v[1], v[2]);
    return std::nullopt;
}

Problem ReadVector4(const Json& json, Vector4& out) {
    float v[4];
    if (!ReadNumbers(json, v, 4)) return Got("[x, y, z, w]", json);
    out = Vector4(v[0], v[1], v[2], v[3]);
    return std::nullopt;
}

Problem ReadQuaternion(const Json& json, Quaternion& out) {
    float v[4];
    if (ReadNumbers(json, v, 3)) {
        out = Quaternions::FromEuler(Vector3(v[0], v[1], v[2]));
        return std::nullopt;
    }
    if (ReadNumbers(json, v, 4)) {
        const Quaternion q(v[3], v[0], v[1], v[2]);
        if (glm::length(q) < 1e-6f) return Got("a rotation, not a zero quaternion", json);
        out = glm::normalize(q);
        return std::nullopt;
    }
    return Got("[x, y, z] Euler degrees or an [x, y, z, w] quaternion", json);
}

std::optional<float> HexByte(std::string_view text, std::size_t at) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const int high = digit(text[at]), low = digit(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    return static_cast<float>(high * 16 + low) / 255.0f;
}

/// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> HexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        const auto byte = HexByte(text, 1 + 2 * i);
        if (!byte) return std::nullopt;
        parts[i] = *byte;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

Problem ReadColor(const Json& json, Color& out) {
    float v[4] = {1, 1, 1, 1};
    if (ReadNumbers(json, v, 3) || ReadNumbers(json, v, 4)) {
        out = Color{v[0], v[1], v[2], v[3]};
        return std::nullopt;
    }
    if (json.is_string())
        if (const auto color = HexColor(Text(json))) {
            out = *color;
            return std::nullopt;
        }
    return Got("[r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"", json);
}

std::string EnumChoices(const EnumAccess& access) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < access.Count(); ++i) names.push_back(access.NameAt(i));
    return Join(names);
}

Problem ReadEnum(const Json& json, EnumAccess& access) {
    if (json.is_string()) {
        if (auto value = access.ValueOf(Text(json))) {
            access.Set(*value);
            return std::nullopt;
        }
    } else if (int number = 0; !ReadInt(json, number)) {
        for (std::size_t i = 0; i < access.Count(); ++i)
            if (access.ValueAt(i) == number) {
                access.Set(number);
                return std::nullopt;
            }
    }
    return Got("one of " + EnumChoices(access), json);
}

/// "an integer from 1 to 512", "a number of at least 0".
std::string RangeText(const Range& range, bool integer) {
    auto number = [](double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    const std::string kind = integer ? "an integer" : "a number";
    if (range.max >= INT_MAX) return kind + " of at least " + number(range.min);
    return kind + " from " + number(range.min) + " to " + number(range.max);
}

/// Finds the objects that reference texts name.
class ObjectFinder {
public:
    virtual ~ObjectFinder() = default;
    /// The object named by a path ("/Root/Child") or "template:prefabs/X.json"; nullptr with the problem.
    virtual GameObject* FindObject(std::string_view reference, std::string& problem) = 0;
};

/// Whether a component binds an operation, and how many arguments it takes.
class OperationFinder final : public FieldVisitor {
public:
    explicit OperationFinder(std::string_view name) : name_(name) {}
    void Operation(std::string_view name, const OperationAccess& operation) override {
        if (name != name_) return;
        found = true;
        arity = operation.Arity();
    }
    bool Done() const override { return found; }
    bool found = false;
    std::size_t arity = 0;

private:
    std::string_view name_;
};

/// Reads a component's fields from its JSON object through the component's Bind. It runs twice:
/// once while building (plain values, lists, records, enumerations) and once after every object
/// exists (references and wired calls). Keys that no field takes are unknown fields.
class FieldReader final : public FieldVisitor {
public:
    enum class Pass { Values, References };

    /// A key of an object being read; taken once a field has read it.
    struct Key {
        std::string_view name;
        const Json* value;
        bool taken;
    };
    /// One object of fields being read, or one list element.
    struct Frame {
        const Json* json;
        bool element;            // a list element: the value itself, visited with an empty name
        std::size_t keysStart;   // this object's keys in Scratch::keys
        std::size_t boundStart;  // the names its fields bind, in Scratch::bound
    };
    /// Buffers kept from one reader to the next, so that reading a component allocates next to nothing.
    struct Scratch {
        std::vector<Frame> frames;
        std::vector<Key> keys;                // the keys of the objects being read, in a flat list that is
                                              // quicker to search than the document's maps
        std::vector<std::string_view> bound;  // for messages about unknown fields
        std::string path;                     // "Type.field[2].inner", for messages
    };

    /// entryKeys are the keys of the component entry that are not fields (its type, its enabled flag).
    FieldReader(Pass pass, const Json& fields, Names entryKeys, std::string_view typeName, ObjectFinder& finder,
                Scratch& scratch)
        : pass_(pass), finder_(finder), frames_(scratch.frames), keys_(scratch.keys), bound_(scratch.bound),
          path_(scratch.path) {
        frames_.clear();
        keys_.clear();
        bound_.clear();
        path_.assign(typeName);
        EnterObject(fields, entryKeys);
    }

    /// After Bind in the values pass: keys of the component that no field took.
    void CheckUnknownFields() {
        if (ok() && pass_ == Pass::Values) CheckKeys(frames_.front());
    }
    bool ok() const { return problem_.empty(); }
    /// "Type.field: what is wrong".
    const std::string& problem() const { return problem_; }
    /// Whether some reference or wired call waits for the references pass.
    bool sawReferences() const { return sawReferences_; }
    bool Done() const override { return !ok(); }

    void Field(std::string_view name, bool& value) override { Plain(name, value, ReadBool); }
    void Field(std::string_view name, int& value) override { Plain(name, value, ReadInt); }
    void Field(std::string_view name, float& value) override { Plain(name, value, ReadFloat); }
    void Field(std::string_view name, double& value) override { Plain(name, value, ReadDouble); }
    void Field(std::string_view name, std::string& value) override { Plain(name, value, ReadString); }
    void Field(std::string_view name, Vector2& value) override { Plain(name, value, ReadVector2); }
    void Field(std::string_view name, Vector3& value) override { Plain(name, value, ReadVector3); }
    void Field(std::string_view name, Vector4& value) override { Plain(name, value, ReadVector4); }
    void Field(std::string_view name, Quaternion& value) override { Plain(name, value, ReadQuaternion); }
    void Field(std::string_view name, Color& value) override { Plain(name, value, ReadColor); }
    void Field(std::string_view name, int& value, Range range) override { Ranged(name, value, range, ReadInt); }
    void Field(std::string_view name, float& value, Range range) override { Ranged(name, value, range, ReadFloat); }
    void Field(std::string_view name, std::string& value, AssetKind kind) override {
        if (pass_ != Pass::Values) return;
        const Json* json = Lookup(name);
        if (!json) return;
        if (auto problem = ReadString(*json, value)) return Fail(name, *problem);
        if (auto problem = AssetNames::Current().Check(kind, value)) Fail(name, *problem);
    }

    void Enum(std::string_view name, EnumAccess& access) override {
        if (pass_ != Pass::Values) return;
        if (const Json* json = Lookup(name))
            if (auto problem = ReadEnum(*json, access)) Fail(name, *problem);
    }

    void Reference(std::string_view name, RefAccess& access) override {
        const Json* json = Lookup(name);
        if (!json) return;
        const bool none = json->is_null() || (json->is_string() && Text(*json).empty());
        if (pass_ == Pass::Values) {
            if (!json->is_string() && !json->is_null())
                Fail(name, Got("a path (\"/Root/Child\"), \"template:prefabs/X.json\" or null", *json));
            else if (none) access.Id() = {};
            else sawReferences_ = true;
            return;
        }
        if (none) return;
        const std::string_view reference = Text(*json);
        std::string problem;
        GameObject* object = finder_.FindObject(reference, problem);
        if (!object) return Fail(name, problem);
        Object* target = access.Adapt(*object);
        if (!target) return Fail(name, "'" + std::string(reference) + "' has no " + std::string(access.TargetType()));
        access.Id() = target->Id();
    }

    void List(std::string_view name, ListAccess& access) override {
        const Json* json = Lookup(name);
        if (!json) return;
        if (!json->is_array()) {
            if (pass_ == Pass::Values) Fail(name, Got("a list [...]", *json));
            return;
        }
        const std::size_t mark = Enter(name);
        if (pass_ == Pass::Values && !access.Resize(json->size())) {
            Fail({}, "expected a list of " + std::to_string(access.Size()) + " elements, got " +
                         std::to_string(json->size()));
        }
        const std::size_t count = std::min(access.Size(), json->size());
        for (std::size_t i = 0; i < count && ok(); ++i) {
            const std::size_t itemMark = EnterIndex(i);
            frames_.push_back({&(*json)[i], true, keys_.size(), bound_.size()});
            access.VisitElement(i, *this);
            frames_.pop_back();
            Leave(itemMark);
        }
        Leave(mark);
    }

    void Record(std::string_view name, RecordAccess& access) override {
        const Json* json = Lookup(name);
        if (!json) return;
        if (!json->is_object()) {
            if (pass_ == Pass::Values) Fail(name, Got("an object of fields {...}", *json));
            return;
        }
        const std::size_t mark = Enter(name);
        EnterObject(*json);
        access.Bind(*this);
        if (ok() && pass_ == Pass::Values) CheckKeys(frames_.back());
        LeaveObject();
        Leave(mark);
    }

    void Event(std::string_view name, SceneEvent& event) override {
        const Json* json = Lookup(name);
        if (!json) return;
        if (pass_ == Pass::Values) {
            if (!json->is_array()) Fail(name, Got("a list of calls [{\"target\": ..., \"call\": ...}]", *json));
            else if (json->empty()) event.calls.clear();
            else sawReferences_ = true;
            return;
        }
        if (json->empty()) return;
        const std::size_t mark = Enter(name);
        std::vector<SceneEvent::Call> calls(json->size());
        for (std::size_t i = 0; i < json->size() && ok(); ++i) {
            const std::size_t itemMark = EnterIndex(i);
            ReadCall((*json)[i], calls[i]);
            Leave(itemMark);
        }
        Leave(mark);
        if (ok()) event.calls = std::move(calls);
    }

private:
    void EnterObject(const Json& json, Names hidden = {}) {
        frames_.push_back({&json, false, keys_.size(), bound_.size()});
        for (auto it = json.begin(); it != json.end(); ++it)
            if (!Contains(hidden, it.key())) keys_.push_back({it.key(), &it.value(), false});
    }
    void LeaveObject() {
        keys_.resize(frames_.back().keysStart);
        bound_.resize(frames_.back().boundStart);
        frames_.pop_back();
    }

    const Json* Lookup(std::string_view name) {
        const Frame& frame = frames_.back();
        if (frame.element) return frame.json;
        if (pass_ == Pass::Values) bound_.push_back(name);
        for (std::size_t i = frame.keysStart; i < keys_.size(); ++i) {
            Key& key = keys_[i];
            if (key.name == name) {
                key.taken = true;
                return key.value;
            }
        }
        return nullptr;
    }

    template <class T>
    void Plain(std::string_view name, T& value, Problem (*read)(const Json&, T&)) {
        if (pass_ != Pass::Values) return;
        if (const Json* json = Lookup(name))
            if (auto problem = read(*json, value)) Fail(name, *problem);
    }

    /// A count or size: read as a plain value, then refused outside its range.
    template <class T>
    void Ranged(std::string_view name, T& value, const Range& range, Problem (*read)(const Json&, T&)) {
        if (pass_ != Pass::Values) return;
        const Json* json = Lookup(name);
        if (!json) return;
        T number{};
        if (auto problem = read(*json, number)) return Fail(name, *problem);
        if (!range.Holds(number)) return Fail(name, Got(RangeText(range, std::is_same_v<T, int>), *json));
        value = number;
    }

    void ReadCall(const Json& json, SceneEvent::Call& call) {
        if (!json.is_object())
            return Fail({}, Got("a call {\"target\": \"/Path\", \"call\": \"Component.Operation\"}", json));
        for (const auto& item : json.items())
            if (!Contains(callKeys, item.key()))
                return Fail(item.key(), "unknown key of a call (a call takes target, call, args)");
        const Json* target = Member(json, "target");
        const Json* what = Member(json, "call");
        if (!target || !target->is_string()) return Fail("target", "a call needs a \"target\" path");
        if (!what || !what->is_string()) return Fail("call", "a call needs \"call\": \"Component.Operation\"");
        const std::string_view text = Text(*what);
        const std::size_t dot = text.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
            return Fail("call", Got("\"Component.Operation\"", *what));
        call.component = std::string(text.substr(0, dot));
        call.operation = std::string(text.substr(dot + 1));

        std::string problem;
        GameObject* object = finder_.FindObject(Text(*target), problem);
        if (!object) return Fail("target", problem);
        if (!TypeRegistry::Find(call.component)) return Fail("call", "unknown component type '" + call.component + "'");
        Component* component = object->GetComponent(call.component);
        if (!component) return Fail("call", "'" + object->Path() + "' has no " + call.component);
        OperationFinder finder(call.operation);
        Binder binder(finder);
        component->Bind(binder);
        if (!finder.found) return Fail("call", call.component + " has no operation '" + call.operation + "'");
        call.target = object->Id();

        const Json* args = Member(json, "args");
        call.useEventArgs = args == nullptr;
        if (!args) return;
        if (!args->is_array()) return Fail("args", Got("a list of arguments", *args));
        if (args->size() != finder.arity)
            return Fail("args", std::string(text) + " takes " + std::to_string(finder.arity) + " argument(s), got " +
                                    std::to_string(args->size()));
        call.args.resize(args->size());
        for (std::size_t i = 0; i < args->size() && ok(); ++i) ReadArg((*args)[i], i, call.args[i]);
    }

    void ReadArg(const Json& json, std::size_t index, Value& out) {
        const std::string where = Index("args", index);
        if (json.is_null()) out = std::monostate{};
        else if (json.is_boolean()) out = json.get<bool>();
        else if (json.is_number_integer() && json.get<double>() >= INT_MIN && json.get<double>() <= INT_MAX)
            out = json.get<int>();
        else if (json.is_number()) out = json.get<double>();
        else if (json.is_string()) out = std::string(Text(json));
        else if (const Json* ref = json.is_object() && json.size() == 1 ? Member(json, "ref") : nullptr;
                 ref && ref->is_string()) {
            std::string problem;
            GameObject* object = finder_.FindObject(Text(*ref), problem);
            if (!object) return Fail(where, problem);
            out = object->Id();
        } else {
            Fail(where, Got("a number, true/false, a text or {\"ref\": \"/Path\"}", json));
        }
    }

    void CheckKeys(const Frame& frame) {
        for (std::size_t i = frame.keysStart; i < keys_.size(); ++i) {
            const Key& key = keys_[i];
            if (key.taken) continue;
            const std::span<const std::string_view> bound(bound_.begin() + frame.boundStart, bound_.end());
            return Fail(key.name, "unknown field (the fields here are: " + Join(bound) + ")");
        }
    }

    void Fail(std::string_view name, std::string message) {
        if (!ok()) return;
        problem_ = path_;
        if (!name.empty()) problem_ += "." + std::string(name);
        problem_ += ": " + message;
    }

    std::size_t Enter(std::string_view name) {
        const std::size_t mark = path_.size();
        if (!name.empty()) path_ += "." + std::string(name);
        return mark;
    }
    std::size_t EnterIndex(std::size_t index) {
        const std::size_t mark = path_.size();
        path_ += "[" + std::to_string(index) + "]";
        return mark;
    }
    void Leave(std::size_t mark) { path_.resize(mark); }

    Pass pass_;
    ObjectFinder& finder_;
    std::vector<Frame>& frames_;
    std::vector<Key>& keys_;
    std::vector<std::string_view>& bound_;
    std::string& path_;
    std::string problem_;
    bool sawReferences_ = false;
};

/// Where a JSON syntax error is, as "line L, column C: what".
std::string SyntaxProblem(const Json::parse_error& error, const std::string& text) {
    std::size_t line = 1, column = 0;
    const std::size_t end = std::min<std::size_t>(error.byte, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    std::string what = error.what();
    // The library's own text starts with its place in the input; ours is given in lines and columns.
    if (std::size_t at = what.find("column "); at != std::string::npos)
        if (at = what.find(": ", at); at != std::string::npos) what = what.substr(at + 2);
    column = std::max<std::size_t>(column, 1);
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
}

/// The keys of an object (or an override) in the file, found in one walk over it.
struct ObjectKeys {
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* templateFile = nullptr;
    const Json* overrides = nullptr;
    const Json* path = nullptr;
};

constexpr std::pair<std::string_view, const Json* ObjectKeys::*> objectKeySlots[] = {
    {"name", &ObjectKeys::name},         {"tag", &ObjectKeys::tag},
    {"layer", &ObjectKeys::layer},       {"active", &ObjectKeys::active},
    {"position", &ObjectKeys::position}, {"rotation", &ObjectKeys::rotation},
    {"scale", &ObjectKeys::scale},       {"components", &ObjectKeys::components},
    {"children", &ObjectKeys::children}, {"template", &ObjectKeys::templateFile},
    {"overrides", &ObjectKeys::overrides}, {"path", &ObjectKeys::path}};

/// Sorts the keys of json into keys; returns the first key that allowed does not list.
std::optional<std::string> SortKeys(const Json& json, Names allowed, ObjectKeys& keys) {
    std::optional<std::string> unknown;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string_view key = it.key();
        if (!Contains(allowed, key)) {
            if (!unknown) unknown = std::string(key);
            continue;
        }
        for (const auto& [name, slot] : objectKeySlots)
            if (name == key) {
                keys.*slot = &it.value();
                break;
            }
    }
    return unknown;
}

/// The objects of a list and everything under them, down to the deepest nesting a file may have.
std::size_t CountObjects(const Json* list, std::size_t depth = 0) {
    if (!list || !list->is_array() || depth > maxDepth) return 0;
    std::size_t count = 0;
    for (const Json& object : *list) {
        ++count;
        if (!object.is_object()) continue;
        count += CountObjects(Member(object, "children"), depth + 1);
        if (const Json* overrides = Member(object, "overrides"); overrides && overrides->is_array())
            for (const Json& entry : *overrides)
                if (entry.is_object()) count += CountObjects(Member(entry, "children"), depth + 1);
    }
    return count;
}

} // namespace

// ---- the work of one file ----

struct SceneBuilder::Work final : ObjectFinder {
    /// One object of the file waiting to be built.
    struct Entry {
        const Json* json;
        Transform* parent;
        std::string_view list;  // "objects" or "children", for messages about unnamed objects
        std::size_t index;
    };
    /// A component whose references and wired calls are set once every object exists.
    struct Deferred {
        Component* component;
        const Json* json;
        Names entryKeys;
        std::string_view typeName;
    };

    Work(std::string file, std::string text, FileKind kind, Scene& scene)
        : file(std::move(file)), text(std::move(text)), kind(kind), scene(scene) {}

    std::string file;
    std::string text;
    FileKind kind;
    Scene& scene;
    JsonArena arena;
    // The parsed document lives wholly in the arena (nodes and texts), so it is dropped with the arena
    // instead of being walked node by node to free nothing; hence raw storage and no destructor call.
    alignas(Json) unsigned char documentStorage[sizeof(Json)];
    const Json* document = nullptr;
    bool parsed = false;
    std::vector<Entry> queue;
    std::size_t next = 0;
    std::size_t total = 0;
    std::vector<Deferred> deferred;
    std::size_t resolved = 0;
    FieldReader::Scratch scratch;
    std::unordered_map<std::string_view, GameObject*> foundPaths;  // the keys point into the document
    GameObject* root = nullptr;
    std::string error;

    bool Failed() const { return !error.empty(); }

    /// Runs a step of the build; nothing thrown inside gets past the loader.
    template <class F>
    bool Guarded(F step) {
        try {
            return step();
        } catch (const std::exception& e) {
            Fail({}, std::string("can't be built: ") + e.what());
            return true;
        }
    }

    /// Keeps the first problem: "file: /Object/Path: what".
    void Fail(const std::string& path, const std::string& message) {
        if (Failed()) return;
        error = file + ": " + (path.empty() ? "" : path + ": ") + message;
    }
    /// Paths are only made for messages, so that building spends nothing on them.
    void FailAt(const GameObject& object, const std::string& message) { Fail(object.Path(), message); }

    bool Parse() {
        try {
            JsonArena::Use use(arena);
            document = new (documentStorage)
                Json(Json::parse(text.data(), text.data() + text.size(), nullptr, true, /*ignore_comments=*/true));
        } catch (const Json::parse_error& e) {
            Fail({}, SyntaxProblem(e, text));
            return false;
        }
        std::string().swap(text);
        parsed = true;
        const std::string_view top = kind == FileKind::Scene ? "objects" : "object";
        const std::string shape = kind == FileKind::Scene ? "{\"objects\": [...]}" : "{\"object\": {...}}";
        if (!document->is_object()) return Fail({}, Got(shape, *document)), false;
        for (const auto& item : document->items())
            if (item.key() != top)
                return Fail({}, "unknown key '" + std::string(item.key()) + "' at the top (expected " + shape + ")"),
                       false;
        const Json* content = Member(*document, top);
        if (kind == FileKind::Scene) {
            if (!content || !content->is_array()) return Fail({}, "expected " + shape), false;
            queue.reserve(content->size());
            for (std::size_t i = 0; i < content->size(); ++i) queue.push_back({&(*content)[i], nullptr, "objects", i});
            total = CountObjects(content);
        } else {
            if (!content || !content->is_object()) return Fail({}, "expected " + shape), false;
            queue.push_back({content, nullptr, "object", 0});
            total = 1 + CountObjects(Member(*content, "children"));
        }
        return true;
    }

    bool BuildObjects(std::size_t budget) {
        while (!Failed() && next < queue.size() && budget-- > 0) {
            const Entry entry = queue[next++];
            Build(entry);
        }
        if (next >= queue.size()) std::vector<Entry>().swap(queue);
        return Failed() || next >= queue.size();
    }

    bool ResolveReferences(std::size_t budget) {
        while (!Failed() && resolved < deferred.size() && budget-- > 0) Resolve(deferred[resolved++]);
        return Failed() || resolved >= deferred.size();
    }

    // ---- objects ----

    void Build(const Entry& entry) {
        const Json& json = *entry.json;
        auto failHere = [&](const std::string& message) {
            Fail(entry.parent ? entry.parent->gameObject().Path() : std::string(),
                 Index(entry.list, entry.index) + ": " + message);
        };
        if (!json.is_object()) return failHere(Got("an object {\"name\": ...}", json));
        ObjectKeys keys;
        std::optional<std::string> unknown = SortKeys(json, placedKeys, keys);
        const bool placed = keys.templateFile != nullptr;
        if (!unknown && !placed && keys.overrides) unknown = "overrides";  // overrides go with a template
        if (keys.name && !ValidName(*keys.name)) return failHere("name: " + Got("a text without '/'", *keys.name));
        if (!placed && !keys.name) return failHere("an object needs a \"name\"");

        GameObject* object = placed ? Place(keys, entry) : &NewObject(scene, entry.parent, Text(*keys.name));
        if (!object) return;
        if (!entry.parent && !root) root = object;
        if (unknown) {
            const Names allowed = placed ? Names(placedKeys) : Names(objectKeys);
            return FailAt(*object, "unknown key '" + *unknown + "' (the keys here are: " + Join(allowed) + ")");
        }
        if (!ApplyObjectKeys(*object, keys)) return;
        if (!ApplyComponents(*object, keys.components, false)) return;
        if (placed && !ApplyOverrides(*object, keys.overrides)) return;
        QueueChildren(*object, keys.children);
    }

    static bool ValidName(const Json& name) {
        return name.is_string() && !Text(name).empty() && Text(name).find('/') == std::string_view::npos;
    }

    GameObject* Place(const ObjectKeys& keys, const Entry& entry) {
        const Json& reference = *keys.templateFile;
        auto fail = [&](const std::string& message) {
            const std::string shownName = keys.name               ? std::string(Text(*keys.name))
                                          : reference.is_string() ? Stem(Text(reference))
                                                                  : "?";
            const std::string parentPath = entry.parent ? entry.parent->gameObject().Path() : std::string();
            Fail(parentPath + "/" + shownName, "template: " + message);
            return nullptr;
        };
        if (!reference.is_string() || Text(reference).empty())
            return fail(Got("a template file (\"prefabs/X.json\")", reference));
        std::string problem;
        const GameObject* original = SceneLoader::LoadTemplate(Text(reference), problem);
        if (!original) return fail(problem);
        GameObject* copy = Instantiator::CopyInactive(*original, entry.parent, false, &scene);
        if (keys.name) copy->SetName(Text(*keys.name));
        return copy;
    }

    bool ApplyObjectKeys(GameObject& object, const ObjectKeys& keys) {
        Problem problem;
        auto fail = [&](std::string_view key, const std::string& message) {
            FailAt(object, std::string(key) + ": " + message);
            return false;
        };
        if (keys.name) {
            if (!ValidName(*keys.name)) return fail("name", Got("a text without '/'", *keys.name));
            object.SetName(Text(*keys.name));
        }
        if (keys.tag) {
            std::string tag;
            if ((problem = ReadString(*keys.tag, tag))) return fail("tag", *problem);
            object.SetTag(tag);
        }
        if (keys.layer) {
            int layer = 0;
            if (ReadInt(*keys.layer, layer) || layer < 0 || layer > 31)
                return fail("layer", Got("a layer number 0..31", *keys.layer));
            object.SetLayer(layer);
        }
        if (keys.active) {
            bool active = true;
            if ((problem = ReadBool(*keys.active, active))) return fail("active", *problem);
            SetActiveSelf(object, active);
        }
        Transform& transform = object.transform();
        Vector3 vector;
        if (keys.position) {
            if ((problem = ReadVector3(*keys.position, vector))) return fail("position", *problem);
            transform.SetLocalPosition(vector);
        }
        if (keys.rotation) {
            Quaternion rotation;
            if ((problem = ReadQuaternion(*keys.rotation, rotation))) return fail("rotation", *problem);
            transform.SetLocalRotation(rotation);
        }
        if (keys.scale) {
            if ((problem = ReadVector3(*keys.scale, vector))) return fail("scale", *problem);
            transform.SetLocalScale(vector);
        }
        return true;
    }

    void QueueChildren(GameObject& object, const Json* children) {
        if (!children) return;
        if (!children->is_array()) return FailAt(object, "children: " + Got("a list of objects", *children));
        std::size_t depth = 0;
        for (const GameObject* above = &object; above; above = above->ParentObject()) ++depth;
        if (depth > maxDepth)
            return FailAt(object, "children: objects nest more than " + std::to_string(maxDepth) + " levels deep");
        for (std::size_t i = 0; i < children->size(); ++i)
            queue.push_back({&(*children)[i], &object.transform(), "children", i});
    }

    // ---- components ----

    bool ApplyComponents(GameObject& object, const Json* components, bool reuseExisting) {
        if (!components) return true;
        if (!components->is_array())
            return FailAt(object, "components: " + Got("a list of components", *components)), false;
        for (std::size_t i = 0; i < components->size() && !Failed(); ++i)
            ApplyComponent(object, (*components)[i], i, reuseExisting);
        return !Failed();
    }

    void ApplyComponent(GameObject& object, const Json& json, std::size_t index, bool reuseExisting) {
        auto fail = [&](const std::string& message) { FailAt(object, Index("components", index) + ": " + message); };
        if (!json.is_object()) return fail(Got("a component {\"type\": \"Name\", ...}", json));
        const Json* named = Member(json, "component");
        const Names entryKeys = named ? Names(namedComponentKeys) : Names(componentKeys);
        const Json* type = named ? named : Member(json, "type");
        if (!type || !type->is_string()) return fail("a component needs a \"type\" (its registered name)");
        const std::string_view typeName = Text(*type);
        const ComponentType* componentType = TypeRegistry::Find(typeName);
        if (!componentType) return fail("unknown component type '" + std::string(typeName) + "'");
        if (componentType == &TypeRegistry::TypeOf<Transform>())
            return fail("the Transform is set with \"position\", \"rotation\" and \"scale\" on the object");

        Component* component = reuseExisting ? object.GetComponent(typeName) : nullptr;
        if (!component) {
            if (!componentType->create) return fail(std::string(typeName) + " can't be added (it is abstract)");
            component = AddComponentQuietly(object, *componentType);
        }
        if (const Json* enabled = Member(json, "enabled")) {
            bool on = true;
            if (auto problem = ReadBool(*enabled, on))
                return FailAt(object, std::string(typeName) + ".enabled: " + *problem);
            SetEnabledQuietly(*component, on);
        }
        FieldReader reader(FieldReader::Pass::Values, json, entryKeys, typeName, *this, scratch);
        Binder binder(reader);
        component->Bind(binder);
        reader.CheckUnknownFields();
        if (!reader.ok()) return FailAt(object, reader.problem());
        if (const std::string problem = component->CheckData(); !problem.empty())
            return FailAt(object, std::string(typeName) + "." + problem);
        if (reader.sawReferences()) deferred.push_back({component, &json, entryKeys, typeName});
    }

    // ---- template placements ----

    bool ApplyOverrides(GameObject& placed, const Json* overrides) {
        if (!overrides) return true;
        if (!overrides->is_array())
            return FailAt(placed, "overrides: " + Got("a list of overrides", *overrides)), false;
        for (std::size_t i = 0; i < overrides->size() && !Failed(); ++i) ApplyOverride(placed, (*overrides)[i], i);
        return !Failed();
    }

    void ApplyOverride(GameObject& placed, const Json& json, std::size_t index) {
        auto fail = [&](const std::string& message) { FailAt(placed, Index("overrides", index) + ": " + message); };
        if (!json.is_object()) return fail(Got("an override {\"path\": \"Child/Name\", ...}", json));
        ObjectKeys keys;
        if (const auto unknown = SortKeys(json, overrideKeys, keys))
            return fail("unknown key '" + *unknown + "' (the keys here are: " + Join(overrideKeys) + ")");
        if (!keys.path || !keys.path->is_string())
            return fail("an override needs a \"path\" (\"\" for the placed object itself)");
        const std::string_view inside = Text(*keys.path);
        GameObject* target = &placed;
        if (!inside.empty()) {
            Transform* found = placed.transform().Find(inside);
            if (!found) return fail("no object '" + std::string(inside) + "' inside the placed template");
            target = &found->gameObject();
        }
        if (!ApplyObjectKeys(*target, keys)) return;
        if (!ApplyComponents(*target, keys.components, true)) return;
        QueueChildren(*target, keys.children);
    }

    // ---- references ----

    void Resolve(const Deferred& pending) {
        FieldReader reader(FieldReader::Pass::References, *pending.json, pending.entryKeys, pending.typeName, *this,
                           scratch);
        Binder binder(reader);
        pending.component->Bind(binder);
        if (!reader.ok()) FailAt(pending.component->gameObject(), reader.problem());
    }

    GameObject* FindObject(std::string_view reference, std::string& problem) override {
        if (reference.starts_with(templatePrefix)) {
            GameObject* found = SceneLoader::LoadTemplate(reference.substr(templatePrefix.size()), problem);
            if (!found) problem = "template: " + problem;
            return found;
        }
        if (reference.empty() || reference.front() != '/') {
            problem = "expected a path from the roots (\"/Root/Child\"), got '" + std::string(reference) + "'";
            return nullptr;
        }
        // Many references name the same few objects (a level's player, its manager).
        if (const auto known = foundPaths.find(reference); known != foundPaths.end()) return known->second;
        GameObject* found = scene.FindByPath(reference, true);
        if (!found) {
            problem = "no object '" + std::string(reference) + "' (dangling reference)";
            return nullptr;
        }
        foundPaths.emplace(reference, found);
        return found;
    }
};

// ---- the builder ----

SceneBuilder::SceneBuilder(std::string fileName, std::string text, FileKind kind, Scene& target)
    : work_(std::make_unique<Work>(std::move(fileName), std::move(text), kind, target)) {}

SceneBuilder::~SceneBuilder() = default;


bool SceneBuilder::Parse() {
    if (work_->parsed || work_->Failed()) return !work_->Failed();
    work_->Guarded([&] { return work_->Parse(); });
    return !work_->Failed();
}

bool SceneBuilder::BuildObjects(std::size_t budget) {
    return work_->Guarded([&] { return work_->BuildObjects(budget); });
}

bool SceneBuilder::ResolveReferences(std::size_t budget) {
    return work_->Guarded([&] { return work_->ResolveReferences(budget); });
}

bool SceneBuilder::BuildAll() {
    constexpr std::size_t everything = static_cast<std::size_t>(-1);
    return Parse() && BuildObjects(everything) && ResolveReferences(everything) && !Failed();
}

bool SceneBuilder::Failed() const { return work_->Failed(); }
const std::string& SceneBuilder::Error() const { return work_->error; }
std::size_t SceneBuilder::ObjectsTotal() const { return std::max(work_->total, work_->next); }
std::size_t SceneBuilder::ObjectsBuilt() const { return work_->next; }
std::size_t SceneBuilder::ReferencesTotal() const { return work_->deferred.size(); }
std::size_t SceneBuilder::ReferencesResolved() const { return work_->resolved; }
GameObject* SceneBuilder::Root() const { return work_->root; }

// ---- engine state, set directly: the scene is not live, so no call may run ----

GameObject& SceneBuilder::NewObject(Scene& scene, Transform* parent, std::string_view name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject& object = *owned;
    object.name_ = name;
    scene.Adopt(std::move(owned));
    if (parent) {
        object.transform_->parent_ = parent;
        parent->children_.push_back(object.transform_);
    } else {
        scene.AddRoot(object);
    }
    return object;
}

Component* SceneBuilder::AddComponentQuietly(GameObject& object, const ComponentType& type) {
    std::unique_ptr<Component> made = type.create();
    Component* component = made.get();
    component->gameObject_ = &object;
    component->type_ = &type;
    object.components_.push_back(std::move(made));
    return component;
}

void SceneBuilder::SetActiveSelf(GameObject& object, bool active) { object.activeSelf_ = active; }

void SceneBuilder::SetEnabledQuietly(Component& component, bool enabled) { component.enabled_ = enabled; }

void SceneBuilder::MoveHierarchy(GameObject& root, Scene& to) {
    Scene* from = root.scene();
    if (!from || from == &to || root.ParentObject()) return;
    from->RemoveRoot(root);
    root.ForEachInHierarchy([&](GameObject& moved) {
        to.Adopt(from->Release(moved));
        return true;
    });
    to.AddRoot(root);
}

} // namespace Platform
