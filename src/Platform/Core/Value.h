#pragma once
#include <string>
#include <variant>

#include "Platform/Core/Object.h"

namespace Platform {

/// An argument of a scene-wired or scripted call: nothing, a flag, a number, a text or an object.
/// Scripts pass every argument as text; the called operation converts it to its parameter's type.
using Value = std::variant<std::monostate, bool, int, double, std::string, ObjectId>;

/// Plain-text form of a value as the driver prints it.
std::string ToText(const Value& value);

} // namespace Platform
