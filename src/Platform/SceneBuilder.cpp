#include "Platform/SceneBuilder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <span>
#include <optional>
#include <vector>

#include "Platform/Binder.h"
#include "Platform/Component.h"
#include "Platform/GameObject.h"
#include "Platform/Instantiator.h"
#include "Platform/Scene.h"
#include "Platform/SceneEvent.h"
#include "Platform/SceneLoader.h"
#include "Platform/Transform.h"
#include "Platform/TypeRegistry.h"

namespace Platform {
namespace {

using Json = nlohmann::json;
/// What is wrong with a value, or nothing.
using Problem = std::optional<std::string>;
using Names = std::span<const std::string_view>;

constexpr std::string_view objectKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                              "children"};
constexpr std::string_view placedKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                              "scale", "components", "children", "template", "overrides"};
constexpr std::string_view overrideKeys[] = {"path",  "name",       "tag",     "layer", "active", "position",
                                "rotation", "scale", "components", "children"};
constexpr std::string_view componentKeys[] = {"type", "enabled"};
constexpr std::string_view callKeys[] = {"target", "call", "args"};
constexpr std::string_view templatePrefix = "template:";

// ---- describing values in messages ----

std::string Describe(const Json& value) {
    std::string text = value.dump();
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
    // Cut at the first dot after the folder, so "prefabs/Deer.old.json" gives "Deer" as well.
    return std::string(file.substr(0, file.find('.')));
}

bool Contains(Names names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// nullptr stands for a missing key only. A key written with the value null gives a valid pointer
// to that null, which is why "args": null in a call is refused as not being a list, while a call
// without "args" is accepted.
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
    // Read as a double, so 3 and 3.0 are both taken and 3.5 is not. The range test has to come
    // before the cast, because casting a number that does not fit into an int is undefined.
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

Problem ReadFloat(const Json& json, float& out) {
    double number = 0;
    if (auto problem = ReadDouble(json, number)) return problem;
    out = static_cast<float>(number);
    return std::nullopt;
}

Problem ReadString(const Json& json, std::string& out) {
    if (!json.is_string()) return Got("a text", json);
    out = json.get_ref<const std::string&>();
    return std::nullopt;
}

/// A list of exactly count numbers.
bool ReadNumbers(const Json& json, float* out, std::size_t count) {
    // The size is tested before anything is written, so a caller may try 3 and then 4 numbers with
    // one buffer. A wrong element further on leaves out partly filled, which is why the callers
    // read into a local array and copy it only on success.
    if (!json.is_array() || json.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!json[i].is_number()) return false;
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
        // The file gives w last and the constructor takes it first: [0, 0, 0, 1] becomes (1, 0, 0,
        // 0), no rotation.
        const Quaternion q(v[3], v[0], v[1], v[2]);
        // A length this close to zero gives no usable direction, so it is refused before
        // normalizing. Other lengths are accepted and scaled to 1.
        if (glm::length(q) < 1e-6f) return Got("a rotation, not a zero quaternion", json);
        out = glm::normalize(q);
        return std::nullopt;
    }
    return Got("[x, y, z] Euler degrees or an [x, y, z, w] quaternion", json);
}

// Reads the two digits at at and at + 1, which both have to lie inside the text. HexColor makes
// sure of that by accepting just the lengths 7 and 9.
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

