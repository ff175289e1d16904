/*
 * Runs the viewing of finished quests as a chain of coroutines joined by button handlers.
 * CheckForFinishedQuest resumes a saved viewing or builds and saves a new one, then StartViewing
 * fills the summary lists and starts the title. Title and reveal both end through
 * OnClickSkipAnimation or its settled result screen, so waiting and skipping lead to the same
 * place. The shared state is questCompleteTracker, whose index names the quest on show, and the
 * two running flags, which tell the skip handler what to end. Nothing is applied to the roster
 * until the last summary closes.
 */
#include "quests/QuestCompleteChecker.h"

#include <algorithm>

#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "progression/Objective.h"
#include "quests/QuestSummaryRows.h"
#include "requests/RequestForm.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/GameLook.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"

void QuestCompleteChecker::Build(Node& parent) { root_.AttachTo(parent); }

QuestCompleteChecker::~QuestCompleteChecker() {
    // The sequences work on this screen's parts: they may not outlive them.
    check_.Stop();
    title_.Stop();
    reveal_.Stop();
    backKey_.Stop();
    // This hook belongs to RequestForm and is reached without an object, so it is emptied here
    // rather than left in place after the screen is gone.
    RequestForm::isCompletedQuestBeingShown = nullptr;
}

// Does nothing without a screen. A check still waiting is stopped first, so two checks cannot both
// build a viewing from the same quests.
void QuestCompleteChecker::CheckQuests() {
    if (current == nullptr) return;
    current->check_.Stop();
    current->check_ = Routines::Start(current->CheckForFinishedQuest());
}

bool QuestCompleteChecker::IsCompletedQuestBeingShown() { return current != nullptr && current->isCompletedQuestBeingShown; }

Routine QuestCompleteChecker::CheckForFinishedQuest() {
    // Set before the wait, so IsCompletedQuestBeingShown already answers true while a fade or
    // cutscene holds the check back.
    isCompletedQuestBeingShown = true;
    co_await While([] { return FadeTransition::IsFadeInProgress() || Cutscene::IsActive(); });

    try {
        if (auto saved = LoadUtility::GetQuestCompleteTracker()) {
            // A viewing was under way when the game closed: it goes on where it stopped.
            questCompleteTracker = std::move(*saved);
            const int count = static_cast<int>(questCompleteTracker.CompletedQuest.size());
            // An index from 0 to count - 1 names a quest, and count itself means that all were
            // viewed. With three quests, a saved 5 becomes 3 and goes on from the summary, while
            // -2 becomes 0 and starts at the first quest.
            if (questCompleteTracker.QuestViewedIndex < 0 || questCompleteTracker.QuestViewedIndex > count) {
                Log::Warning("The saved viewing of finished quests was at quest " +
                             std::to_string(questCompleteTracker.QuestViewedIndex) + " of " + std::to_string(count) +
                             "; it goes on from " + (questCompleteTracker.QuestViewedIndex < 0 ? "the first" : "the summary"));
                questCompleteTracker.QuestViewedIndex = std::clamp(questCompleteTracker.QuestViewedIndex, 0, count);
            }
        } else {
            auto inProgress = LoadUtility::GetQuestsInProgress();
            auto finished = FinishedQuests(inProgress);
            if (finished.empty()) {
                isCompletedQuestBeingShown = false;
                Objective::StartCheckForCompleteObjective();
                co_return;
            }
            // Each finished quest erases one equal entry, so two identical finished quests take
            // out two entries and not the same one twice.
            for (const QuestData& quest : finished) {
                if (const auto at = std::ranges::find(inProgress, quest); at != inProgress.end()) inProgress.erase(at);
            }
            QuestCompleteTracker tracker;
            tracker.CompletedQuest = std::move(finished);
            // The level-ups are worked out once and saved with the viewing. The resume branch
            // above reads them back instead of calling this again, so what was shown before the
            // game closed still holds afterwards.
            tracker.LevelledUnitTrackers = SetupUnitTracker(tracker.CompletedQuest, *LoadUtility::GetUnitsView());
            // Both in this frame: the quests leave the list and the viewing is stored together.
            SaveUtility::SaveQuestsInProgress(inProgress);
            SaveUtility::SaveQuestCompleteTracker(tracker);
            // Moved only after the save, because the move leaves the local tracker without its
            // contents.
            questCompleteTracker = std::move(tracker);
        }
        StartViewing();
    } catch (const GameError& error) {
        // A viewing that cannot be shown must not hold the day back for ever.
        Log::Error("The finished quests cannot be shown: " + std::string(error.what()));
        HideAll();
        isCompletedQuestBeingShown = false;
    }
}

