#pragma once
// Static multicast events. Handlers run in the order they were added; raising with no handler
// does nothing. Adding or removing during a raise is safe: a handler added during a raise runs
// from the next raise on, a handler removed during a raise is skipped at once.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform {

/// Identifies one added handler, for removing it.
struct Connection {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
/// What identifies a member-function handler: its object and its method.
struct HandlerKey {
    const void* object = nullptr;
    std::array<unsigned char, 16> method{};
    bool operator==(const HandlerKey&) const = default;
    template <class T, class M>
    static HandlerKey Of(const T* object, M method) {
        static_assert(sizeof(M) <= 16, "member function pointer too large");
        HandlerKey key;
        key.object = object;
        std::memcpy(key.method.data(), &method, sizeof(M));
        return key;
    }
};

template <class Signature>
class HandlerList;

template <class R, class... Args>
class HandlerList<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    Connection Add(Function handler) { return AddEntry(std::move(handler), {}); }
    template <class T>
    Connection Add(T* object, R (T::*method)(Args...)) {
        return AddEntry([object, method](Args... args) -> R { return (object->*method)(std::forward<Args>(args)...); },
                        HandlerKey::Of(object, method));
    }
    void Remove(Connection connection) {
        for (auto& entry : entries_)
            if (entry->alive && entry->id == connection.id) { Kill(*entry); break; }
        CompactIfIdle();
    }
    /// Removes the most recently added handler of this object and method.
    template <class T>
    void Remove(T* object, R (T::*method)(Args...)) {
        const HandlerKey key = HandlerKey::Of(object, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if ((*it)->alive && (*it)->key == key) { Kill(**it); break; }
        CompactIfIdle();
    }
    /// Removes every handler of this object.
    void RemoveAll(const void* object) {
        for (auto& entry : entries_)
            if (entry->alive && entry->key.object == object) Kill(*entry);
        CompactIfIdle();
    }
    void Clear() {
        for (auto& entry : entries_)
            if (entry->alive) Kill(*entry);
        CompactIfIdle();
    }
    bool HasHandlers() const { return live_ > 0; }
    std::size_t Count() const { return live_; }

protected:
    struct Entry {
        Function function;
        HandlerKey key;
        std::uint64_t id = 0;
        bool alive = true;
    };

    /// Calls each handler alive now, over the list as it stood when the raise began.
    template <class Each>
    void ForEach(Each each) const {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *entries_[i];  // entries are heap-held: adding cannot move them
            if (entry.alive) each(entry.function);
        }
        if (--raising_ == 0 && dead_ > 0) Compact();
    }

private:
    Connection AddEntry(Function function, HandlerKey key) {
        auto entry = std::make_unique<Entry>();
        entry->function = std::move(function);
        entry->key = key;
        entry->id = ++nextId_;
        entries_.push_back(std::move(entry));
        ++live_;
        return {nextId_};
    }
    // Marks only: the list is compacted once no loop walks it.
    void Kill(Entry& entry) {
        entry.alive = false;
        --live_;
        ++dead_;
    }
    void CompactIfIdle() {
        if (raising_ == 0 && dead_ > 0) Compact();
    }
    void Compact() const {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return !entry->alive; });
        dead_ = 0;
    }

    mutable std::vector<std::unique_ptr<Entry>> entries_;
    mutable int raising_ = 0;
    mutable std::size_t dead_ = 0;
    std::size_t live_ = 0;
    std::uint64_t nextId_ = 0;
};
} // namespace detail

/// An event without a result: event.Raise(args...) calls every handler.
template <class... Args>
class Event : public detail::HandlerList<void(Args...)> {
public:
    void Raise(Args... args) const {
        this->ForEach([&](const auto& function) { function(args...); });
    }
};

/// An event whose raise returns the last handler's answer, or nothing when it has no handler.
template <class R, class... Args>
class ResultEvent : public detail::HandlerList<R(Args...)> {
public:
    std::optional<R> Raise(Args... args) const {
        std::optional<R> answer;
        this->ForEach([&](const auto& function) { answer = function(args...); });
        return answer;
    }
};

/// Removes its handler when it goes out of scope or is reset: hold one in a component that adds
/// a handler in OnEnable, reset it in OnDisable.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <class E>
    ScopedConnection(E& event, Connection connection)
        : remove_([&event, connection] { event.Remove(connection); }) {}
    ScopedConnection(ScopedConnection&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) { Reset(); remove_ = std::exchange(other.remove_, nullptr); }
        return *this;
    }
    ~ScopedConnection() { Reset(); }
    void Reset() {
        if (remove_) std::exchange(remove_, nullptr)();
    }

private:
    std::function<void()> remove_;
};

} // namespace Platform
