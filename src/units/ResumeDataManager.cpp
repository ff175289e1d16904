#include "units/ResumeDataManager.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>
#include <utility>

#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "platform/GameError.h"
#include "platform/Random.h"
#include "progression/Objective.h"
#include "records/NGPStoreItem.h"
#include "records/RuleSettings.h"
#include "units/ApplicantContent.h"
#include "units/ResumeFakeTraits.h"

namespace {

bool HasPerk(const std::optional<std::vector<NGPStoreItem>>& perks, NGPStoreItem perk) {
    return perks && std::find(perks->begin(), perks->end(), perk) != perks->end();
}

// Roster sizes at which the guild is considered full of one gender: from then on applicants
// come only of the other.
constexpr int GENDER_CAPACITY_THRESHOLD = 80;

bool DrawIsFemale() {
    const float r = Random::Value();
    if (LoadUtility::GetUnitCapacity() < GENDER_CAPACITY_THRESHOLD) return r >= 0.5f;
    if (RosterQueries::GetFemaleCount() >= GENDER_CAPACITY_THRESHOLD) return false;
    return r >= 0.5f || RosterQueries::GetMaleCount() >= GENDER_CAPACITY_THRESHOLD;
}

// Two different elements, sorted by name (Earth, Fire, Water), each starting at 1 or 2.
std::vector<Affinity> DrawAffinities() {
    std::vector<Affinity> affinities;
    while (affinities.size() < 2) {
        const auto type = static_cast<AffinityType>(Random::Range(0, EnumValueCount(AffinityType{})));
        const bool taken = std::any_of(affinities.begin(), affinities.end(),
                                       [type](const Affinity& a) { return a.Type == type; });
        if (!taken) affinities.push_back(Affinity{type, 0});
    }
    std::sort(affinities.begin(), affinities.end(), [](const Affinity& a, const Affinity& b) {
        return GetAffinityTypeName(a.Type) < GetAffinityTypeName(b.Type);
    });
    affinities[0].Value = Random::Range(1, 3);
    affinities[1].Value = Random::Range(1, 3);
    return affinities;
}

// Affinity points an applicant brings for the levels above the first: two per level at the
// highest rarity, one and a half at the middle one, one otherwise, the total truncated.
int StartingAffinityPoints(int potential, int level) {
    const float perLevel = potential == 3 ? 2.0f : potential == 2 ? 1.5f : 1.0f;
    return static_cast<int>(perLevel * static_cast<float>(level - 1));
}

// The class lover and hater traits an adventurer of that class never has.
std::pair<Trait, Trait> OwnClassTraits(UnitClass unitClass) {
    switch (unitClass) {
        case UnitClass::Warrior: return {Trait::WarriorFriendly, Trait::WarriorHater};
        case UnitClass::Archer: return {Trait::ArcherFriendly, Trait::ArcherHater};
        case UnitClass::Mage: return {Trait::MageFriendly, Trait::MageHater};
        case UnitClass::Rogue: return {Trait::RogueFriendly, Trait::RogueHater};
    }
    throw GameError("Unknown unit class " + GetUnitClassName(unitClass));
}

// The traits that can no longer be drawn once this one is picked.
std::vector<Trait> ExcludedBy(Trait picked) {
    static constexpr std::pair<Trait, Trait> opposedPairs[] = {
        {Trait::Strong, Trait::Weak},
        {Trait::Cheerful, Trait::Coward},
        {Trait::ArcherFriendly, Trait::ArcherHater},
        {Trait::WarriorFriendly, Trait::WarriorHater},
        {Trait::MageFriendly, Trait::MageHater},
        {Trait::RogueFriendly, Trait::RogueHater},
        {Trait::Strategist, Trait::Reckless},
        {Trait::Focused, Trait::Distracted},
        {Trait::Veteran, Trait::Impatient},
        {Trait::HardWorker, Trait::Clumsy},
        {Trait::Fast, Trait::Slow},
    };
    for (const auto& [a, b] : opposedPairs) {
        if (picked == a) return {b};
        if (picked == b) return {a};
    }
    // Who prefers to quest alone cannot also thrive (or suffer) in company, and the reverse.
    if (picked == Trait::LoneWolf || picked == Trait::Unfriendly) return {Trait::TeamPlayer, Trait::Vulnerable};
    if (picked == Trait::TeamPlayer || picked == Trait::Vulnerable) return {Trait::LoneWolf, Trait::Unfriendly};
    return {};
}

}  // namespace

ResumeData ResumeDataManager::GenerateResumeData(const std::vector<ResumeData>& generatedResume) {
    ResumeData resume;
    resume.UnitData = GenerateRandomUnitData(generatedResume);
    resume.InvestigatePurchased = false;
    GenerateFakeTraits(resume);
    return resume;
}

