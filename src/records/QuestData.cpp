#include "records/QuestData.h"

#include "records/RecordHash.h"

namespace {

bool IsFilled(const std::optional<std::string>& slot) { return slot.has_value() && !slot->empty(); }

}  // namespace

int QuestData::GetHashCode() const {
    using namespace RecordHash;
    std::uint32_t hash = Seed;
    hash = Combine(hash, OfText(JobName));
    hash = Combine(hash, OfInt(RewardGold));
    hash = Combine(hash, OfInt(RewardExp));
    hash = Combine(hash, OfInt(PartyLimit));
    hash = Combine(hash, OfInt(Difficulty));
    hash = Combine(hash, OfInt(Time));
    hash = Combine(hash, OfInt(DaysElapsed));
    hash = Combine(hash, OfBool(ReqWarrior));
    hash = Combine(hash, OfBool(ReqArcher));
    hash = Combine(hash, OfBool(ReqMage));
    hash = Combine(hash, OfBool(ReqRogue));
    hash = Combine(hash, OfInt(ReqEarth));
    hash = Combine(hash, OfInt(ReqFire));
    hash = Combine(hash, OfInt(ReqWater));
    hash = Combine(hash, OfOptionalText(Unit1Id));
    hash = Combine(hash, OfOptionalText(Unit2Id));
    hash = Combine(hash, OfOptionalText(Unit3Id));
    hash = Combine(hash, OfOptionalText(Unit4Id));
    hash = Combine(hash, OfInt(SuccessChance));
    hash = Combine(hash, OfBool(IsSuccessful));
    return ToSigned(hash);
}

std::vector<std::string> QuestData::GetUnitIds() const {
    std::vector<std::string> ids;
    for (const auto* slot : {&Unit1Id, &Unit2Id, &Unit3Id, &Unit4Id}) {
        if (IsFilled(*slot)) ids.push_back(**slot);
    }
    return ids;
}

bool QuestData::IsUnitsEmpty() const {
    return !IsFilled(Unit1Id) && !IsFilled(Unit2Id) && !IsFilled(Unit3Id) && !IsFilled(Unit4Id);
}
