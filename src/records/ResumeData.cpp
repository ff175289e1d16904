/*
 * Counts the claimed traits that are missing from the adventurer's real ones; a false claim listed
 * twice counts twice.
 */
#include "records/ResumeData.h"

#include <algorithm>

int ResumeData::GetNumberOfFakeTraits() const {
    const std::vector<Trait>& real = UnitData.Traits;
    auto realClaims = std::count_if(FakeTraits.begin(), FakeTraits.end(), [&real](Trait claimed) {
        return std::find(real.begin(), real.end(), claimed) != real.end();
    });
    return static_cast<int>(FakeTraits.size()) - static_cast<int>(realClaims);
}
