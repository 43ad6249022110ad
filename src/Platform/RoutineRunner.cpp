#include "Platform/RoutineRunner.h"

#include <cassert>

#include "Platform/Component.h"
#include "Platform/Engine.h"
#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Time.h"

namespace Platform {

RoutineRunner& RoutineRunner::Current() { return Engine::Current().routines; }

void detail::SuspendCurrentRoutine(std::coroutine_handle<> handle, const Wait& wait) {
    RoutineRunner::Current().Suspend(handle, wait);
}
double detail::GameTimeNow() { return Time::time(); }
double detail::RealTimeNow() { return Time::realtimeSinceStartup(); }
std::uint64_t detail::FrameNow() { return Time::frameCount(); }

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine, std::string_view name) {
    if (!routine.Valid()) return {};
    if (!owner.gameObject().activeInHierarchy() || owner.destroying_) {
        Log::Write("Routine '" + std::string(name) + "' couldn't be started because " + owner.gameObject().name() +
                   (owner.destroying_ ? " is being destroyed" : " is inactive"));
        return {};
    }
    std::unique_ptr<Entry> entry;
    if (!spare_.empty()) {
        entry = std::move(spare_.back());
        spare_.pop_back();
    } else {
        entry = std::make_unique<Entry>();
    }
    entry->resumePoint = routine.GetHandle();
    entry->root = std::move(routine);
    entry->owner = &owner;
    entry->name.assign(name);
    entry->wait = {};
    entry->id = nextId_++;
    entry->running = entry->stopped = entry->finished = false;
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    ++owner.routineCount_;
    ++live_;
    Resume(started);  // runs up to its first wait
    return {started.id};
}

void RoutineRunner::Suspend(std::coroutine_handle<> handle, const Wait& wait) {
    assert(running_ && "a routine waits outside the routine runner");
    if (!running_) return;
    running_->resumePoint = handle;
    running_->wait = wait;
}

void RoutineRunner::Resume(Entry& entry) {
    Entry* outer = running_;
    running_ = &entry;
    entry.running = true;
    entry.resumePoint.resume();
    entry.running = false;
    running_ = outer;
    if (entry.root.Done() || entry.stopped) Finish(entry);
}

void RoutineRunner::Finish(Entry& entry) {
    if (entry.finished) return;
    entry.finished = true;
    entry.stopped = true;
    --entry.owner->routineCount_;
    --live_;
    ++finishedSinceCompact_;
    entry.owner = nullptr;
    entry.root.Reset();  // frees the frame and every nested routine inside it
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& entry : entries_) {
        if (entry->id != handle.id || entry->finished) continue;
        entry->stopped = true;
        if (!entry->running) Finish(*entry);  // a running routine ends at its next wait
        return;
    }
}

void RoutineRunner::Stop(Component& owner, std::string_view name) {
    if (owner.routineCount_ == 0) return;
    for (auto& entry : entries_) {
        if (entry->owner != &owner || entry->finished || entry->name != name) continue;
        entry->stopped = true;
        if (!entry->running) Finish(*entry);
    }
}

void RoutineRunner::StopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& entry : entries_) {
        if (entry->owner != &owner || entry->finished) continue;
        entry->stopped = true;
        if (!entry->running) Finish(*entry);
    }
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view name) const {
    if (owner.routineCount_ == 0) return false;
    for (const auto& entry : entries_)
        if (entry->owner == &owner && !entry->stopped && entry->name == name) return true;
    return false;
}

bool RoutineRunner::Due(const Entry& entry, bool endOfFrame) const {
    if (entry.finished || entry.running) return false;
    const Wait& wait = entry.wait;
    if (endOfFrame) return wait.kind == Wait::Kind::EndOfFrame;
    switch (wait.kind) {
        case Wait::Kind::NextFrame: return Time::frameCount() > wait.frame;
        case Wait::Kind::GameTime: return Time::time() >= wait.until - 1e-9;
        case Wait::Kind::RealTime: return Time::realtimeSinceStartup() >= wait.until - 1e-9;
        case Wait::Kind::Condition: return Time::frameCount() > wait.frame && wait.condition(wait.context);
        case Wait::Kind::EndOfFrame: return false;
    }
    return false;
}

void RoutineRunner::ResumeWhere(bool endOfFrame) {
    ++resuming_;
    // Routines started during the walk have run their first part already; they wait for the next.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (Due(entry, endOfFrame)) Resume(entry);
    }
    --resuming_;
    if (resuming_ == 0 && finishedSinceCompact_ > 0) Compact();
}

void RoutineRunner::ResumeDue() { ResumeWhere(false); }
void RoutineRunner::ResumeEndOfFrame() { ResumeWhere(true); }

void RoutineRunner::Compact() {
    std::size_t kept = 0;
    for (auto& entry : entries_) {
        if (entry->finished) spare_.push_back(std::move(entry));
        else entries_[kept++] = std::move(entry);
    }
    entries_.resize(kept);
    finishedSinceCompact_ = 0;
}

void RoutineRunner::Clear() {
    for (auto& entry : entries_)
        if (!entry->finished) Finish(*entry);
    Compact();
}

} // namespace Platform
