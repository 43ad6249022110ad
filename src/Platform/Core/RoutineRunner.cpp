#include "Platform/Core/RoutineRunner.h"

#include <cassert>

#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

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
    std::unique_ptr<Entry> made;
    if (!spare_.empty()) {
        made = std::move(spare_.back());
        spare_.pop_back();
    } else {
        made = std::make_unique<Entry>();
    }
    Entry& entry = *made;
    const std::coroutine_handle<> first = routine.GetHandle();
    entry.root = std::move(routine);
    entry.owner = &owner;
    entry.name.assign(name);
    entry.id = nextId_++;
    entry.slot = static_cast<std::uint32_t>(slots_.size());
    entry.previousOfOwner = nullptr;
    entry.nextOfOwner = owner.firstRoutine_;
    if (entry.nextOfOwner) entry.nextOfOwner->previousOfOwner = &entry;
    owner.firstRoutine_ = &entry;
    const RoutineHandle handle{entry.id};
    Slot& slot = slots_.emplace_back();
    slot.resumePoint = first;
    slot.entry = std::move(made);
    ++live_;
    Resume(slots_.size() - 1);  // runs up to its first wait
    return handle;
}

void RoutineRunner::Suspend(std::coroutine_handle<> handle, const Wait& wait) {
    assert(running_ != none && "a routine waits outside the routine runner");
    if (running_ == none) return;
    Slot& slot = slots_[running_];
    slot.resumePoint = handle;
    // Field by field: the wait was just written that way, so each read is served from the store.
    slot.wait.kind = wait.kind;
    slot.wait.until = wait.until;
    slot.wait.frame = wait.frame;
    slot.wait.condition = wait.condition;
    slot.wait.context = wait.context;
    slot.suspended = true;
    if (wait.kind == Wait::Kind::EndOfFrame) endOfFrameWaits_ = true;
}

void RoutineRunner::Resume(std::size_t index) {
    const std::size_t outer = running_;
    running_ = index;
    Slot& slot = slots_[index];
    slot.running = true;
    slot.suspended = false;
    const std::coroutine_handle<> resumePoint = slot.resumePoint;  // the table may move while it runs
    resumePoint.resume();
    running_ = outer;
    Slot& after = slots_[index];  // routines it started may have grown the table
    after.running = false;
    // A routine that did not reach a wait has run to its end.
    if (!after.suspended || after.stopped) Finish(index);
}

void RoutineRunner::Finish(std::size_t index) {
    Slot& slot = slots_[index];
    Entry& entry = *slot.entry;
    Component& owner = *entry.owner;
    if (entry.previousOfOwner) entry.previousOfOwner->nextOfOwner = entry.nextOfOwner;
    else owner.firstRoutine_ = entry.nextOfOwner;
    if (entry.nextOfOwner) entry.nextOfOwner->previousOfOwner = entry.previousOfOwner;
    entry.previousOfOwner = entry.nextOfOwner = nullptr;
    entry.owner = nullptr;
    slot.stopped = true;
    slot.running = false;
    --live_;
    ++finishedSinceCompact_;
    Routine frame = std::move(entry.root);
    spare_.push_back(std::move(slot.entry));
    // Last: freeing the frame runs the destructors of its locals, which may stop or start routines.
    frame.Reset();
}

template <class Accepts>
void RoutineRunner::StopWhere(Component& owner, Accepts accepts) {
    Entry* entry = owner.firstRoutine_;
    while (entry) {
        Slot& slot = slots_[entry->slot];
        if (slot.stopped || !accepts(*entry)) {
            entry = entry->nextOfOwner;
            continue;
        }
        slot.stopped = true;
        if (slot.running) {  // a running routine ends at its next wait
            entry = entry->nextOfOwner;
            continue;
        }
        Finish(entry->slot);
        entry = owner.firstRoutine_;  // freeing a frame may have changed the list
    }
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (Slot& slot : slots_) {
        if (slot.entry && slot.entry->id == handle.id) {
            Stop(*slot.entry->owner, handle);
            return;
        }
    }
}

void RoutineRunner::Stop(Component& owner, RoutineHandle handle) {
    StopWhere(owner, [&](const Entry& entry) { return entry.id == handle.id; });
}

void RoutineRunner::Stop(Component& owner, std::string_view name) {
    StopWhere(owner, [&](const Entry& entry) { return entry.name == name; });
}

void RoutineRunner::StopAll(Component& owner) {
    StopWhere(owner, [](const Entry&) { return true; });
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view name) const {
    for (const Entry* entry = owner.firstRoutine_; entry; entry = entry->nextOfOwner)
        if (!slots_[entry->slot].stopped && entry->name == name) return true;
    return false;
}

namespace {
/// The moment a pass looks at the waits.
struct Now {
    double gameTime, realTime;
    std::uint64_t frame;
    bool endOfFrame;
};

/// Whether the wait is over, short of testing a condition.
bool OverByClock(const Wait& wait, const Now& now) {
    if (now.endOfFrame) return wait.kind == Wait::Kind::EndOfFrame;
    switch (wait.kind) {
        case Wait::Kind::NextFrame: return now.frame > wait.frame;
        case Wait::Kind::GameTime: return now.gameTime >= wait.until;
        case Wait::Kind::RealTime: return now.realTime >= wait.until;
        case Wait::Kind::Condition: return now.frame > wait.frame;
        case Wait::Kind::EndOfFrame: return false;
    }
    return false;
}

constexpr std::size_t prefetchDistance = 4;
} // namespace

void RoutineRunner::ResumeWhere(bool endOfFrame) {
    ++resuming_;
    const Now now{Time::time() + 1e-9, Time::realtimeSinceStartup() + 1e-9, Time::frameCount(), endOfFrame};
    // Routines started during the walk have run their first part already; they wait for the next.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Frames lie apart in memory: fetch the frame of one due a few places ahead while resuming this one.
        if (i + prefetchDistance < count) {
            const Slot& ahead = slots_[i + prefetchDistance];
            if (OverByClock(ahead.wait, now)) __builtin_prefetch(ahead.resumePoint.address());
        }
        const Slot& slot = slots_[i];  // read afresh: a resume may grow the table
        if (!slot.entry || slot.running || !OverByClock(slot.wait, now)) continue;
        // The condition lives in the frame: it is tested only while the routine is there.
        if (slot.wait.kind == Wait::Kind::Condition && !endOfFrame && !slot.wait.condition(slot.wait.context)) continue;
        Resume(i);
    }
    --resuming_;
    if (resuming_ == 0 && finishedSinceCompact_ > 0) Compact();
}

void RoutineRunner::ResumeDue() { ResumeWhere(false); }
void RoutineRunner::ResumeEndOfFrame() {
    if (!endOfFrameWaits_) return;  // the usual frame: nobody waits for its end
    endOfFrameWaits_ = false;
    ResumeWhere(true);
}

void RoutineRunner::Compact() {
    std::size_t kept = 0;
    for (Slot& slot : slots_) {
        if (!slot.entry) continue;
        slot.entry->slot = static_cast<std::uint32_t>(kept);
        if (&slots_[kept] != &slot) slots_[kept] = std::move(slot);
        ++kept;
    }
    slots_.resize(kept);
    finishedSinceCompact_ = 0;
}

void RoutineRunner::Clear() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].entry && !slots_[i].running) Finish(i);
    Compact();
}

} // namespace Platform
