#pragma once
#include <string>

#include "platform/Manager.h"
#include "records/Trait.h"

// The fixed trait catalogue. The effects themselves are rules of the screens and operations that
// apply them; the catalogue only describes them.
class TraitInfoSystem : public Manager<TraitInfoSystem> {
public:
    TraitInfoSystem() = default;

    // A new record filled from the catalogue. A number outside 0 .. 41 (only a damaged save file
    // can hold one) raises GameError "Unknown Trait: " followed by the number.
    static TraitInfo GetTraitInfo(Trait trait);

    // The enumeration name ("LoneWolf", "ArcherHater"); the number as text when it has no name.
    static std::string GetTraitName(Trait trait);
};
