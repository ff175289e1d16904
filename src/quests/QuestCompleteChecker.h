#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/RecordList.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "platform/ScrollList.h"
#include "quests/QuestPostResultUnit.h"
#include "records/QuestCompleteTracker.h"
#include "records/QuestData.h"
#include "records/UnitData.h"
#include "ui/ScreenPart.h"

// Quests coming home. At the start of a day the quests whose days have passed leave the list of
// quests under way, their level-ups are worked out, and they are shown one by one: a title, then
// each quest with a drum roll of random letters before SUCCESS or FAILED, the chance it had, the
// rewards (none for a failed one) and every adventurer's experience bar counting up, with what
// the quest does to each one's motivation and who comes home fatigued; then the adventurers who levelled up and the list of
// every finished quest. Closing that list applies the results: experience and levels,
// motivation, gold, achievements and objectives, in that order. Skip shortens every step.
//
// The outcome was drawn when the quest was accepted; here it is only revealed and applied. The
// viewing is saved when it starts and after each quest, so a game closed in the middle shows
// the rest at the next start and draws or applies nothing twice. A quest whose adventurer has
// left the roster is still shown and paid; that adventurer is left out.
//
// Screen parts:
//   QuestCompleteChecker.screen          group over the whole screen; hidden when idle
//   QuestCompleteChecker.tint            the dark layer that takes every touch
//   QuestCompleteChecker.titleBanner     the title ("Quests Complete!", .titleText)
//   QuestCompleteChecker.resultScreen    one quest: .questNameText, .outcomeText (the letters,
//                                        then SUCCESS or FAILED), .postResult (.successText,
//                                        .goldText, .expText and the adventurers' panels
//                                        .unit1 ... .unit4), .hintText, .continueButton
//   QuestCompleteChecker.levelledSummary the adventurers who levelled up: .levelledList with rows
//                                        .levelledRow1 ..., .levelledSummaryCloseButton
//   QuestCompleteChecker.questSummary    every finished quest: .questList with rows .questRow1 ...,
//                                        .questSummaryCloseButton
//   QuestCompleteChecker.skipButton      skips the title or the reveal in progress
// The back key does what the shown button does (skip, continue or close).
class QuestCompleteChecker : public Manager<QuestCompleteChecker> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    static constexpr float TITLE_TIME = 1.5f;
    static constexpr float DRUM_ROLL_TIME = 1.0f;
    static constexpr float AFTER_OUTCOME_WAIT = 0.25f;
    static constexpr int RANDOM_LETTERS = 7;

    QuestCompleteChecker();
    ~QuestCompleteChecker();
    // Hangs the screen into the scene, above the popups and below the toasts.
    void Build(Node& parent);

    // Starts looking for finished quests (once the day's curtain and any dialogue have gone).
    static void CheckQuests();
    // True from start-up until the first check has found nothing, and while quests are shown.
    static bool IsCompletedQuestBeingShown();

    // ---- The rules
    // Quests whose days have passed (Time - DaysElapsed <= 0), in list order.
    static std::vector<QuestData> FinishedQuests(const std::vector<QuestData>& inProgress);
    // The level-ups `unit` earns from `quest`: one entry of 2 to Potential + 1 points (at least
    // 3 for potential 3), shared at random between its two affinities, per level gained.
    static LevelledUnitTracker GenerateLevelledUnitTracker(const UnitData& unit, const QuestData& quest);
    // One tracker per adventurer of a successful quest who gains a level, in quest and slot
    // order. Adventurers not on `roster` are left out.
    static std::vector<LevelledUnitTracker> SetupUnitTracker(const std::vector<QuestData>& finished,
                                                             const RecordList<UnitData>& roster);
    // What one finished quest does to one adventurer's motivation.
    static int MotivationChange(const UnitData& unit, const QuestData& quest);
    // Applies a whole viewing: experience and levels, motivation, gold (and the day's quest
    // gold), achievements and objectives. Adventurers no longer on the roster are skipped.
    static void ApplyResults(const QuestCompleteTracker& tracker);
    // `length` capital letters of the drum roll.
    std::string GetRandomString(int length);

    // ---- The buttons
    void OnClickSkipAnimation();
    void OnClickNextCompletedQuest();
    void OnClickCloseLevelledUnitSummary();
    void OnClickCloseQuestSummary();

    QuestCompleteTracker questCompleteTracker;
    bool isTitleRunning = false;
    bool isRevealRunning = false;
    bool isCompletedQuestBeingShown = true;

    Node& screen;
    Image& tint;
    Image& titleBanner;
    Label& titleText;
    Image& resultScreen;
    Label& questNameText;
    Label& outcomeText;
    Node& postResult;
    Label& successText;
    Label& goldText;
    Label& expText;
    std::array<QuestPostResultUnit*, 4> units{};
    Label& hintText;
    Button& continueButton;
    Image& levelledSummary;
    ScrollList& levelledList;
    Button& levelledSummaryCloseButton;
    Image& questSummary;
    ScrollList& questList;
    Button& questSummaryCloseButton;
    Button& skipButton;

private:
    Routine CheckForFinishedQuest();
    Routine TitleSequence();
    Routine DisplayCompletedQuest();
    Routine WatchBackKey();
    void StartViewing();
    void StartReveal();
    void ShowResultScreen(const QuestData& quest);
    void ShowOutcome(const QuestData& quest);
    // Fills the adventurers' panels of a successful quest; the number filled.
    int ShowPostResult(const QuestData& quest, bool animate);
    void SkipDisplayCompletedQuest();
    void DisplaySummary();
    void DisplayLevelledUnitsSummary();
    void DisplayQuestSummary();
    void SetupSummaries();
    void Close();
    void HideAll();
    const QuestData* ViewedQuest() const;
    // The roster entry of that adventurer, or none (with a warning) when it has left.
    static std::optional<UnitData> FindUnit(const RecordList<UnitData>& roster, const std::string& id);

    RoutineHandle check_;
    RoutineHandle title_;
    RoutineHandle reveal_;
    RoutineHandle backKey_;
    unsigned long long letters_ = 0x51A7E5EEDULL;
};
