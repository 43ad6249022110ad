#pragma once
#include <string>
#include <string_view>

namespace Platform {
class GameObject;
}

namespace App {

/// Finds the object a script names:
///   /Canvas/Hud/FireButton   a path of names from a scene root (inactive objects too)
///   tag:NAME                 the first active object with that tag
///   type:ComponentName       the first active object carrying that component
///   animal:N, animal:N/head  the current level's animal N (from 0) and its descendant tagged "Head"
///   level, player, camera    the current level's root, the first active "Player", the main camera
/// Any of the named ones may go on with a path below it: level/Animals/Deer, tag:Hud/Score.
class Selector {
public:
    struct Found {
        Platform::GameObject* object = nullptr;
        /// Why nothing was found (the object is nullptr then).
        std::string error;
        /// The selector itself is wrong (not just naming an object that is not there).
        bool malformed = false;
    };
    static Found Find(std::string_view selector);
};

} // namespace App