UnitData ResumeDataManager::GenerateRandomUnitData(const std::vector<ResumeData>& generatedResume) {
    const auto perks = LoadUtility::GetNGPBoughtItems();
    UnitData unit;

    const bool isFemale = DrawIsFemale();
    unit.Name = ApplicantContent::GenerateRandomName(isFemale, generatedResume);
    unit.ImageFileName = ApplicantContent::GetRandomImageFileName(isFemale, generatedResume);
    unit.Id = GenerateRandomID(generatedResume);
    unit.Affinities = DrawAffinities();

    unit.Potential = Random::Range(1, 4);
    // The rarity is drawn even when the perk fixes it, so the perk changes no later draw.
    if (HasPerk(perks, NGPStoreItem::UnitMaxRarity)) unit.Potential = 3;

    unit.Level = Random::Range(1, 3) + DayWithinLimits(LoadUtility::GetDay()) / Rules().APPLICANT_LEVEL_DAYS_PER_LEVEL + Objective::GetUnitLevelBonus();
    if (HasPerk(perks, NGPStoreItem::UnitLevelUp1)) unit.Level += Rules().PERK_UNIT_LEVEL_UP_1;
    if (HasPerk(perks, NGPStoreItem::UnitLevelUp3)) unit.Level += Rules().PERK_UNIT_LEVEL_UP_3;

    if (unit.Level >= 2) {
        const int points = StartingAffinityPoints(unit.Potential, unit.Level);
        for (int i = 0; i < points; ++i) unit.Affinities[static_cast<std::size_t>(Random::Range(0, 2))].Value += 1;
    }

    unit.Class = static_cast<UnitClass>(Random::Range(0, EnumValueCount(UnitClass{})));
    unit.HireCost = GetHiringCost();
    unit.Traits = GetRandomSkillTraits(unit.Class, HasPerk(perks, NGPStoreItem::AlwaysOneTrait) ? 1 : 0);
    unit.Motivation = 5;
    unit.Experience = 0;
    unit.Fatigued = false;
    return unit;
}

std::vector<Trait> ResumeDataManager::GetRandomSkillTraits(UnitClass unitClass, int minimumTraits) {
    // How many real traits the applicant has: 0, 1, 2 or 3, by these weights.
    const float weights[] = {Rules().TRAIT_COUNT_0_WEIGHT, Rules().TRAIT_COUNT_1_WEIGHT, Rules().TRAIT_COUNT_2_WEIGHT,
                             Rules().TRAIT_COUNT_3_WEIGHT};
    const int count = RandomWithWeights(weights);

    const auto [lover, hater] = OwnClassTraits(unitClass);
    std::vector<Trait> pool;
    for (int value = 0; value < TraitCount; ++value) {
        const auto trait = static_cast<Trait>(value);
        if (trait != lover && trait != hater) pool.push_back(trait);
    }

    std::vector<Trait> chosen;
    const auto wanted = static_cast<std::size_t>(std::max(count, minimumTraits));
    while (chosen.size() < wanted && !pool.empty()) {
        const auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())));
        const Trait picked = pool[index];
        chosen.push_back(picked);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        for (Trait excluded : ExcludedBy(picked)) std::erase(pool, excluded);
    }
    return chosen;
}

int ResumeDataManager::RandomWithWeights(std::span<const float> weights) {
    float sum = 0.0f;
    for (float weight : weights) sum += weight;
    if (weights.empty() || sum != 1.0f) throw GameError("The sum of the weights must be equal to 1.");

    const float v = Random::Value();
    float runningTotal = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        runningTotal += weights[i];
        if (runningTotal >= v) return static_cast<int>(i);
    }
    return -1;
}

std::string ResumeDataManager::GenerateRandomID(const std::vector<ResumeData>& generatedResume) {
    std::unordered_set<std::string> taken;
    const LoadUtility::UnitsView roster = LoadUtility::GetUnitsView();
    for (const UnitData& unit : *roster) taken.insert(unit.Id);
    for (const ResumeData& resume : generatedResume) taken.insert(resume.UnitData.Id);

    const std::string alphabet = ID_CHARACTERS;
    // 36^8 identifiers: a roster and a deck can never use them all up.
    std::string id;
    do {
        id.clear();
        for (int i = 0; i < ID_LENGTH; ++i) {
            id.push_back(alphabet[static_cast<std::size_t>(Random::Range(0, static_cast<int>(alphabet.size())))]);
        }
    } while (taken.contains(id));
    return id;
}

int ResumeDataManager::GetHiringCost() {
    const int base = Random::Range(Rules().APPLICANT_COST_MIN, Rules().APPLICANT_COST_MAX);
    const long long k = DayWithinLimits(LoadUtility::GetDay()) / Rules().APPLICANT_COST_DAYS_TO_INCREASE;
    const long long cost = base + Rules().APPLICANT_COST_INCREASE * k + Rules().APPLICANT_COST_ACCELERATION * k * (k - 1) / 2;
    // Only a damaged day could push the cost past what an int holds; it stops there.
    return static_cast<int>(std::clamp<long long>(cost, 0, std::numeric_limits<int>::max()));
}