// The summary rows are built before the title starts, so a GameError raised by them reaches the
// catch in CheckForFinishedQuest before this viewing's sequences begin.
void QuestCompleteChecker::StartViewing() {
    isCompletedQuestBeingShown = true;
    SetupSummaries();
    backKey_.Stop();
    backKey_ = Routines::Start(WatchBackKey());
    title_.Stop();
    title_ = Routines::Start(TitleSequence());
}

Routine QuestCompleteChecker::TitleSequence() {
    // OnClickSkipAnimation reads this flag to tell the title from a reveal. It must still be true
    // when the title runs out by itself, or the call at the end would not lead on to the first
    // quest.
    isTitleRunning = true;
    screen.visible = true;
    tint.visible = true;
    skipButton.visible = true;
    SoundEffect::PlaySound("questcomplete");
    titleBanner.visible = true;
    titleBanner.scale = {1.0f, 1.0f};
    const double start = Time::Now();
    while (Time::Now() - start < TITLE_TIME) {
        // The banner swells a little while it shows.
        const float t = static_cast<float>((Time::Now() - start) / TITLE_TIME);
        // The growth takes the first third of TITLE_TIME and then holds: scale 0.9 at the start,
        // 0.975 after 0.25 s, and 1.05 from 0.5 s on.
        titleBanner.scale = {0.9f + 0.15f * std::min(t * 3.0f, 1.0f), 0.9f + 0.15f * std::min(t * 3.0f, 1.0f)};
        co_await NextFrame();
    }
    titleBanner.visible = false;
    // Skipping stops this very sequence: nothing may follow it here.
    OnClickSkipAnimation();
}

const QuestData* QuestCompleteChecker::ViewedQuest() const {
    // A negative index is raised to 0 before the cast, since as an unsigned number it would become
    // huge. An index equal to the number of quests gives null, which callers take as nothing left
    // to reveal.
    const auto index = static_cast<std::size_t>(std::max(questCompleteTracker.QuestViewedIndex, 0));
    return index < questCompleteTracker.CompletedQuest.size() ? &questCompleteTracker.CompletedQuest[index] : nullptr;
}

void QuestCompleteChecker::StartReveal() {
    reveal_.Stop();
    // Panels are reused from quest to quest, so bars still counting for the previous one are
    // stopped before the next reveal fills them.
    for (QuestPostResultUnit* unit : units) unit->StopAnimation();
    reveal_ = Routines::Start(DisplayCompletedQuest());
}

// Common starting state for the animated and the skipped reveal: it clears what the previous quest
// left and keeps the rewards hidden until the outcome is known.
void QuestCompleteChecker::ShowResultScreen(const QuestData& quest) {
    outcomeText.SetText("");
    postResult.visible = false;
    continueButton.visible = false;
    hintText.visible = false;
    questNameText.SetText(quest.JobName);
    resultScreen.visible = true;
    levelledSummary.visible = false;
    questSummary.visible = false;
}

void QuestCompleteChecker::ShowOutcome(const QuestData& quest) {
    outcomeText.SetText(quest.IsSuccessful ? GameLook::GetColoredText(GameLook::GetPositiveColorHex(), "SUCCESS")
                                           : GameLook::GetColoredText(GameLook::GetNegativeColorHex(), "FAILED"));
}

