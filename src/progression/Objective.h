#pragma once
#include <functional>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "records/GuildData.h"
#include "ui/ScreenPart.h"

// The guild's level and the objectives that lead to the next one, with the small panel under
// the header that shows the objective in progress, and the standing bonuses the level grants.
//
// Game events feed progress into the objective in progress (UpdateProgress); a completion
// check, started after swipes, quest results, investigations, slot purchases and chests, meets
// it once nothing else is on screen; meeting the last one raises the guild (GuildLevelUp) with
// its scene and gift. Every query reads the guild data afresh; a run that has no guild data yet
// grants no bonus.
//
// Screen parts:
//   Objective.panel         the plate under the header; holding it shows ObjectiveHintText
//   Objective.text          the objective in progress ("Spend 420 gold", "TASK COMPLETE!!")
//   Objective.percentText   how far along it is ("40%"), empty at the top level
//   Objective.flash         the light that flashes over the panel as an objective is met
//                           (hidden otherwise)
class Objective : public Manager<Objective> {
    // Made first: the parts below hang under it.
    ScreenPart<Image> root_;

public:
    // True while a finished quest is being shown: the objective check waits for it (the quest
    // screens lie above; wired at start-up).
    static inline std::function<bool()> isCompletedQuestBeingShown;

    Objective();
    ~Objective();
    // Hangs the panel under the header and shows it.
    void Build(Node& parent);

    // Start-up and every new day: sets the panel up, unless it is hidden.
    static void SetupObjective();
    // Makes the guild's data if there is none (level 1) and refreshes the panel.
    static void InitObjective();
    // Counts an event towards the objective in progress: adds `value` only while the objective
    // panel is shown, the level is at most 99, an objective is in progress and its type is
    // `type`; then saves the guild data and refreshes the panel. Progress of other types is
    // dropped, not banked, and an objective is never completed here.
    static void UpdateProgress(ObjectiveType type, int value);
    // Starts the timed completion check, unless the panel is hidden.
    static void StartCheckForCompleteObjective();
    // Raises the guild one level when every objective of its level is met: a roster slot, the
    // next level's objectives, the achievement, and the level-up scene with the mayor's gift.
    static void GuildLevelUp();
    static std::vector<ObjectiveInfo> GenerateObjectiveInfos(int level);

    // Roster slots gained by levelling: Level - 1.
    static int GetTotalSlotUpgrades();
    // Levels added to every applicant: one for every third guild level (Level / 3).
    static int GetUnitLevelBonus();
    // Added to the quest gold multiplier: 0.05 for every third guild level.
    static float GetQuestGoldBonusMultiplier();
    // Gold paid each morning: 10 x (L x (L + 1) / 2) from level 2 on, plus the daily gold perks
    // bought for this run.
    static int GetDailyGoldBonus();

    // The tutorial hides the panel on its first day and shows it on the second. While it is
    // hidden no progress is counted and no completion check runs.
    static void ToggleVisibility(bool shown);
    static bool IsPanelShown() { return current != nullptr && current->panelShown; }

    // The timed sequences; started through the operations above.
    Routine CheckForCompleteObjective();
    Routine UpdateObjectiveUI();

    // Seconds every fade-in of the two labels takes.
    float fadeSpeed = 0.35f;
    // An objective has just been met and the task-complete display is still to be shown.
    bool taskCompleteTracker = false;
    // Whether the panel is on screen (kept with the panel's visibility).
    bool panelShown = false;
    // Called after progress was counted, besides the panel's own refresh.
    std::function<void()> onProgressChanged;

    Image& panel;
    Label& objectiveText;
    Label& progressText;
    Image& flash;

private:
    // An objective met: the panel swells and flashes once, with the objective's chime.
    void Celebrate();

    void StartUpdateObjectiveUI();
    static void FadeIn(Label& label, float target, RoutineHandle& fade);
    Routine Fade(Label& label, float target);

    std::vector<RoutineHandle> routines_;
    RoutineHandle textFade_;
    RoutineHandle percentFade_;
};
