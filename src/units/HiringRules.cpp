/*
 * Works out what hiring costs, what a resume shows, whether it lied and which achievements a hire
 * counts. The functions only read the records and rule settings and hand back a result, so paying
 * and saving are left to the caller. TraitLines and HasFalseClaims compare the same claims and
 * real traits: the one marks what could be untrue, the other decides what is. IsDiscrepancyOnHire
 * adds the condition that nobody investigated.
 */
#include "units/HiringRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/GameError.h"
#include "records/RuleSettings.h"
#include "units/TraitInfoSystem.h"

namespace HiringRules {

namespace {
bool Contains(const std::vector<Trait>& traits, Trait trait) {
    return std::find(traits.begin(), traits.end(), trait) != traits.end();
}
} // namespace

int GetInvestigateCost(int hireCost) {
    // Whole-number division truncates toward zero exactly as a tenth of the cost would,
    // without the rounding of a decimal product at large costs.
    return hireCost / Rules().INVESTIGATE_COST_DIVISOR;
}

// A roster slot costs 200 more for every slot already bought: 200, 400, 600, ...
int GetSlotPrice(int slotsBought) {
    // Counted in 64 bits, because the product can pass the range of int before the clamp brings it
    // back. With a step of 200, two bought slots give 200 x 3 = 600; a count below -1 would go
    // under zero and is held at 0.
    const std::int64_t price = std::int64_t{Rules().SLOT_PRICE_STEP} * (std::int64_t{slotsBought} + 1);
    return static_cast<int>(std::clamp<std::int64_t>(price, 0, std::numeric_limits<int>::max()));
}

bool CanOfferSlot(int slotsBought) { return slotsBought < MAX_SLOTS_BOUGHT; }

std::vector<TraitLine> RealTraitLines(const UnitData& unit) {
    std::vector<TraitLine> lines;
    for (Trait trait : unit.Traits) {
        if (lines.size() == TRAIT_SLOTS) break;
        lines.push_back({trait, false});
    }
    return lines;
}

// Claims take the slots first, and true ones carry the mark too, so it does not tell which are
// lies. Claims Lazy and Strong with real traits Strong and Greedy give "Lazy?", "Strong?" and
// "Greedy"; Strong is not listed a second time.
std::vector<TraitLine> TraitLines(const ResumeData& resume) {
    if (resume.InvestigatePurchased) return RealTraitLines(resume.UnitData);
    std::vector<TraitLine> lines;
    for (Trait claim : resume.FakeTraits) {
        if (lines.size() == TRAIT_SLOTS) return lines;
        lines.push_back({claim, true});
    }
    for (Trait real : resume.UnitData.Traits) {
        if (lines.size() == TRAIT_SLOTS) break;
        if (!Contains(resume.FakeTraits, real)) lines.push_back({real, false});
    }
    return lines;
}

// Only a claim can be false; a real trait the resume leaves out does not count. Claiming Strong
// while being Strong and Lazy is no lie.
bool HasFalseClaims(const ResumeData& resume) {
    if (resume.FakeTraits.empty()) return false;
    const auto& real = resume.UnitData.Traits;
    if (real.empty()) return true;
    return std::any_of(resume.FakeTraits.begin(), resume.FakeTraits.end(),
                       [&real](Trait claim) { return !Contains(real, claim); });
}

bool IsDiscrepancyOnHire(const ResumeData& resume) { return !resume.InvestigatePurchased && HasFalseClaims(resume); }

// Lists all traits of the record, not just as many as the card has room for. It does not check
// that there was a lie: ask IsDiscrepancyOnHire first.
std::string DiscrepancyMessage(const UnitData& hired) {
    std::string really;
    for (const Trait trait : hired.Traits) {
        if (!really.empty()) really += ", ";
        really += TraitInfoSystem::GetTraitInfo(trait).Name;
    }
    return std::string(DISCREPANCY_TEXT) + " Really: " + (really.empty() ? "no traits" : really);
}

Achievement ClassHiredAchievement(UnitClass unitClass) {
    switch (unitClass) {
        case UnitClass::Warrior: return Achievement::WarriorsHired;
        case UnitClass::Archer: return Achievement::ArchersHired;
        case UnitClass::Mage: return Achievement::MagesHired;
        case UnitClass::Rogue: return Achievement::ThievesHired;
    }
    // Reached by a value outside the four cases, so a class without an achievement raises an error
    // instead of going uncounted.
    throw GameError("No achievement for class " + GetUnitClassName(unitClass));
}

std::vector<Achievement> HireAchievements(const UnitData& hired, const RecordList<UnitData>& rosterAfterHire,
                                          bool hireAllClassesComplete) {
    std::vector<Achievement> counted{Achievement::UnitsHiredTotal, ClassHiredAchievement(hired.Class)};

    // Without the test for exactly three, someone with no traits would have zero good ones and
    // count as all bad. One or two good traits out of three count for neither.
    if (hired.Traits.size() == 3) {
        const auto good = std::count_if(hired.Traits.begin(), hired.Traits.end(),
                                        [](Trait trait) { return TraitInfoSystem::GetTraitInfo(trait).IsGoodTrait; });
        if (good == 3) counted.push_back(Achievement::HireUnitWith3PositiveTraits);
        if (good == 0) counted.push_back(Achievement::HireUnitWith3NegativeTraits);
    }

    if (!hireAllClassesComplete) {
        const auto hasClass = [&rosterAfterHire](UnitClass unitClass) {
            return std::any_of(rosterAfterHire.begin(), rosterAfterHire.end(),
                               [unitClass](const UnitData& unit) { return unit.Class == unitClass; });
        };
        if (hasClass(UnitClass::Warrior) && hasClass(UnitClass::Archer) && hasClass(UnitClass::Mage) &&
            hasClass(UnitClass::Rogue)) {
            counted.push_back(Achievement::HireAllClasses);
        }
    }
    return counted;
}

} // namespace HiringRules
