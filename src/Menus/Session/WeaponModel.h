#pragma once
#include <string>
#include <vector>

/// One weapon of the economy data ("GameData") with its upgrade levels.
class WeaponModel {
public:
    /// The values of one upgrade level. Kept as loaded; only the price is read by the game.
    struct Attributes {
        float zoom = 0;
        float range = 0;
        float fireRate = 0;
        float clipSize = 0;
        int price = 0;

        float ZOOM() const { return zoom; }
        float RANGE() const { return range; }
        float FIRERATE() const { return fireRate; }
        float CLIPSIZE() const { return clipSize; }
        int PRICE() const { return price; }
    };

    struct Weapon {
        std::string id;
        std::string name;
        /// Never filled by the data file.
        std::string description;
        /// One entry per upgrade level; index 0 is the base level.
        std::vector<Attributes> weaponAtributes;

        /// "ID : id", "Name : name", "Description : description" and the levels, one per line, for the debug log.
        std::string ToString() const;
    };
};
