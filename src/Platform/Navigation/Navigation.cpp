#include "Platform/Navigation/Navigation.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/detail/NavCache.h"
#include "Platform/Navigation/detail/NavCrowd.h"
#include "Platform/Navigation/detail/NavInput.h"
#include "Platform/Navigation/detail/NavSceneScan.h"
#include "Platform/Navigation/detail/NavTileBuilder.h"
#include "Platform/Navigation/detail/NavWorld.h"

namespace Platform {
namespace {

constexpr int firstCrowdCapacity = 64;

std::string CacheFolder() {
    const std::string& dataDir = Engine::Current().options().dataDir;
    return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / "navcache").string();
}

int ThreadsFor(int asked) {
    if (asked > 0) return asked;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

float NavMeshPath::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += Distance(corners[i - 1], corners[i]);
    return length;
}

Navigation::Navigation() : settings_(std::make_unique<detail::NavSettings>()) {
    current_ = this;
    // A scene that goes live gets its mesh at once, before its first frame.
    sceneLoaded_ = ScopedConnection(SceneManager::sceneLoaded,
                                    SceneManager::sceneLoaded.Add([this](const std::string&) { EnsureBuilt(); }));
}

Navigation::~Navigation() {
    for (NavMeshAgent* agent : agents_) agent->Detach();
    if (current_ == this) current_ = nullptr;
}

Navigation& Navigation::Make() { return Engine::Current().System<Navigation>(); }

bool Navigation::hasMesh() const { return world_ != nullptr; }

void Navigation::EnsureBuilt() {
    if (dirty_ && !building_) Build();
}

void Navigation::Build() {
    if (building_) return;
    building_ = true;
    dirty_ = false;
    const auto started = std::chrono::steady_clock::now();
    BuildReport report;

    detail::NavInput input;
    std::string note;
    detail::NavSceneScan::Gather(input, note);
    if (!note.empty()) Log::Write(note);
    if (input.empty()) {
        // No surface (a menu scene) or nothing under it: no mesh, and agents are off it.
        if (world_) {
            crowd_.reset();
            world_.reset();
            for (NavMeshAgent* agent : agents_) agent->Detach();
            ReplaceAgents();
        }
        report.error = "no navigation surface with geometry";
    } else {
        report.hash = input.Hash();
        if (world_ && world_->hash() == report.hash) {
            report.reused = true;
        } else {
            const int capacity = std::max({firstCrowdCapacity, crowd_ ? crowd_->capacity() : 0,
                                           static_cast<int>(agents_.size())});
            for (NavMeshAgent* agent : agents_) agent->Detach();
            crowd_.reset();
            world_.reset();
            LoadOrBuild(input, report);
            RebuildCrowd(capacity);
        }
    }
    if (world_) {
        report.tiles = world_->tileCount();
        report.polygons = world_->polygonCount();
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    lastBuild_ = std::move(report);
    building_ = false;
}

void Navigation::LoadOrBuild(const detail::NavInput& input, BuildReport& report) {
    *settings_ = input.settings;
    const detail::NavCache cache(CacheFolder());
    detail::NavMeshData data;
    std::string error;
    if (cache.Load(report.hash, data, error)) {
        auto world = std::make_unique<detail::NavWorld>();
        if (world->Load(std::move(data), error)) {
            world_ = std::move(world);
            report.fromCache = true;
            return;
        }
    }
    if (!error.empty()) Log::Write(error);

    detail::NavTileBuilder builder(input);
    report.threads = std::min(ThreadsFor(buildThreads_), builder.tilesX() * builder.tilesZ());
    data = builder.Build(report.threads);
    data.hash = report.hash;
    report.error = builder.error();
    if (data.empty()) {
        Log::Write("Navigation: no mesh was built: " + report.error);
        return;
    }
    if (!report.error.empty()) Log::Write("Navigation: " + report.error);
    std::string storeError;
    if (cache.enabled() && !cache.Store(data, storeError)) Log::Write(storeError);
    auto world = std::make_unique<detail::NavWorld>();
    if (!world->Load(std::move(data), error)) {
        report.error = error;
        Log::Write("Navigation: " + error);
        return;
    }
    world_ = std::move(world);
}

void Navigation::RebuildCrowd(int capacity) {
    for (NavMeshAgent* agent : agents_) agent->Detach();
    crowd_.reset();
    if (world_) crowd_ = std::make_unique<detail::NavCrowd>(*world_, capacity);
    ReplaceAgents();
}

void Navigation::ReplaceAgents() {
    const std::vector<NavMeshAgent*> agents = agents_;
    for (NavMeshAgent* agent : agents) agent->Place();
}

detail::NavWorld* Navigation::world() { return world_.get(); }

void Navigation::Refresh() { EnsureBuilt(); }

Vector3 Navigation::searchExtents() const {
    // Generous sideways: destinations are often a player on a rock or a marker beside a wall.
    const float across = std::max(4.0f, settings_->agentRadius * 4);
    return {across, std::max(8.0f, settings_->agentHeight * 4), across};
}

// ---- queries ----

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.Clear();
    EnsureBuilt();
    if (!world_) return false;
    detail::NavRoute route;
    dtPolyRef start = 0, goal = 0;
    Vector3 startPoint, goalPoint;
    if (!world_->Nearest(from, searchExtents(), start, startPoint) ||
        !world_->Nearest(to, searchExtents(), goal, goalPoint) ||
        !world_->Plan(start, startPoint, goal, goalPoint, route))
        return false;
    world_->Corners(startPoint, route.end, route.polygons.data(), static_cast<int>(route.polygons.size()),
                    path.corners);
    path.status = route.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool Navigation::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) {
    hit = {};
    EnsureBuilt();
    if (!world_ || !(maxDistance > 0)) return false;
    dtPolyRef polygon = 0;
    Vector3 nearest;
    if (!world_->Nearest(position, Vector3(maxDistance), polygon, nearest)) return false;
    const float distance = Distance(position, nearest);
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.normal = Vectors::up;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

bool Navigation::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) {
    hit = {};
    EnsureBuilt();
    if (!world_) return false;
    dtPolyRef start = 0;
    Vector3 startPoint;
    if (!world_->Nearest(from, searchExtents(), start, startPoint)) {
        // Not starting on the mesh counts as stopped where it starts.
        hit.position = from;
        hit.distance = 0;
        hit.hit = true;
        return true;
    }
    Vector3 stop, normal;
    const bool blocked = world_->Raycast(start, startPoint, to, stop, normal);
    hit.position = stop;
    hit.normal = normal;
    hit.distance = Distance(startPoint, stop);
    hit.hit = blocked;
    return blocked;
}

// ---- frame hooks ----

void Navigation::BeginFrame() { EnsureBuilt(); }

void Navigation::AfterUpdate() {
    EnsureBuilt();
    if (!crowd_) return;
    const float step = Time::deltaTime();
    stepping_.assign(agents_.begin(), agents_.end());  // agents may join or leave during the calls
    for (NavMeshAgent* agent : stepping_) agent->BeforeCrowdStep();
    crowd_->Update(step);
    for (NavMeshAgent* agent : stepping_) agent->AfterCrowdStep(step);
}

void Navigation::SceneUnloading(Scene&) { dirty_ = true; }

// ---- agents ----

void Navigation::AddAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    EnsureBuilt();
    // Every enabled agent has a slot, so placing one never fails for room.
    if (crowd_ && static_cast<int>(agents_.size()) > crowd_->capacity())
        RebuildCrowd(std::max(crowd_->capacity() * 2, static_cast<int>(agents_.size())));
    else
        agent.Place();
}

void Navigation::RemoveAgent(NavMeshAgent& agent) {
    std::erase(agents_, &agent);
    agent.Leave();
}

} // namespace Platform
