#pragma once

/// A position on the screen for an ad, in the ad service's units. Kept for completeness; nothing uses it.
class AdPosition {
public:
    AdPosition(double x, double y) : x(x), y(y) {}
    double x = 0;
    double y = 0;
};