int QuestCompleteChecker::ShowPostResult(const QuestData& quest, bool animate) {
    // A failed quest earns nothing: its panels show the chance it had, the party that went and
    // what it cost them, with the bars where they stood.
    QuestData earned = quest;
    // Only the local copy loses its rewards. The tracker's record stays whole, and
    // MotivationChange below still gets the unaltered quest.
    if (!quest.IsSuccessful) {
        earned.RewardGold = 0;
        earned.RewardExp = 0;
    }
    successText.SetText("Success Chance\n" + std::to_string(quest.SuccessChance) + "%");
    goldText.SetText(std::to_string(earned.RewardGold));
    expText.SetText(std::to_string(earned.RewardExp));
    for (QuestPostResultUnit* unit : units) unit->visible = false;
    postResult.visible = true;
    // The view is kept in a named variable because the roster reference is taken from it and used
    // through the whole loop.
    const LoadUtility::UnitsView rosterView = LoadUtility::GetUnitsView();
    const auto& roster = *rosterView;
    std::size_t shown = 0;
    for (const std::string& id : quest.GetUnitIds()) {
        if (shown >= units.size()) break;
        const auto unit = FindUnit(roster, id);
        // An adventurer who has left takes no panel, so the filled ones stay together at the
        // front. With four identifiers and the second one gone, panels 0 to 2 are filled and 3 is
        // returned, which is the range DisplayCompletedQuest waits on.
        if (!unit) continue;
        units[shown]->visible = true;
        const auto levelled = quest.IsSuccessful ? questCompleteTracker.GetLevelledUnitTrackerForUnit(id) : std::nullopt;
        units[shown]->SetUnit(*unit, earned, levelled, animate && quest.IsSuccessful);
        units[shown]->ShowMotivationChange(*unit, MotivationChange(*unit, quest));
        ++shown;
    }
    return static_cast<int>(shown);
}

Routine QuestCompleteChecker::DisplayCompletedQuest() {
    const QuestData* viewed = ViewedQuest();
    if (viewed == nullptr) co_return;
    // Copied because the pointer leads into the tracker's list, while this routine is suspended
    // several times before it has finished with the quest.
    const QuestData quest = *viewed;

    isRevealRunning = true;
    skipButton.visible = true;
    ShowResultScreen(quest);
    SoundEffect::PlaySound("drumroll");
    const double end = Time::Now() + DRUM_ROLL_TIME;
    while (Time::Now() < end) {
        outcomeText.SetText(GetRandomString(RANDOM_LETTERS));
        co_await NextFrame();
    }
    SoundEffect::PlaySound(quest.IsSuccessful ? "questwin" : "questlose");
    ShowOutcome(quest);
    co_await Seconds(AFTER_OUTCOME_WAIT);
    continueButton.visible = true;
    hintText.visible = true;

    // A failed quest has no bars to wait for, so it goes straight to the settled screen. It does
    // not pass through OnClickSkipAnimation, which would also stop the sound just started.
    if (!quest.IsSuccessful) {
        skipButton.visible = false;
        isRevealRunning = false;
        SkipDisplayCompletedQuest();
        co_return;
    }
    const int shown = ShowPostResult(quest, true);
    // The panels are waited for in turn, so the loop ends once the slowest has stopped.
    for (int i = 0; i < shown; ++i) {
        QuestPostResultUnit* unit = units[static_cast<std::size_t>(i)];
        co_await While([unit] { return unit->IsAnimating(); });
    }
    // Skipping stops this very sequence: nothing may follow it here.
    OnClickSkipAnimation();
}

void QuestCompleteChecker::SkipDisplayCompletedQuest() {
    const QuestData* viewed = ViewedQuest();
    if (viewed == nullptr) return;
    const QuestData quest = *viewed;
    ShowResultScreen(quest);
    ShowOutcome(quest);
    continueButton.visible = true;
    hintText.visible = true;
    ShowPostResult(quest, false);
}

// Serves the skip button, the back key and the natural end of both sequences. Each call ends at
// most one sequence: skipping the title starts the reveal but does not skip it as well. The flag
// is cleared along with the stop, so a second call cannot end the same sequence again.
void QuestCompleteChecker::OnClickSkipAnimation() {
    SoundEffect::StopSound();
    skipButton.visible = false;
    if (isTitleRunning) {
        title_.Stop();
        isTitleRunning = false;
        titleBanner.visible = false;
        if (questCompleteTracker.IsAllCompletedQuestViewed()) {
            DisplayQuestSummary();
        } else {
            StartReveal();
        }
    } else if (isRevealRunning) {
        reveal_.Stop();
        isRevealRunning = false;
        SkipDisplayCompletedQuest();
    }
}

