// Static multicast events: order, changes during a raise, results, and scoped connections.
#include "Platform/Core/Event.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Calls = std::vector<std::string>;

struct Listener {
    Calls* calls;
    std::string name;
    void OnShot(int damage) { calls->push_back(name + ":" + std::to_string(damage)); }
    void OnOther(int) { calls->push_back(name + ":other"); }
};

TEST(EventTest, HandlersRunInTheOrderAdded) {
    Event<int> shot;
    shot.Raise(1);  // no handler: nothing happens
    Calls calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    shot.Add(&b, &Listener::OnShot);
    shot.Add([&](int damage) { calls.push_back("lambda:" + std::to_string(damage)); });
    shot.Add(&a, &Listener::OnShot);
    shot.Add(&a, &Listener::OnOther);
    shot.Raise(7);
    EXPECT_EQ(calls, (Calls{"b:7", "lambda:7", "a:7", "a:other"}));

    calls.clear();
    shot.Remove(&a, &Listener::OnShot);  // by object and method: the other method of a stays
    shot.Raise(2);
    EXPECT_EQ(calls, (Calls{"b:2", "lambda:2", "a:other"}));
    shot.RemoveAll(&a);
    shot.RemoveAll(&b);
    EXPECT_EQ(shot.Count(), 1u);
}

TEST(EventTest, ChangesDuringARaise) {
    struct Case {
        const char* what;
        // Handlers 0..3 log their number; handler 1 does the change on the first raise.
        std::function<void(Event<>& event, std::vector<Connection>& handlers, Calls& calls)> change;
        Calls firstRaise, secondRaise;
    };
    const Case cases[] = {
        {"adding runs from the next raise",
         [](Event<>& e, std::vector<Connection>&, Calls& calls) { e.Add([&calls] { calls.push_back("new"); }); },
         {"0", "1", "2", "3"}, {"0", "1", "2", "3", "new"}},
        {"removing a later handler skips it at once",
         [](Event<>& e, std::vector<Connection>& h, Calls&) { e.Remove(h[2]); },
         {"0", "1", "3"}, {"0", "1", "3"}},
        {"removing itself",
         [](Event<>& e, std::vector<Connection>& h, Calls&) { e.Remove(h[1]); },
         {"0", "1", "2", "3"}, {"0", "2", "3"}},
        {"removing an earlier handler",
         [](Event<>& e, std::vector<Connection>& h, Calls&) { e.Remove(h[0]); },
         {"0", "1", "2", "3"}, {"1", "2", "3"}},
        {"clearing",
         [](Event<>& e, std::vector<Connection>&, Calls&) { e.Clear(); },
         {"0", "1"}, {}},
        {"raising again inside: the inner raise sees the change too",
         [](Event<>& e, std::vector<Connection>& h, Calls& calls) {
             e.Remove(h[3]);
             calls.push_back("inner");
             e.Raise();
             calls.push_back("outer");
         },
         {"0", "1", "inner", "0", "1", "2", "outer", "2"}, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        Event<> event;
        Calls calls;
        std::vector<Connection> handlers;
        bool changed = false;
        for (int i = 0; i < 4; ++i) {
            handlers.push_back(event.Add([&, i] {
                calls.push_back(std::to_string(i));
                if (i == 1 && !changed) {
                    changed = true;
                    c.change(event, handlers, calls);
                }
            }));
        }
        event.Raise();
        EXPECT_EQ(calls, c.firstRaise) << c.what;
        calls.clear();
        event.Raise();
        EXPECT_EQ(calls, c.secondRaise) << c.what;
    }
}

TEST(EventTest, ResultEventAnswersWithTheLastHandler) {
    ResultEvent<float, float> bulletTime;
    EXPECT_EQ(bulletTime.Raise(1.0f), std::nullopt);
    const Connection doubled = bulletTime.Add([](float x) { return x * 2; });
    bulletTime.Add([](float x) { return x + 1; });
    EXPECT_EQ(bulletTime.Raise(3.0f), 4.0f);
    const Connection last = bulletTime.Add([](float) { return -1.0f; });
    EXPECT_EQ(bulletTime.Raise(3.0f), -1.0f);
    bulletTime.Remove(last);
    bulletTime.Remove(doubled);
    EXPECT_EQ(bulletTime.Raise(3.0f), 4.0f);
}

TEST(EventTest, ScopedConnectionRemovesItsHandler) {
    Event<> event;
    int calls = 0;
    {
        ScopedConnection scoped(event, event.Add([&] { ++calls; }));
        event.Raise();
        ScopedConnection moved = std::move(scoped);
        scoped.Reset();  // empty after the move: removes nothing
        event.Raise();
        EXPECT_EQ(event.Count(), 1u);
    }
    event.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(event.HasHandlers());

    // Reset during a raise, as a handler that disables its component does.
    ScopedConnection self;
    self = ScopedConnection(event, event.Add([&] {
        ++calls;
        self.Reset();
    }));
    event.Add([&] { ++calls; });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 5);
}

} // namespace
