#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/Manager.h"
#include "records/ResumeData.h"
#include "records/Trait.h"
#include "records/UnitData.h"

// Draws the applicants of a day's deck. Each applicant is a complete adventurer, as hiring adds
// it to the roster, together with the traits its resume claims. The deck passes the applicants
// it already dealt today, so that no two applicants of a deck share a name, a portrait or an
// identifier with each other or with the roster.
//
// Generation reads the day, the roster capacity, the roster, the guild's level bonus and the
// New Game Plus perks of the run; every draw goes through Random, so a seed replays a deck.
class ResumeDataManager : public Manager<ResumeDataManager> {
public:
    ResumeDataManager() = default;

    static constexpr int ID_LENGTH = 8;
    static constexpr const char* ID_CHARACTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // A new applicant with its claimed traits; not yet investigated.
    static ResumeData GenerateResumeData(const std::vector<ResumeData>& generatedResume = {});
    static UnitData GenerateRandomUnitData(const std::vector<ResumeData>& generatedResume = {});
    // Real traits for an applicant of that class, in the order drawn: never its own class's lover
    // or hater trait, never both traits of an opposed pair, at least minimumTraits of them.
    static std::vector<Trait> GetRandomSkillTraits(UnitClass unitClass, int minimumTraits);
    // The index drawn with these weights, or -1 when the draw lands past every running total.
    // Raises "The sum of the weights must be equal to 1." unless the weights add up to exactly 1.
    static int RandomWithWeights(std::span<const float> weights);
    // Eight characters of the identifier alphabet, used by no adventurer of the roster and by no
    // applicant already dealt.
    static std::string GenerateRandomID(const std::vector<ResumeData>& generatedResume = {});
    // 150 ... 249, plus 100 for the first full block of five days and 5 more for each block after.
    static int GetHiringCost();
};