void QuestCompleteChecker::OnClickNextCompletedQuest() {
    if (!isCompletedQuestBeingShown || questCompleteTracker.IsAllCompletedQuestViewed()) return;
    // The continue button appears while the bars may still be counting, so the reveal can be under
    // way here and has to be stopped.
    reveal_.Stop();
    isRevealRunning = false;
    ++questCompleteTracker.QuestViewedIndex;
    // Saved before the next quest is shown, so a game closed now resumes there. With two quests
    // the index goes from 0 to 1 and starts a reveal, then from 1 to 2 and opens the summary.
    SaveUtility::SaveQuestCompleteTracker(questCompleteTracker);
    if (questCompleteTracker.IsAllCompletedQuestViewed()) {
        skipButton.visible = false;
        DisplaySummary();
    } else {
        StartReveal();
    }
}

void QuestCompleteChecker::DisplaySummary() {
    if (!questCompleteTracker.LevelledUnitTrackers.empty()) {
        DisplayLevelledUnitsSummary();
    } else {
        DisplayQuestSummary();
    }
}

void QuestCompleteChecker::DisplayLevelledUnitsSummary() {
    levelledSummary.visible = true;
    levelledList.ScrollToTop();
    resultScreen.visible = false;
    questSummary.visible = false;
    continueButton.visible = false;
}

void QuestCompleteChecker::DisplayQuestSummary() {
    questSummary.visible = true;
    questList.ScrollToTop();
    resultScreen.visible = false;
    levelledSummary.visible = false;
    continueButton.visible = false;
}

void QuestCompleteChecker::OnClickCloseLevelledUnitSummary() {
    if (!levelledSummary.IsVisibleInHierarchy()) return;
    DisplayQuestSummary();
}

void QuestCompleteChecker::OnClickCloseQuestSummary() {
    // Once only: the results are applied by the close of the summary, never twice.
    if (!isCompletedQuestBeingShown || !questSummary.IsVisibleInHierarchy()) return;
    // The results are applied first because Close empties the tracker they are read from.
    ApplyResults(questCompleteTracker);
    SaveUtility::ClearQuestCompleteTracker();
    Close();
}

void QuestCompleteChecker::Close() {
    HideAll();
    backKey_.Stop();
    questCompleteTracker = {};
    isCompletedQuestBeingShown = false;
    // Quests that came home may have met the objective in progress.
    Objective::StartCheckForCompleteObjective();
}

void QuestCompleteChecker::SetupSummaries() {
    const LoadUtility::UnitsView rosterView = LoadUtility::GetUnitsView();
    const auto& roster = *rosterView;
    // Old rows are removed first, since the lists are filled anew for each viewing.
    levelledList.Content().DestroyChildren();
    int row = 0;
    for (const LevelledUnitTracker& tracker : questCompleteTracker.LevelledUnitTrackers) {
        const auto unit = FindUnit(roster, tracker.Id);
        if (!unit) continue;
        // The number grows only for rows really added, so names have no gaps when an adventurer
        // has left.
        auto& line = levelledList.Content().Add<QuestLevelledUnitRow>("QuestCompleteChecker.levelledRow" + std::to_string(++row));
        line.SetUnit(*unit, tracker);
    }
    questList.Content().DestroyChildren();
    row = 0;
    for (const QuestData& quest : questCompleteTracker.CompletedQuest) {
        auto& line = questList.Content().Add<QuestRowComplete>("QuestCompleteChecker.questRow" + std::to_string(++row));
        line.SetQuestData(quest);
    }
}

// Handles at most one button per press, and waits a frame before looking again. Closing the quest
// summary from here stops this very routine through Close, so no work may be added after the
// branches.
Routine QuestCompleteChecker::WatchBackKey() {
    while (true) {
        co_await NextFrame();
        if (!Input::BackPressed()) continue;
        // The back key is the button on show, the topmost first.
        if (skipButton.IsVisibleInHierarchy()) {
            OnClickSkipAnimation();
        } else if (questSummary.IsVisibleInHierarchy()) {
            OnClickCloseQuestSummary();
        } else if (levelledSummary.IsVisibleInHierarchy()) {
            OnClickCloseLevelledUnitSummary();
        } else if (continueButton.IsVisibleInHierarchy()) {
            OnClickNextCompletedQuest();
        }
    }
}
