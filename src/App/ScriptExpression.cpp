#include "App/ScriptExpression.h"

#include <map>

#include "App/Selector.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/FieldPath.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/TypeRegistry.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Services/AdService.h"
#include "Platform/Services/DriverHooks.h"

namespace App {
namespace {

using Platform::FieldPath;
using Result = ScriptExpression::Result;

/// How many words follow each expression's name (-1: one or more, joined as written).
const std::map<std::string, int, std::less<>>& Arity() {
    // A new expression needs an entry here and a branch in Evaluate. The count also guards
    // Evaluate, which indexes its arguments without checking.
    static const std::map<std::string, int, std::less<>> arity = {
        {"text", 1},        {"active", 1},   {"exists", 1},    {"field", 2},  {"pref", 1},
        {"session", 1},     {"timescale", 0}, {"physicsstep", 0}, {"scene", 0}, {"time", 0},
        {"realtime", 0},    {"frame", 0},    {"clock", 0},     {"log", -1},   {"lastlog", 0},
        {"analytics", 1},   {"lastanalytics", 0}, {"ads", 2}, {"adbanner", 1}, {"adscreen", 0},
    };
    return arity;
}

// The braces fill Result in member order: ok, value, error. Reordering those fields would swap
// value and error without a compile error.
Result Value(std::string value) { return {true, std::move(value), {}}; }
Result Error(std::string error) { return {false, {}, std::move(error)}; }
Result Number(double value) { return Value(FieldPath::FormatNumber(value)); }
Result Flag(bool value) { return Value(value ? "true" : "false"); }

/// Finds the first component of an object with a bound text field named "text".
class TextFinder final : public Platform::FieldVisitor {
public:
    void Field(std::string_view name, std::string& value) override {
        // Keeps the first match and ignores later ones. The pointer leads to the string bound by
        // the component itself, so it must be used while that component lives; TextOf copies the
        // string at once.
        if (!found && name == "text") found = &value;
    }
    bool Done() const override { return found != nullptr; }
    std::string* found = nullptr;
};

Result TextOf(Platform::GameObject& object) {
    for (const auto& component : object.components()) {
        // A new finder for each component, tried in the object's component order, so the first
        // component with such a field decides. An empty text still counts as found, because the
        // pointer is tested and not the string.
        TextFinder finder;
        Platform::Binder binder(finder);
        component->Bind(binder);
        if (finder.found) return Value(*finder.found);
    }
    return Error(object.Path() + " has no text (no component with a bound field named text)");
}

Result Pref(const std::string& key) {
    const auto stored = Platform::Engine::Current().preferences.Get(key);
    // A key that was never stored is a value and not an error. Of the stored kinds, int and float
    // are tried first; whatever is left must be a string, or std::get would throw.
    if (!stored) return Value("<none>");
    if (const int* i = std::get_if<int>(&*stored)) return Value(std::to_string(*i));
    if (const float* f = std::get_if<float>(&*stored)) return Number(*f);
    return Value(std::get<std::string>(*stored));
}

Result Session(const std::string& field) {
    const auto fields = Platform::TypeRegistry::FindStatic(ScriptExpression::sessionGroup);
    if (!fields) return Error("no SessionManager fields are registered in this build");
    // Static fields belong to no object, so the group found by name takes the place a selector has
    // in `field`.
    FieldPath::Result read = FieldPath::ReadStatic(fields, field);
    if (!read.ok) return Error("SessionManager: " + read.error);
    return Value(read.value);
}

Result Ads(const std::string& kind, const std::string& placement) {
    // The kind is checked here, so a misspelt one stops with an error instead of reaching the
    // counter. The placement is passed on as text, unlike in adbanner, which needs a number to
    // compare.
    if (kind != "interstitial" && kind != "banner" && kind != "rewarded")
        return Error("ads: unknown kind " + kind + " (interstitial, banner or rewarded)");
    return Value(std::to_string(Platform::DriverHooks::Current().AdRequestCount(kind, placement)));
}

/// Whether a banner view shows at the placement now.
Result AdBanner(const std::string& placement) {
    const auto number = FieldPath::ParseNumber(placement);
    if (!number) return Error("adbanner: the placement is a number, not " + placement);
    // Both tests must hold for the same view: a hidden banner at the placement does not count, nor
    // does a shown one elsewhere.
    for (const auto& view : Platform::AdService::Current().bannerViews())
        if (view->shown() && view->placement() == static_cast<int>(*number)) return Flag(true);
    return Flag(false);
}

/// The full-screen ad on screen: "interstitial N", "rewarded N" or <none>.
Result AdScreen() {
    auto& ads = Platform::AdService::Current();
    // The interstitial is asked first, so it is the one named should both kinds report showing.
    if (const auto* shown = ads.interstitial()) return Value("interstitial " + std::to_string(shown->placement));
    if (ads.rewardedVideoShowing()) return Value("rewarded " + std::to_string(ads.rewardedPlacement()));
    return Value("<none>");
}

// Runs f only when the selector finds an object, so f can take a reference. A malformed selector
// and a missing object both end as errors here; `exists` needs to tell them apart and calls
// Selector::Find itself.
template <class F>
Result WithObject(const std::string& selector, F f) {
    const Selector::Found found = Selector::Find(selector);
    if (!found.object) return Error(found.error);
    return f(*found.object);
}

} // namespace

std::optional<ScriptExpression> ScriptExpression::Parse(const ScriptLine& line, std::size_t first, std::size_t last,
                                                        std::string& error) {
    // This must come before the count below: with first equal to last, the unsigned last - first -
    // 1 would wrap round to a huge number.
    if (first >= last) {
        error = "an expression is missing";
        return std::nullopt;
    }
    ScriptExpression expression;
    expression.kind_ = line.word(first);
    expression.written_ = line.Span(first, last);
    const auto arity = Arity().find(expression.kind_);
    if (arity == Arity().end()) {
        error = "unknown expression " + expression.kind_ +
                " (expressions: text, active, exists, field, pref, session, timescale, physicsstep, scene, time, "
                "realtime, frame, clock, log, lastlog, analytics, lastanalytics, ads, adbanner, adscreen)";
        return std::nullopt;
    }
    // The name itself is not counted. For `field SEL PATH` at words 1 to 3, first is 1 and last is
    // 4, so given is 4 - 1 - 1 = 2, as the table asks.
    const std::size_t given = last - first - 1;
    if (arity->second < 0) {
        if (given == 0) {
            error = expression.kind_ + " needs a pattern";
            return std::nullopt;
        }
        // The pattern is taken as one span and not rebuilt from words, so two spaces inside it
        // stay two spaces.
        expression.args_.emplace_back(line.Span(first + 1, last));
        return expression;
    }
    // The negative count was dealt with above, so the cast to an unsigned type can't turn -1 into
    // a huge number.
    if (given != static_cast<std::size_t>(arity->second)) {
        error = expression.kind_ + " takes " + std::to_string(arity->second) + " word(s) after it, got " +
                std::to_string(given);
        return std::nullopt;
    }
    for (std::size_t i = first + 1; i < last; ++i) expression.args_.emplace_back(line.word(i));
    return expression;
}

ScriptExpression::Result ScriptExpression::Evaluate() const {
    using Platform::GameObject;
    using Platform::Time;
    const std::string& kind = kind_;
    if (kind == "text") return WithObject(args_[0], [](GameObject& object) { return TextOf(object); });
    if (kind == "active")
        return WithObject(args_[0], [](GameObject& object) { return Flag(object.activeInHierarchy()); });
    if (kind == "exists") {
        // An object that isn't there gives false, but a selector that makes no sense is an error.
        // `exists tag:Hud` is false when nothing active has the tag, while `exists hud` fails, so
        // a typing mistake does not pass for an absent object.
        const Selector::Found found = Selector::Find(args_[0]);
        if (found.malformed) return Error(found.error);
        return Flag(found.object != nullptr);
    }
    if (kind == "field")
        return WithObject(args_[0], [&](GameObject& object) {
            // Capturing by reference is enough, because WithObject calls the lambda before it
            // returns.
            FieldPath::Result read = FieldPath::Read(object, args_[1]);
            return read.ok ? Value(read.value) : Error(read.error);
        });
    if (kind == "pref") return Pref(args_[0]);
    if (kind == "session") return Session(args_[0]);
    if (kind == "timescale") return Number(Time::timeScale());
    if (kind == "physicsstep") return Number(Time::fixedDeltaTime());
    if (kind == "scene") {
        const Platform::Scene* scene = Platform::SceneManager::ActiveScene();
        return Value(scene ? scene->name() : "<none>");
    }
    if (kind == "time") return Number(Time::time());
    if (kind == "realtime") return Number(Time::realtimeSinceStartup());
    if (kind == "frame") return Number(static_cast<double>(Time::frameCount()));
    if (kind == "clock") return Value(Platform::WallClock::NowText());
    if (kind == "log") return Number(static_cast<double>(Platform::Log::CountContaining(args_[0])));
    // The empty log is ruled out before the last line is asked for.
    if (kind == "lastlog") return Value(Platform::Log::Lines().empty() ? "<none>" : Platform::Log::Last());
    if (kind == "analytics") return Number(Platform::DriverHooks::Current().AnalyticsCount(args_[0]));
    if (kind == "lastanalytics") {
        const std::string& last = Platform::DriverHooks::Current().LastAnalyticsEvent();
        return Value(last.empty() ? "<none>" : last);
    }
    if (kind == "ads") return Ads(args_[0], args_[1]);
    if (kind == "adbanner") return AdBanner(args_[0]);
    if (kind == "adscreen") return AdScreen();
    // Parse lets through only names in the table, so a parsed expression gets here only if a name
    // is added there without a branch above.
    return Error("unknown expression " + kind);
}

} // namespace App
