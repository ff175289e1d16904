#pragma once
#include <string>

#include "records/NGPStoreItem.h"

// One perk of the New Game Plus store as its row shows it.
struct NGPStoreItemInfo {
    NGPStoreItem Item = NGPStoreItem::UnitWarrior;
    std::string Name;
    std::string Description;
    int Cost = 0;            // achievement points
    std::string ImageName;
    int UnlockDays = 0;      // locked while the highest day ever reached is below it
};

// The fixed catalogue of the 23 perks.
class NGPStoreItemInfoSystem {
public:
    // Raises "Unknown NGP Store Item " + the value's name for a value outside the enumeration.
    static NGPStoreItemInfo GetNGPStoreItemInfo(NGPStoreItem item);
};