Problem ReadColor(const Json& json, Color& out) {
    float v[4] = {1, 1, 1, 1};
    if (ReadNumbers(json, v, 3) || ReadNumbers(json, v, 4)) {
        out = Color{v[0], v[1], v[2], v[3]};
        return std::nullopt;
    }
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        if (text.size() == 7 || text.size() == 9) {
            if (text[0] == '#') {
                bool ok = true;
                for (std::size_t i = 0; i + 1 < text.size() / 2 + 1 && ok; ++i) {
                    const auto byte = HexByte(text, 1 + 2 * i);
                    ok = byte.has_value();
                    if (ok) v[i] = *byte;
                }
                if (ok) {
                    out = Color{v[0], v[1], v[2], text.size() == 9 ? v[3] : 1.0f};
                    return std::nullopt;
                }
            }
        }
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
        if (auto value = access.ValueOf(json.get_ref<const std::string&>())) {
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

/// Finds the objects that reference texts name.
class ObjectFinder {
public:
    virtual ~ObjectFinder() = default;
    /// The object named by a path ("/Root/Child") or "template:prefabs/X.json"; nullptr with the problem.
    virtual GameObject* FindObject(const std::string& reference, std::string& problem) = 0;
};

/// Whether a component binds an operation, and how many arguments it takes.
class OperationFinder final : public FieldVisitor {
public:
    explicit OperationFinder(std::string_view name) : name_(name) {}
    // Called from a component's Bind for the operations it offers. The first one with the wanted
    // name settles the answer, and Done then reports that nothing more is needed.
    void Operation(std::string_view name, const OperationAccess& operation) override {
        if (name != name_) return;
        found = true;
        arity = operation.Arity();
    }
    bool Done() const override { return found; }
    bool found = false;
    std::size_t arity = 0;

private:
    // A view, so the text has to outlive the finder, as call.operation does in ReadCall.
    std::string_view name_;
};

/// Reads a component's fields from its JSON object through the component's Bind. It runs twice:
/// once while building (plain values, lists, records, enumerations) and once after every object
/// exists (references and wired calls). Keys that no field takes are unknown fields.
class FieldReader final : public FieldVisitor {
public:
    // Values writes plain fields and enumerations, sizes lists and checks just the shape of
    // references and calls. References skips the plain fields, looks up objects and sets what
    // Values left open. Shape problems are not reported again in the second pass, since a
    // component that failed the first is not put up for it.
    enum class Pass { Values, References };

    FieldReader(Pass pass, const Json& fields, std::string_view typeName, ObjectFinder& finder)
        : pass_(pass), finder_(finder), path_(typeName) {
        frames_.push_back({&fields, false, {}});
    }

    /// After Bind in the values pass: keys of the component that no field took.
    void CheckUnknownFields() {
        if (ok() && pass_ == Pass::Values) CheckKeys(frames_.front(), componentKeys);
    }
    bool ok() const { return problem_.empty(); }
    /// "Type.field: what is wrong".
    const std::string& problem() const { return problem_; }
    /// Whether some reference or wired call waits for the references pass.
    bool sawReferences() const { return sawReferences_; }
    bool Done() const override { return !ok(); }

    // The plain types differ just in their read function. Those functions write the value only on
    // success, so a field with a wrong value in the file keeps what it had before.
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

    void Enum(std::string_view name, EnumAccess& access) override {
        if (pass_ != Pass::Values) return;
        if (const Json* json = Lookup(name))
            if (auto problem = ReadEnum(*json, access)) Fail(name, *problem);
    }

    void Reference(std::string_view name, RefAccess& access) override {
        const Json* json = Lookup(name);
        if (!json) return;
        const bool none = json->is_null() || (json->is_string() && json->get_ref<const std::string&>().empty());
        if (pass_ == Pass::Values) {
            if (!json->is_string() && !json->is_null())
                Fail(name, Got("a path (\"/Root/Child\"), \"template:prefabs/X.json\" or null", *json));
            else if (none) access.Id() = {};
            else sawReferences_ = true;
            return;
        }
        if (none) return;
        const std::string& reference = json->get_ref<const std::string&>();
        std::string problem;
        GameObject* object = finder_.FindObject(reference, problem);
        if (!object) return Fail(name, problem);
        Object* target = access.Adapt(*object);
        if (!target) return Fail(name, "'" + reference + "' has no " + std::string(access.TargetType()));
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
            frames_.push_back({&(*json)[i], true, {}});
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
        frames_.push_back({json, false, {}});
        access.Bind(*this);
        if (ok() && pass_ == Pass::Values) CheckKeys(frames_.back(), Names());
        frames_.pop_back();
        Leave(mark);
    }

    void Event(std::string_view name, SceneEvent& event) override {
        const Json* json = Lookup(name);
        if (!json) return;
        // Calls name objects that may not exist yet, so the first pass checks only that there is a
        // list. An empty list clears the event at once and needs no second pass.
        if (pass_ == Pass::Values) {
            if (!json->is_array()) Fail(name, Got("a list of calls [{\"target\": ..., \"call\": ...}]", *json));
            else if (json->empty()) event.calls.clear();
            else sawReferences_ = true;
            return;
        }
        if (json->empty()) return;
        const std::size_t mark = Enter(name);
        // The calls are gathered aside and moved in at the end, so that one bad call leaves the
        // event as it was and not half filled.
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
    struct Frame {
        const Json* json;
        bool element;  // a list element: the value itself, visited with an empty name
        std::vector<std::string_view> bound;
    };

    const Json* Lookup(std::string_view name) {
        Frame& frame = frames_.back();
        if (frame.element) return frame.json;
        if (pass_ == Pass::Values) frame.bound.push_back(name);
        return Member(*frame.json, name);
    }

    template <class T>
    void Plain(std::string_view name, T& value, Problem (*read)(const Json&, T&)) {
        // Returning before Lookup keeps the second pass from writing the plain values again.
        if (pass_ != Pass::Values) return;
        if (const Json* json = Lookup(name))
            if (auto problem = read(*json, value)) Fail(name, *problem);
    }

    void ReadCall(const Json& json, SceneEvent::Call& call) {
        if (!json.is_object()) return Fail({}, Got("a call {\"target\": \"/Path\", \"call\": \"Component.Operation\"}", json));
        for (const auto& item : json.items())
            if (!Contains(callKeys, item.key())) return Fail(item.key(), "unknown key of a call (a call takes target, call, args)");
        const Json* target = Member(json, "target");
        const Json* what = Member(json, "call");
        if (!target || !target->is_string()) return Fail("target", "a call needs a \"target\" path");
        if (!what || !what->is_string()) return Fail("call", "a call needs \"call\": \"Component.Operation\"");
        const std::string& text = what->get_ref<const std::string&>();
        const std::size_t dot = text.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
            return Fail("call", Got("\"Component.Operation\"", *what));
        call.component = text.substr(0, dot);
        call.operation = text.substr(dot + 1);

        std::string problem;
        GameObject* object = finder_.FindObject(target->get_ref<const std::string&>(), problem);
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
            return Fail("args", text + " takes " + std::to_string(finder.arity) + " argument(s), got " +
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
        else if (json.is_string()) out = json.get<std::string>();
        else if (const Json* ref = json.is_object() && json.size() == 1 ? Member(json, "ref") : nullptr;
                 ref && ref->is_string()) {
            std::string problem;
            GameObject* object = finder_.FindObject(ref->get_ref<const std::string&>(), problem);
            if (!object) return Fail(where, problem);
            out = object->Id();
        } else {
            Fail(where, Got("a number, true/false, a text or {\"ref\": \"/Path\"}", json));
        }
    }

    void CheckKeys(const Frame& frame, Names reserved) {
        for (const auto& item : frame.json->items()) {
            const std::string& key = item.key();
            if (Contains(reserved, key)) continue;
            if (std::find(frame.bound.begin(), frame.bound.end(), key) != frame.bound.end()) continue;
            return Fail(key, "unknown field (the fields here are: " + Join(frame.bound) + ")");
        }
    }

    void Fail(std::string_view name, std::string message) {
        // The first problem stays. Once it is set, ok() is false, the loops over elements and
        // calls stop, and Done() is true.
        if (!ok()) return;
        problem_ = path_;
        if (!name.empty()) problem_ += "." + std::string(name);
        problem_ += ": " + message;
    }

    // Returns the old length of the path, which Leave cuts back to. From "Type" (4 characters) the
    // field "field" gives "Type.field" (10), and Leave(4) restores "Type". An empty name, as list
    // elements have, adds nothing.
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
    std::string path_;
    std::vector<Frame> frames_;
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
    if (std::size_t at = what.find("column "); at != std::string::npos && (at = what.find(": ", at)) != std::string::npos)
        what = what.substr(at + 2);
    return "line " + std::to_string(line) + ", column " + std::to_string(std::max<std::size_t>(column, 1)) + ": " + what;
}

std::size_t CountObjects(const Json* list) {
    if (!list || !list->is_array()) return 0;
    std::size_t count = 0;
    for (const Json& object : *list) {
        ++count;
        if (!object.is_object()) continue;
        count += CountObjects(Member(object, "children"));
        if (const Json* overrides = Member(object, "overrides"); overrides && overrides->is_array())
            for (const Json& entry : *overrides)
                if (entry.is_object()) count += CountObjects(Member(entry, "children"));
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
        std::string parentPath;
        std::string_view list;  // "objects" or "children", for messages about unnamed objects
        std::size_t index;
    };
    /// A component whose references and wired calls are set once every object exists.
    struct Deferred {
        Component* component;
        const Json* json;
        std::string_view typeName;
    };

    Work(std::string file, std::string text, FileKind kind, Scene& scene)
        : file(std::move(file)), text(std::move(text)), kind(kind), scene(scene) {}

    std::string file;
    std::string text;
    FileKind kind;
    Scene& scene;
    Json document;
    bool parsed = false;
    std::vector<Entry> queue;
    std::size_t next = 0;
    std::size_t total = 0;
    std::vector<Deferred> deferred;
    std::size_t resolved = 0;
    GameObject* root = nullptr;
    std::string error;

    bool Failed() const { return !error.empty(); }

    /// Runs a step of the build; nothing thrown inside gets past the loader.
    template <class F>
    bool Guarded(F step) {
        try {
            return step();
        } catch (const std::exception& e) {
            // A step that threw is reported as done, so that a caller who repeats it until it
            // returns true does not loop forever. Failed() then tells the two cases apart.
            Fail({}, std::string("can't be built: ") + e.what());
            return true;
        }
    }

    void Fail(const std::string& path, const std::string& message) {
        if (Failed()) return;
        error = file + ": " + (path.empty() ? "" : path + ": ") + message;
    }

    bool Parse() {
        try {
            document = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
        } catch (const Json::parse_error& e) {
            Fail({}, SyntaxProblem(e, text));
            return false;
        }
        std::string().swap(text);
        parsed = true;
        const std::string_view top = kind == FileKind::Scene ? "objects" : "object";
        const std::string shape = kind == FileKind::Scene ? "{\"objects\": [...]}" : "{\"object\": {...}}";
        if (!document.is_object()) return Fail({}, Got(shape, document)), false;
        for (const auto& item : document.items())
            if (item.key() != top) return Fail({}, "unknown key '" + item.key() + "' at the top (expected " + shape + ")"), false;
        const Json* content = Member(document, top);
        if (kind == FileKind::Scene) {
            if (!content || !content->is_array()) return Fail({}, "expected " + shape), false;
            queue.reserve(content->size());
            for (std::size_t i = 0; i < content->size(); ++i) queue.push_back({&(*content)[i], nullptr, {}, "objects", i});
            total = CountObjects(content);
        } else {
            if (!content || !content->is_object()) return Fail({}, "expected " + shape), false;
            queue.push_back({content, nullptr, {}, "object", 0});
            total = 1 + CountObjects(Member(*content, "children"));
        }
        return true;
    }

    bool BuildObjects(std::size_t budget) {
        while (!Failed() && next < queue.size() && budget-- > 0) {
            const Entry entry = std::move(queue[next++]);
            Build(entry);
        }
        if (next >= queue.size()) std::vector<Entry>().swap(queue);
        return Failed() || next >= queue.size();
    }

    // Needs the objects complete, so it belongs after BuildObjects has returned true. The budget
    // counts components here, each with all of its references and calls.
    bool ResolveReferences(std::size_t budget) {
        while (!Failed() && resolved < deferred.size() && budget-- > 0) Resolve(deferred[resolved++]);
        return Failed() || resolved >= deferred.size();
    }

    // ---- objects ----

    void Build(const Entry& entry) {
        const Json& json = *entry.json;
        const std::string where = entry.parentPath.empty() ? std::string() : entry.parentPath;
        if (!json.is_object())
            return Fail(where, Index(entry.list, entry.index) + ": " + Got("an object {\"name\": ...}", json));
        const bool placed = json.contains("template");
        const Json* name = Member(json, "name");
        if (name && !ValidName(*name))
            return Fail(where, Index(entry.list, entry.index) + ": name: " + Got("a text without '/'", *name));
        if (!placed && !name) return Fail(where, Index(entry.list, entry.index) + ": an object needs a \"name\"");

        GameObject* object = placed ? Place(json, entry, name) : &NewObject(scene, entry.parent, name->get_ref<const std::string&>());
        if (!object) return;
        if (!entry.parent && !root) root = object;
        const std::string path = entry.parentPath + "/" + object->name();
        if (!CheckKeys(json, placed ? Names(placedKeys) : Names(objectKeys), path)) return;
        if (!ApplyObjectKeys(*object, json, path)) return;
        if (!ApplyComponents(*object, json, path, false)) return;
        if (placed && !ApplyOverrides(*object, json, path)) return;
        QueueChildren(*object, json, path);
    }

    static bool ValidName(const Json& name) {
        return name.is_string() && !name.get_ref<const std::string&>().empty() &&
               name.get_ref<const std::string&>().find('/') == std::string::npos;
    }

    GameObject* Place(const Json& json, const Entry& entry, const Json* name) {
        const Json& reference = *Member(json, "template");
        std::string shownName;
        if (name) shownName = name->get_ref<const std::string&>();
        else if (reference.is_string()) shownName = Stem(reference.get_ref<const std::string&>());
        const std::string path = entry.parentPath + "/" + shownName;
        if (!reference.is_string() || reference.get_ref<const std::string&>().empty())
            return Fail(path, "template: " + Got("a template file (\"prefabs/X.json\")", reference)), nullptr;
        std::string problem;
        const GameObject* original = SceneLoader::LoadTemplate(reference.get_ref<const std::string&>(), problem);
        if (!original) return Fail(path, "template: " + problem), nullptr;
        GameObject* copy = Instantiator::CopyInactive(*original, entry.parent, false, &scene);
        if (name) copy->SetName(shownName);
        return copy;
    }

    bool CheckKeys(const Json& json, Names allowed, const std::string& path) {
        for (const auto& item : json.items())
            if (!Contains(allowed, item.key()))
                return Fail(path, "unknown key '" + item.key() + "' (the keys here are: " + Join(allowed) + ")"), false;
        return true;
    }

    bool ApplyObjectKeys(GameObject& object, const Json& json, const std::string& path) {
        Problem problem;
        std::string text;
        if (const Json* value = Member(json, "name")) {
            if (!ValidName(*value)) return Fail(path, "name: " + Got("a text without '/'", *value)), false;
            object.SetName(value->get_ref<const std::string&>());
        }
        if (const Json* value = Member(json, "tag")) {
            if ((problem = ReadString(*value, text))) return Fail(path, "tag: " + *problem), false;
            object.SetTag(text);
        }
        if (const Json* value = Member(json, "layer")) {
            int layer = 0;
            if (ReadInt(*value, layer) || layer < 0 || layer > 31)
                return Fail(path, "layer: " + Got("a layer number 0..31", *value)), false;
            object.SetLayer(layer);
        }
        if (const Json* value = Member(json, "active")) {
            bool active = true;
            if ((problem = ReadBool(*value, active))) return Fail(path, "active: " + *problem), false;
            SetActiveSelf(object, active);
        }
        Transform& transform = object.transform();
        Vector3 vector;
        if (const Json* value = Member(json, "position")) {
            if ((problem = ReadVector3(*value, vector))) return Fail(path, "position: " + *problem), false;
            transform.SetLocalPosition(vector);
        }
        if (const Json* value = Member(json, "rotation")) {
            Quaternion rotation;
            if ((problem = ReadQuaternion(*value, rotation))) return Fail(path, "rotation: " + *problem), false;
            transform.SetLocalRotation(rotation);
        }
        if (const Json* value = Member(json, "scale")) {
            if ((problem = ReadVector3(*value, vector))) return Fail(path, "scale: " + *problem), false;
            transform.SetLocalScale(vector);
        }
        return true;
    }

    void QueueChildren(GameObject& object, const Json& json, const std::string& path) {
        const Json* children = Member(json, "children");
        if (!children) return;
        if (!children->is_array()) return Fail(path, "children: " + Got("a list of objects", *children));
        for (std::size_t i = 0; i < children->size(); ++i)
            queue.push_back({&(*children)[i], &object.transform(), path, "children", i});
    }

    // ---- components ----

    bool ApplyComponents(GameObject& object, const Json& json, const std::string& path, bool reuseExisting) {
        const Json* components = Member(json, "components");
        if (!components) return true;
        if (!components->is_array()) return Fail(path, "components: " + Got("a list of components", *components)), false;
        for (std::size_t i = 0; i < components->size() && !Failed(); ++i)
            ApplyComponent(object, (*components)[i], path, Index("components", i), reuseExisting);
        return !Failed();
    }

    void ApplyComponent(GameObject& object, const Json& json, const std::string& path, const std::string& where,
                        bool reuseExisting) {
        if (!json.is_object()) return Fail(path, where + ": " + Got("a component {\"type\": \"Name\", ...}", json));
        const Json* type = Member(json, "type");
        if (!type || !type->is_string()) return Fail(path, where + ": a component needs a \"type\" (its registered name)");
        const std::string& typeName = type->get_ref<const std::string&>();
        const ComponentType* componentType = TypeRegistry::Find(typeName);
        if (!componentType) return Fail(path, where + ": unknown component type '" + typeName + "'");
        if (componentType == &TypeRegistry::TypeOf<Transform>())
            return Fail(path, where + ": the Transform is set with \"position\", \"rotation\" and \"scale\" on the object");

        Component* component = reuseExisting ? object.GetComponent(typeName) : nullptr;
        if (!component) {
            if (!componentType->create) return Fail(path, where + ": " + typeName + " can't be added (it is abstract)");
            component = AddComponentQuietly(object, *componentType);
        }
        if (const Json* enabled = Member(json, "enabled")) {
            bool on = true;
            if (auto problem = ReadBool(*enabled, on)) return Fail(path, typeName + ".enabled: " + *problem);
            SetEnabledQuietly(*component, on);
        }
        FieldReader reader(FieldReader::Pass::Values, json, typeName, *this);
        Binder binder(reader);
        component->Bind(binder);
        reader.CheckUnknownFields();
        if (!reader.ok()) return Fail(path, reader.problem());
        if (reader.sawReferences()) deferred.push_back({component, &json, typeName});
    }

    // ---- template placements ----

    bool ApplyOverrides(GameObject& placed, const Json& json, const std::string& path) {
        const Json* overrides = Member(json, "overrides");
        if (!overrides) return true;
        if (!overrides->is_array()) return Fail(path, "overrides: " + Got("a list of overrides", *overrides)), false;
        for (std::size_t i = 0; i < overrides->size() && !Failed(); ++i) ApplyOverride(placed, (*overrides)[i], path, i);
        return !Failed();
    }

    void ApplyOverride(GameObject& placed, const Json& json, const std::string& path, std::size_t index) {
        const std::string where = Index("overrides", index);
        if (!json.is_object()) return Fail(path, where + ": " + Got("an override {\"path\": \"Child/Name\", ...}", json));
        for (const auto& item : json.items())
            if (!Contains(overrideKeys, item.key()))
                return Fail(path, where + ": unknown key '" + item.key() + "' (the keys here are: " + Join(overrideKeys) + ")");
        const Json* relative = Member(json, "path");
        if (!relative || !relative->is_string())
            return Fail(path, where + ": an override needs a \"path\" (\"\" for the placed object itself)");
        const std::string& inside = relative->get_ref<const std::string&>();
        GameObject* target = &placed;
        if (!inside.empty()) {
            Transform* found = placed.transform().Find(inside);
            if (!found) return Fail(path, where + ": no object '" + inside + "' inside the placed template");
            target = &found->gameObject();
        }
        std::string targetPath = path + (inside.empty() ? "" : "/" + inside);
        if (!ApplyObjectKeys(*target, json, targetPath)) return;
        targetPath = target->Path();
        if (!ApplyComponents(*target, json, targetPath, true)) return;
        QueueChildren(*target, json, targetPath);
    }

    // ---- references ----

    void Resolve(const Deferred& pending) {
        FieldReader reader(FieldReader::Pass::References, *pending.json, pending.typeName, *this);
        Binder binder(reader);
        pending.component->Bind(binder);
        if (!reader.ok()) Fail(pending.component->gameObject().Path(), reader.problem());
    }

    GameObject* FindObject(const std::string& reference, std::string& problem) override {
        if (reference.starts_with(templatePrefix)) {
            GameObject* found = SceneLoader::LoadTemplate(std::string_view(reference).substr(templatePrefix.size()), problem);
            if (!found) problem = "template: " + problem;
            return found;
        }
        if (reference.empty() || reference.front() != '/') {
            problem = "expected a path from the roots (\"/Root/Child\"), got '" + reference + "'";
            return nullptr;
        }
        GameObject* found = scene.FindByPath(reference, true);
        if (!found) problem = "no object '" + reference + "' (dangling reference)";
        return found;
    }
};

// ---- the builder ----

SceneBuilder::SceneBuilder(std::string fileName, std::string text, FileKind kind, Scene& target)
    : work_(std::make_unique<Work>(std::move(fileName), std::move(text), kind, target)) {}

// Defined here and not in the header because Work has to be a complete type where its unique_ptr
// is destroyed.
SceneBuilder::~SceneBuilder() = default;


bool SceneBuilder::Parse() {
    // A second call gives the first result again; the source text is gone by then and can't be
    // parsed twice.
    if (work_->parsed || work_->Failed()) return !work_->Failed();
    // The result of Guarded is not used, since it is also true after an exception. Failed()
    // decides.
    work_->Guarded([&] { return work_->Parse(); });
    return !work_->Failed();
}

bool SceneBuilder::BuildObjects(std::size_t budget) {
    // true also when the build has failed, so a caller has to ask Failed() before going on to the
    // references.
    return work_->Guarded([&] { return work_->BuildObjects(budget); });
}

bool SceneBuilder::ResolveReferences(std::size_t budget) {
    return work_->Guarded([&] { return work_->ResolveReferences(budget); });
}

bool SceneBuilder::BuildAll() {
    constexpr std::size_t everything = static_cast<std::size_t>(-1);
    // The steps return true on failure too, hence the last test. With the largest budget there is,
    // one call of each step finishes it.
    return Parse() && BuildObjects(everything) && ResolveReferences(everything) && !Failed();
}

bool SceneBuilder::Failed() const { return work_->Failed(); }
const std::string& SceneBuilder::Error() const { return work_->error; }
// The larger of the two, so that the number built can't exceed the total shown.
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
    // Passes the ownership to the scene. The object itself does not move in memory, so the
    // reference taken above stays valid.
    scene.Adopt(std::move(owned));
    if (parent) {
        // Both ends of the link have to be set, the parent in the child and the child in the
        // parent's list. An object without a parent goes into the scene's list of roots instead,
        // where FindByPath starts.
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
    // The owner and the type are set here, before the component is bound or asked for its object.
    // The pointer returned stays good after the move, as the object's list holds the component by
    // unique_ptr.
    component->gameObject_ = &object;
    component->type_ = &type;
    object.components_.push_back(std::move(made));
    return component;
}

// Just stores the flag. It takes effect when Scene::SetLive refreshes the activation of the roots.
void SceneBuilder::SetActiveSelf(GameObject& object, bool active) { object.activeSelf_ = active; }

void SceneBuilder::SetEnabledQuietly(Component& component, bool enabled) { component.enabled_ = enabled; }

void SceneBuilder::MoveHierarchy(GameObject& root, Scene& to) {
    Scene* from = root.scene();
    // Does nothing for an object without a scene, one already in the target, or one with a parent:
    // moving part of a hierarchy would leave a parent and its child in different scenes.
    if (!from || from == &to || root.ParentObject()) return;
    from->RemoveRoot(root);
    root.ForEachInHierarchy([&](GameObject& moved) {
        // Ownership passes one object at a time, while the objects keep their addresses and their
        // parent and child links. The lists of roots are changed separately, before and after,
        // because Release and Adopt don't touch them.
        to.Adopt(from->Release(moved));
        return true;
    });
    to.AddRoot(root);
}

} // namespace Platform
