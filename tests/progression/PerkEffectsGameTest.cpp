/*
 * Starts runs of the game through its store, with chosen perks bought, and checks their effect on
 * applicants, quests, motivation and gold. StartRunWith wipes the data folder, writes a fixed
 * evening save, taps the perks in the store and waits for the first card. The static helpers then
 * read the saved deck and roster of whichever run was started last. A baseline therefore has to be
 * copied into a local before the next StartRunWith, which destroys the run it came from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../day/RunEndFixture.h"
#include "cards/PaperDecisionManager.h"
#include "core/SaveUtility.h"
#include "day/UtilGeneral.h"
#include "quests/QuestDataManager.h"
#include "quests/QuestRules.h"
#include "ui/FadeTransition.h"
#include "units/ResumeDataManager.h"

// Each perk bought in the store does what it promises in the run it starts: the next run is
// started through the store as a player would, with the same seed as a run without the perk,
// and the two compared where the perk is read.
class PerkEffectsGameTest : public RunEndFixture {
protected:
    // Buys `perks` (everything is unlocked and affordable) and plays up to day 1's first card.
    void StartRunWith(const std::vector<NGPStoreItem>& perks) {
        // The game is stopped before its folder is removed, so no running game holds or rewrites
        // the old save. The wipe keeps perks and gold of the previous case out of the next one.
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        GameData data = Evening(9, 0);
        data.paperDecisionData = std::nullopt;
        data.paperDecisionDataPutAway = true;
        data.newGamePlusStore = true;
        data.gameOverChanceUsed = true;
        data.tutorialGameOverComplete = true;
        // The list is indexed by the number of the achievement, so the three records are set in
        // place and the others keep their starting values.
        auto list = NewAchievementList();
        list[static_cast<std::size_t>(Achievement::DayHighest)].Progress = 50;
        list[static_cast<std::size_t>(Achievement::GoldEarnedTotal)].Progress = 9999999;
        list[static_cast<std::size_t>(Achievement::AcceptsTotal)].Progress = 1000000;
        data.achievementData = list;
        Save(data);
        Start();
        // Taps wait for the curtain as well as the popup, since the store can be active while the
        // fade still runs.
        RunUntil([] { return NewGamePlusPopup::IsActive() && !FadeTransition::IsFadeInProgress(); });
        for (const auto perk : perks) Tap("NewGamePlusPopup.row." + GetNGPStoreItemEnumName(perk));
        Tap("NewGamePlusPopup.closeButton");
        RunUntil([] { return PaperDecisionManager::GetFrontPaper() != nullptr && !FadeTransition::IsFadeInProgress(); });
        // A row that was locked, too dear or missed by the tap shows up here as a wrong count, not
        // later as a puzzling level or gold amount. A save without a list counts as zero perks,
        // which suits the plain run. A failed assertion in this helper leaves only the helper; the
        // calling test goes on.
        ASSERT_EQ(LoadUtility::GetNGPBoughtItems().value_or(std::vector<NGPStoreItem>{}).size(), perks.size());
    }

    // Keeps the applicants of the saved deck in deck order and skips the other kinds of card. A
    // save without a deck gives an empty list, so callers check for that or compare sizes.
    static std::vector<ResumeData> Applicants() {
        std::vector<ResumeData> applicants;
        for (const auto& card : LoadUtility::GetPaperDecisionsData().value_or(std::vector<PaperDecision>{})) {
            if (const auto* resume = std::get_if<ResumeData>(&card)) applicants.push_back(*resume);
        }
        return applicants;
    }
    static std::vector<QuestData> Quests() {
        std::vector<QuestData> quests;
        for (const auto& card : LoadUtility::GetPaperDecisionsData().value_or(std::vector<PaperDecision>{})) {
            if (const auto* quest = std::get_if<QuestData>(&card)) quests.push_back(*quest);
        }
        return quests;
    }
    // More applicants from the game's own generator, with the run's perks.
    static std::vector<ResumeData> ManyApplicants() {
        std::vector<ResumeData> made;
        // Each call is handed the applicants made so far, so the forty are generated as one
        // growing group.
        for (int i = 0; i < 40; ++i) made.push_back(ResumeDataManager::GenerateResumeData(made));
        return made;
    }
    // Returns a copy of the first adventurer in the roster, which must not be empty. The tests
    // call it again after each change, because an earlier copy would still show the old
    // motivation.
    static UnitData Starter() { return LoadUtility::GetUnitsData().front(); }
};

TEST_F(PerkEffectsGameTest, ApplicantPerksShapeEveryApplicant) {
    // The run without perks is the yardstick: its applicants are copied here before the cases
    // replace the save.
    StartRunWith({});
    const auto plain = Applicants();
    ASSERT_FALSE(plain.empty());

    using N = NGPStoreItem;
    // A perk is judged by the levels it adds to the first applicant, by a check run on each
    // applicant, or both. A null check means that only the level matters.
    struct Case {
        const char* name;
        std::vector<NGPStoreItem> perks;
        std::function<void(const ResumeData& applicant)> each;
        int levelsAdded;
    };
    // The level perks add up: 1 + 3 gives 4 levels, not just the larger of the two. The last three
    // perks must leave the level alone, hence their 0.
    const std::vector<Case> cases{
        {"one level more", {N::UnitLevelUp1}, nullptr, 1},
        {"three levels more", {N::UnitLevelUp3}, nullptr, 3},
        {"both level perks", {N::UnitLevelUp1, N::UnitLevelUp3}, nullptr, 4},
        {"the highest rarity", {N::UnitMaxRarity}, [](const ResumeData& r) { EXPECT_EQ(r.UnitData.Potential, 3); }, 0},
        {"always a trait", {N::AlwaysOneTrait}, [](const ResumeData& r) { EXPECT_GE(r.UnitData.Traits.size(), 1u); }, 0},
        {"no lies", {N::LieDetector}, [](const ResumeData& r) { EXPECT_TRUE(r.FakeTraits.empty()); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRunWith(c.perks);
        const auto applicants = Applicants();
        ASSERT_EQ(applicants.size(), plain.size());
        // The first applicant is drawn before anything the perks change: the same person.
        EXPECT_EQ(applicants.front().UnitData.Name, plain.front().UnitData.Name);
        // Only the first applicant's level is compared with the plain run, as a perk may shift the
        // draws that make the later ones.
        EXPECT_EQ(applicants.front().UnitData.Level, plain.front().UnitData.Level + c.levelsAdded);
        if (c.each) {
            for (const auto& applicant : applicants) c.each(applicant);
            // A day's few applicants could meet the rule by luck, so forty more from the same run
            // have to meet it too.
            for (const auto& applicant : ManyApplicants()) c.each(applicant);
        }
    }
}

TEST_F(PerkEffectsGameTest, QuestPerksShapeTheDaysQuests) {
    // UnitWarrior is bought in the baseline and in each run below, so the perk under test is the
    // only difference between them.
    StartRunWith({NGPStoreItem::UnitWarrior});
    const auto plain = Quests();
    ASSERT_FALSE(plain.empty());
    // A green recruit on the day's quest made harder, so the chance has room both ways.
    const UnitData recruit = Adventurer("GREEN", 1, 3);
    // Works on a copy and is applied to the plain and the perk quest alike, so the added Earth and
    // Fire cancel out in the comparison.
    const auto harder = [](QuestData quest) {
        quest.ReqEarth += 6;
        quest.ReqFire += 6;
        return quest;
    };
    const int plainChance = QuestRules::EvaluateParty(harder(plain.front()), {recruit}).SuccessChance;
    // The chance must be off both ends of the scale, or a limit would hide the perk's points. With
    // 84 the largest perk sum still fits: 84 + 15 = 99.
    ASSERT_GT(plainChance, 0);
    ASSERT_LT(plainChance, 85) << "room for the perks' points";

    using N = NGPStoreItem;
    StartRunWith({N::UnitWarrior, N::QuestSlots});
    for (const auto& quest : Quests()) EXPECT_EQ(quest.PartyLimit, 4) << quest.JobName;

    // The last entry owns both perks and expects their sum, 5 + 10 = 15 points.
    const std::pair<std::vector<NGPStoreItem>, int> chances[] = {
        {{N::UnitWarrior, N::QuestSuccess5}, 5}, {{N::UnitWarrior, N::QuestSuccess10}, 10},
        {{N::UnitWarrior, N::QuestSuccess5, N::QuestSuccess10}, 15}};
    for (const auto& [perks, added] : chances) {
        SCOPED_TRACE("success +" + std::to_string(added));
        StartRunWith(perks);
        EXPECT_EQ(QuestRules::EvaluateParty(harder(Quests().front()), {recruit}).SuccessChance, plainChance + added);
    }

    // The shares are added and not compounded: 0.1 + 0.25 = 0.35, where compounding would give
    // 0.375.
    const std::pair<std::vector<NGPStoreItem>, float> golds[] = {
        {{N::UnitWarrior, N::QuestGold10}, 0.1f}, {{N::UnitWarrior, N::QuestGold25}, 0.25f},
        {{N::UnitWarrior, N::QuestGold10, N::QuestGold25}, 0.35f}};
    for (const auto& [perks, added] : golds) {
        SCOPED_TRACE("gold +" + std::to_string(added));
        StartRunWith(perks);
        const auto quests = Quests();
        // Quests are paired by position below, so both runs must have dealt the same number.
        ASSERT_EQ(quests.size(), plain.size());
        for (std::size_t i = 0; i < quests.size(); ++i) {
            // Read while the perk is owned, so the multiplier already contains its share, and
            // taking that off gives the plain one. If it were 1.6 with 0.1 added, the plain one
            // would be 1.5 and the gold should grow by 1.6 / 1.5, about 1.067, not by a full
            // tenth.
            const float multiplier = QuestDataManager::GetGoldRewardMultiplier(quests[i].Time, quests[i].Difficulty);
            const float plainMultiplier = multiplier - added;
            // The ratio check below has a tolerance for rewards being whole numbers; this one
            // makes sure that the gold really rose.
            EXPECT_GT(quests[i].RewardGold, plain[i].RewardGold);
            EXPECT_NEAR(static_cast<float>(quests[i].RewardGold) / static_cast<float>(plain[i].RewardGold),
                        multiplier / plainMultiplier, 0.02f);
        }
    }
}

TEST_F(PerkEffectsGameTest, MotivationPerksChangeTheNightAndTheFall) {
    using N = NGPStoreItem;
    struct Case {
        const char* name;
        std::vector<NGPStoreItem> perks;
        int afterNight;   // from 1 motivation
        int afterFall;    // motivation once fatigued
    };
    // The night gives 2 motivation, 1 to 3, and the boost makes it 3. Fatigue leaves 1, or 3 with
    // the recovery perk. Each perk is also held to the plain value in the column it must not
    // touch.
    const std::vector<Case> cases{
        {"no perk", {N::UnitWarrior}, 3, 1},
        {"the motivation boost", {N::UnitWarrior, N::MotivationPlus}, 4, 1},
        {"the fatigue recovery", {N::UnitWarrior, N::FatgiueRecovery}, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartRunWith(c.perks);
        SaveUtility::AddMotivationToUnit(Starter(), -4);
        // Confirms that the starter began at 5, since the expected values after the night count
        // from 1.
        ASSERT_EQ(Starter().Motivation, 1);
        UtilGeneral::TransitionToNextDay();
        EXPECT_EQ(Starter().Motivation, c.afterNight);
        // Takes more than the starter can have, so the fall into fatigue is certain and the result
        // is the fixed value after it, not a difference.
        SaveUtility::AddMotivationToUnit(Starter(), -10);
        EXPECT_TRUE(Starter().Fatigued);
        EXPECT_EQ(Starter().Motivation, c.afterFall);
    }
}

TEST_F(PerkEffectsGameTest, DailyGoldPerksAddToEveryMorning) {
    using N = NGPStoreItem;
    // The bonus is paid once the morning's curtain has gone.
    StartRunWith({});
    Run(0.5);
    const int plainGold = LoadUtility::GetGold();
    struct Case {
        std::vector<NGPStoreItem> perks;
        int extra;
    };
    // Several daily perks pay their sum: 25 + 100 = 125, and the four together 185.
    for (const Case& c : {Case{{N::DailyGold10}, 10}, Case{{N::DailyGold25, N::DailyGold100}, 125},
                          Case{{N::DailyGold10, N::DailyGold25, N::DailyGold50, N::DailyGold100}, 185}}) {
        SCOPED_TRACE(c.extra);
        StartRunWith(c.perks);
        Run(0.5);
        EXPECT_TRUE(LoadUtility::GetDailyBonusRewarded());
        int cost = 0;
        // An unspent point is worth 100 gold at the start of the run. Perks costing 3 points and
        // paying 10 a day would leave the plain gold less 300, plus 10.
        for (const auto perk : c.perks) cost += NGPStoreItemInfoSystem::GetNGPStoreItemInfo(perk).Cost;
        // The points spent are gold not had; the bonus is paid on top of the plain morning's.
        EXPECT_EQ(LoadUtility::GetGold(), plainGold - cost * 100 + c.extra);
    }
}
