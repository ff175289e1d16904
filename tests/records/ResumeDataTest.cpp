/*
 * Checks how a resume counts claimed traits that its applicant lacks, and how its JSON nests the
 * applicant and reads back equal.
 */
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/ResumeData.h"

TEST(ResumeData, CountsOnlyClaimsTheApplicantDoesNotHave) {
    struct Case {
        std::vector<Trait> real;
        std::vector<Trait> claimed;
        int fakes;
    };
    // Order does not matter: Strong, Fast against Fast, Strong gives 0. A real trait left
    // unclaimed is no fake either, as the last case shows.
    const Case cases[]{
        {{Trait::Strong}, {Trait::Strong, Trait::Greedy}, 1},
        {{}, {}, 0},
        {{Trait::Strong, Trait::Fast}, {Trait::Fast, Trait::Strong}, 0},
        {{}, {Trait::Slow, Trait::Sleepy, Trait::Cautious}, 3},
        {{Trait::Slow}, {}, 0},
    };
    for (const auto& c : cases) {
        ResumeData resume;
        resume.UnitData.Traits = c.real;
        resume.FakeTraits = c.claimed;
        EXPECT_EQ(resume.GetNumberOfFakeTraits(), c.fakes);
    }
}

TEST(ResumeData, JsonNestsTheApplicant) {
    ResumeData resume;
    resume.UnitData.Id = "X";
    resume.UnitData.Traits = {Trait::Defeated};
    resume.InvestigatePurchased = true;
    resume.FakeTraits = {Trait::Restful, Trait::Cautious};
    const std::string text = ToCompactJson(resume);
    // The 18 characters run up to the colon after "Id", showing that the applicant comes first, as
    // an object.
    EXPECT_EQ(text.substr(0, 18), R"({"UnitData":{"Id":)");
    EXPECT_NE(text.find(R"(,"InvestigatePurchased":true,"FakeTraits":[0,41]})"), std::string::npos);
    EXPECT_EQ(FromJsonText<ResumeData>(text), resume);

    std::string badClaim = text;
    // 41 is the highest trait number, so 42 spoils one claim and the whole resume is refused.
    badClaim.replace(badClaim.find("[0,41]"), 6, "[0,42]");
    EXPECT_THROW(FromJsonText<ResumeData>(badClaim), GameError);
}
