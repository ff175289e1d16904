/*
 * Party queries treat an absent slot and one holding "" alike, whereas equality and the hash code
 * tell them apart.
 */
#include "records/QuestData.h"

#include "records/RecordHash.h"

namespace {

bool IsFilled(const std::optional<std::string>& slot) { return slot.has_value() && !slot->empty(); }

}  // namespace

int QuestData::GetHashCode() const { return RecordHash::OfRecord(*this); }

std::vector<std::string> QuestData::GetUnitIds() const {
    std::vector<std::string> ids;
    // Pointers keep slot order without copying the optional texts.
    for (const auto* slot : {&Unit1Id, &Unit2Id, &Unit3Id, &Unit4Id}) {
        if (IsFilled(*slot)) ids.push_back(**slot);
    }
    return ids;
}

bool QuestData::IsUnitsEmpty() const {
    return !IsFilled(Unit1Id) && !IsFilled(Unit2Id) && !IsFilled(Unit3Id) && !IsFilled(Unit4Id);
}
