/*
 * Checks the record that remembers which completed quests have been viewed and which adventurers
 * gained levels. The viewing index is compared with the number of completed quests, and level
 * trackers are looked up by adventurer id. The same sample also goes through JSON and back, and
 * malformed texts must raise GameError.
 */
#include <gtest/gtest.h>

#include "platform/GameError.h"
#include "records/QuestCompleteTracker.h"

namespace {

// The values follow the order LevelledValues, Level, Exp, PostValues, Id. "A" appears twice, the
// second time filled with nines, so a lookup that took the later one would show at once.
QuestCompleteTracker SampleTracker() {
    QuestCompleteTracker tracker;
    QuestData first;
    first.JobName = "Hunt the goblin king";
    first.Unit1Id = "A";
    QuestData second;
    second.JobName = "Clear the dungeon";
    tracker.CompletedQuest = {first, second};
    tracker.LevelledUnitTrackers = {
        {{{1, 0}, {1, 1}}, 3, 1, {4, 3}, "A"},
        {{{0, 2}}, 2, 0, {1, 4}, "B"},
        {{{9, 9}}, 9, 9, {9, 9}, "A"},
    };
    return tracker;
}

}  // namespace

TEST(QuestCompleteTracker, ViewingIndexAgainstCompletedQuests) {
    QuestCompleteTracker tracker = SampleTracker();
    EXPECT_FALSE(tracker.IsAllCompletedQuestViewed());
    tracker.QuestViewedIndex = 1;
    EXPECT_FALSE(tracker.IsAllCompletedQuestViewed());
    // The index counts from 0, so with two quests the viewing is over when it reaches 2, not at
    // the last quest's index 1. An empty tracker has 0 of 0 and counts as viewed.
    tracker.QuestViewedIndex = 2;
    EXPECT_TRUE(tracker.IsAllCompletedQuestViewed());
    EXPECT_TRUE(QuestCompleteTracker{}.IsAllCompletedQuestViewed());
}

TEST(QuestCompleteTracker, FindsTheFirstTrackerOfAnAdventurer) {
    QuestCompleteTracker tracker = SampleTracker();
    auto found = tracker.GetLevelledUnitTrackerForUnit("A");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->Level, 3);
    EXPECT_EQ(tracker.GetLevelledStatsForUnit("B"), (std::vector<std::vector<int>>{{0, 2}}));
    // Ids are compared with case, and an unknown id gives an empty optional, not a default
    // tracker.
    EXPECT_FALSE(tracker.GetLevelledUnitTrackerForUnit("a").has_value());
    EXPECT_FALSE(tracker.GetLevelledStatsForUnit("C").has_value());
    EXPECT_FALSE(QuestCompleteTracker{}.GetLevelledUnitTrackerForUnit("A").has_value());
}

TEST(QuestCompleteTracker, JsonRoundTrip) {
    const QuestCompleteTracker tracker = SampleTracker();
    const std::string text = ToCompactJson(tracker);
    // 19 is the length of the expected opening, up to and including the bracket.
    EXPECT_EQ(text.substr(0, 19), R"({"CompletedQuest":[)");
    EXPECT_NE(text.find(R"("QuestViewedIndex":0,"LevelledUnitTrackers":[{"LevelledValues":[[1,0],[1,1]],"Level":3,)"
                        R"("Exp":1,"PostValues":[4,3],"Id":"A"})"),
              std::string::npos);
    EXPECT_EQ(FromJsonText<QuestCompleteTracker>(text), tracker);

    // Each text has one fault: a string among the numbers, a row that is not a list, an object in
    // place of the quest list, a fractional index, and a missing tracker list.
    for (const char* bad : {R"({"CompletedQuest":[],"QuestViewedIndex":0,"LevelledUnitTrackers":[{"LevelledValues":[[1,"x"]],"Level":1,"Exp":0,"PostValues":[],"Id":"A"}]})",
                            R"({"CompletedQuest":[],"QuestViewedIndex":0,"LevelledUnitTrackers":[{"LevelledValues":[1],"Level":1,"Exp":0,"PostValues":[],"Id":"A"}]})",
                            R"({"CompletedQuest":{},"QuestViewedIndex":0,"LevelledUnitTrackers":[]})",
                            R"({"CompletedQuest":[],"QuestViewedIndex":0.5,"LevelledUnitTrackers":[]})",
                            R"({"CompletedQuest":[],"QuestViewedIndex":0})"}) {
        EXPECT_THROW(FromJsonText<QuestCompleteTracker>(bad), GameError) << bad;
    }
}
