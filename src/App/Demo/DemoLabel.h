#pragma once
#include <string>

#include "Platform/Core/Component.h"

namespace App {

/// A line of text on the demo screen.
class DemoLabel final : public Platform::Component {
public:
    std::string text;

    void Bind(Platform::Binder& binder) override;
};

} // namespace App
