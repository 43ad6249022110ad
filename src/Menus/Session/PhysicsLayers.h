#pragma once

/// The physics layers with a fixed meaning in the game: the weapon's hit resolution switches on
/// them, the bullet-time judge tests them, and the scene data places colliders on them by number.
namespace PhysicsLayer {

/// Scenery, tyres, explosives and breakables: a shot here is a miss unless it strikes a tyre.
inline constexpr int Scenery = 0;
inline constexpr int Breakable = 1;
inline constexpr int Player = 11;
/// Body parts of armed people; a shot here may become bullet time.
inline constexpr int NpcBodyPart = 13;
inline constexpr int Animal = 15;
/// Left out of the second ray of a shot under water.
inline constexpr int Water = 18;
/// Body parts of armed people that never turn a shot into bullet time.
inline constexpr int NpcBodyPartNoBulletTime = 23;
/// Anything else the bullet-time judge admits.
inline constexpr int BulletTimeTarget = 24;
inline constexpr int Explosive = 29;
/// People with a single hit-point component.
inline constexpr int Person = 30;

} // namespace PhysicsLayer
