#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/GameLimits.h"
#include "core/RecordList.h"
#include "records/Achievement.h"
#include "records/ResumeData.h"
#include "records/Trait.h"
#include "records/UnitData.h"

// The rules of hiring, as plain functions of the records: what investigating and an extra
// roster slot cost, which traits a resume shows and which of them carry a question mark,
// whether a resume lied, and which achievements a hire counts.
namespace HiringRules {

// No more slots are offered once this many have been bought in a run.
inline constexpr int MAX_SLOTS_BOUGHT = ::MAX_SLOTS_BOUGHT;
// The resume card shows at most this many traits.
inline constexpr int TRAIT_SLOTS = 3;
// Seconds each way of the traits fading out and the real ones fading in.
inline constexpr float TRAIT_FADE_TIME = 0.25f;

// A tenth of the hiring cost, truncated toward zero (a cost of 249 investigates for 24).
int GetInvestigateCost(int hireCost);
// 200 x (slotsBought + 1); it stops at the largest whole number rather than wrapping round.
int GetSlotPrice(int slotsBought);
// Whether the capacity popup still offers a slot.
bool CanOfferSlot(int slotsBought);

// One trait line of the resume card.
struct TraitLine {
    ::Trait Trait = ::Trait::Restful;
    // Shown with a "?": a claim the applicant may not live up to.
    bool PossiblyFalse = false;
    bool operator==(const TraitLine&) const = default;
};

// What the card shows, at most three lines. Investigated: the real traits. Otherwise the
// claims, each with a "?", then the real traits that were not claimed, without one.
std::vector<TraitLine> TraitLines(const ResumeData& resume);
// The real traits, as the card shows them once investigated.
std::vector<TraitLine> RealTraitLines(const UnitData& unit);

// Whether the resume claims anything untrue: it claims something and the applicant has no
// traits at all, or one of the claims is not among the applicant's traits.
bool HasFalseClaims(const ResumeData& resume);
// Whether hiring this resume as it stands reveals a lie: claims were made, not investigated,
// and some are untrue. Then the guild hears "Discrepancy detected!" instead of a greeting.
bool IsDiscrepancyOnHire(const ResumeData& resume);
// The warning of such a hire, naming what the newcomer really is:
// "Discrepancy detected! Really: Lazy, Greedy" ("Really: no traits" for someone with none).
std::string DiscrepancyMessage(const UnitData& hired);

// The achievement counted for hiring an adventurer of this class.
Achievement ClassHiredAchievement(UnitClass unitClass);
// The achievements one hire adds 1 to, in the order they are counted: the total, the class,
// three good or three bad traits, and all four classes on the roster (only while that one
// is not yet complete). `rosterAfterHire` already holds the new adventurer.
std::vector<Achievement> HireAchievements(const UnitData& hired, const RecordList<UnitData>& rosterAfterHire,
                                          bool hireAllClassesComplete);

// What a new adventurer says on joining; "I won't let you down!" stands twice, so it is said
// twice as often.
inline constexpr std::array<const char*, 21> GREETINGS = {
    "Honored to join the guild!",
    "I'll fulfill my duties with everything I've got!",
    "I won't let you down!",
    "I'll make the guild unstoppable with my skills!",
    "Looking forward to working with everyone!",
    "Eager to rise through the ranks!",
    "I'll do whatever it takes to complete the mission!",
    "Adventuring is in my blood!",
    "Excited for the guild's quests!",
    "I'll be the best guild member!",
    "This is the opportunity I've been waiting for!",
    "Ready for any challenge!",
    "Excited to learn from experienced members!",
    "I'll uphold the guild's reputation!",
    "I'll bring my A-game to every mission!",
    "I won't let being new hold me back!",
    "Let's show everyone what we're made of!",
    "I'll make the guild the most respected in the land!",
    "I'm here to make a name for myself and the guild!",
    "The guild won't regret hiring me!",
    "I won't let you down!",
};

inline constexpr const char* DISCREPANCY_TEXT = "Discrepancy detected!";

} // namespace HiringRules
