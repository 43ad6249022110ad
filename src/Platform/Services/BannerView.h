#pragma once
#include <cstdint>
#include <memory>

namespace Platform {

/// One banner slot of the ad service. The service shows it at a placement and hides it; the
/// game only holds it and passes it back.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    explicit BannerView(std::uint32_t id) : id_(id) {}
    std::uint32_t id() const { return id_; }
    bool shown() const { return shown_; }
    /// The placement it was last shown at; -1 before it was ever shown.
    int placement() const { return placement_; }
    /// How many times the service has put a new ad in it.
    int refreshes() const { return refreshes_; }

private:
    friend class AdService;
    std::uint32_t id_;
    bool shown_ = false;
    int placement_ = -1;
    int refreshes_ = 0;
    double nextRefresh_ = 0;  // real time
};

} // namespace Platform
