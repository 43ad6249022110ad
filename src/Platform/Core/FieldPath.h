#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Binder.h"
#include "Platform/Core/TypeRegistry.h"

namespace Platform {

class Component;
class GameObject;

/// Reads and writes bound fields by path, as scripts and tools name them:
///   "DemoCounter.count", "LevelScript._animals[2]", "Weapon.settings.sway.x", "Camera.fieldOfView".
/// From an object the first name is a component type ("Name[1]" takes its second component of
/// that type); after a reference to an object the next name is again a component type, after a
/// reference to a component (a transform included) it is one of its fields. "[N]" takes element N
/// (from 0) of a list or array; x, y, z, w and r, g, b, a take a part of a vector or colour.
/// Besides the bound fields: an object's name, tag, layer, activeSelf and activeInHierarchy, a
/// component's enabled, and a transform's position, localPosition, rotation, localRotation,
/// eulerAngles, localEulerAngles, localScale, lossyScale, forward, right and up.
///
/// Values print as plain text: a text its content, an object (or a component) its path, an empty
/// reference "<none>", a list its length, an event its number of calls, an enumeration its value's
/// name, numbers as FormatNumber does, vectors as "(x, y, z)". Written values take the same forms
/// (a quaternion also as three Euler angles, a colour also as #RRGGBB); a whole number written to
/// a list resizes it.
class FieldPath {
public:
    struct Segment {
        std::string name;
        std::vector<std::size_t> indices;
    };
    /// Splits a path into its names and indices; nothing (with error set) when it is malformed.
    static std::optional<std::vector<Segment>> Parse(std::string_view path, std::string& error);

    struct Result {
        bool ok = false;
        std::string value;  // the printed value when ok
        std::string error;  // why not, otherwise
    };
    static Result Read(GameObject& object, std::string_view path);
    static Result Read(Component& component, std::string_view path);
    /// Reads from a group of static fields (TypeRegistry::FindStatic); the path starts with a field.
    static Result ReadStatic(TypeRegistry::StaticBinding fields, std::string_view path);

    /// Writes text, as a script gives it, into the field at path. A reference takes the object
    /// that resolve finds for the text ("<none>" empties it). Returns an error text on failure.
    static std::optional<std::string> Write(GameObject& object, std::string_view path, std::string_view text,
                                            const ObjectResolver& resolve = {});
    static std::optional<std::string> Write(Component& component, std::string_view path, std::string_view text,
                                            const ObjectResolver& resolve = {});
    static std::optional<std::string> WriteStatic(TypeRegistry::StaticBinding fields, std::string_view path,
                                                  std::string_view text, const ObjectResolver& resolve = {});

    /// Whole numbers in decimal, others with up to six significant digits ("1", "0.25", "1.5e-07").
    static std::string FormatNumber(double value);
    /// A whole text as a number (decimal, with an optional sign, fraction and exponent).
    static std::optional<double> ParseNumber(std::string_view text);
};

} // namespace Platform
