#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Routine.h"

namespace Platform {

class Component;

namespace detail {
/// One started routine, as its owner and the stop calls see it. Its owner links its own routines,
/// so stopping them by name or all at once looks only at that component's.
struct RoutineEntry {
    Routine root;
    Component* owner = nullptr;
    RoutineEntry* nextOfOwner = nullptr;
    RoutineEntry* previousOfOwner = nullptr;
    std::string name;
    std::uint64_t id = 0;
    std::uint32_t slot = 0;  // where it is in the runner's table
};
} // namespace detail

/// Resumes the routines of every component once a frame, each when its wait is over.
/// Resuming allocates nothing: routine frames are made when a routine starts.
class RoutineRunner {
public:
    static RoutineRunner& Current();

    RoutineHandle Start(Component& owner, Routine routine, std::string_view name);
    void Stop(RoutineHandle handle);
    void Stop(Component& owner, RoutineHandle handle);
    void Stop(Component& owner, std::string_view name);
    void StopAll(Component& owner);
    bool IsRunning(const Component& owner, std::string_view name) const;

    /// Resumes every routine whose wait is over (the frame's routine step).
    void ResumeDue();
    /// Resumes the routines that wait for the end of the frame.
    void ResumeEndOfFrame();
    void Clear();
    std::size_t Count() const { return live_; }

    /// Called by the awaitables: records the wait of the routine now running.
    void Suspend(std::coroutine_handle<> handle, const Wait& wait);

private:
    using Entry = detail::RoutineEntry;
    /// The table the frame walks: what resuming needs, side by side, so that a routine that is not
    /// due costs a look at its wait and one that is due a jump into its frame. An empty entry is a
    /// finished routine, dropped at compaction.
    struct Slot {
        Wait wait;
        std::coroutine_handle<> resumePoint;  // the innermost routine that waits
        std::unique_ptr<Entry> entry;
        bool running = false;
        bool stopped = false;
        bool suspended = false;  // it reached a wait in its last resume (else it has ended)
    };
    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    template <class Accepts>
    void StopWhere(Component& owner, Accepts accepts);
    void Resume(std::size_t index);
    void Finish(std::size_t index);
    void Compact();
    void ResumeWhere(bool endOfFrame);

    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Entry>> spare_;
    std::size_t running_ = none;  // the slot of the routine now running
    std::uint64_t nextId_ = 1;
    std::size_t live_ = 0;
    std::size_t finishedSinceCompact_ = 0;
    int resuming_ = 0;
    bool endOfFrameWaits_ = false;  // some routine waits for the end of this frame
};

} // namespace Platform
