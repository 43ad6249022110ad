#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Routine.h"

namespace Platform {

class Component;

/// Resumes the routines of every component once a frame, each when its wait is over.
/// Resuming allocates nothing: routine frames are made when a routine starts.
class RoutineRunner {
public:
    static RoutineRunner& Current();

    RoutineHandle Start(Component& owner, Routine routine, std::string_view name);
    void Stop(RoutineHandle handle);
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
    struct Entry {
        Routine root;
        std::coroutine_handle<> resumePoint;  // the innermost routine that waits
        Component* owner = nullptr;
        std::string name;
        Wait wait;
        std::uint64_t id = 0;
        bool running = false;
        bool stopped = false;
        bool finished = false;
    };
    bool Due(const Entry& entry, bool endOfFrame) const;
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();
    void ResumeWhere(bool endOfFrame);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Entry>> spare_;
    Entry* running_ = nullptr;
    std::uint64_t nextId_ = 1;
    std::size_t live_ = 0;
    std::size_t finishedSinceCompact_ = 0;
    int resuming_ = 0;
};

} // namespace Platform
