#pragma once
// Finds the active navigation surfaces of the live scenes and turns the static colliders under
// them into build input.
#include <string>

#include "Platform/Navigation/detail/NavInput.h"

namespace Platform::detail {

class NavSceneScan {
public:
    /// Fills input from every surface that is (or is about to be) active: objects count once
    /// they and their parents are active in a live scene, so a surface activated in the same
    /// pass as an agent is already seen. note tells of surfaces whose settings were not used.
    static void Gather(NavInput& input, std::string& note);
};

} // namespace Platform::detail
