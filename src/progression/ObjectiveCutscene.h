#pragma once
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/Cutscene.h"
#include "ui/ScreenPart.h"

// The guild's level-up: the assistant announces the new level and what it brings in the
// dialogue scene, then the mayor's gift is paid over a gold pile with confetti and coins, and
// every adventurer at home gains motivation. The gift is owed from the moment the level is
// raised (GuildData::LevelUpGiftDue) and paid in one frame with its motivation, so a game
// closed during the scene pays it, once, when it comes back.
//
// Screen parts:
//   ObjectiveCutscene.scene      full-screen group, hidden when idle; lets touches through
//   ObjectiveCutscene.goldPile   the pile of coins shown while the gift is paid
//   ObjectiveCutscene.goldText   "+1000" under the pile, on its sign ObjectiveCutscene.goldTextPlate
class ObjectiveCutscene : public Manager<ObjectiveCutscene> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    // Seconds the pile stays, then fades.
    static constexpr float GIFT_HOLD = 1.15f;
    static constexpr float GIFT_FADE = 0.75f;
    static constexpr float CONFETTI_TIME = 1.5f;

    ObjectiveCutscene();
    ~ObjectiveCutscene();
    void Build(Node& parent);

    // The level-up scene for the level just saved. Called by Objective::GuildLevelUp.
    static void StartGuildLevelUpCutscene();
    // A gift still owed from a game closed during the scene: the scene plays again once the
    // opening curtain has lifted. Nothing when a scene already runs.
    static void ResumeUnpaidGift();
    // From the level-up until the pile has faded.
    static bool IsRunning();

    // The gift for the level the guild has just reached: (Level / 2) x 500 + 500.
    static int GetGoldValue();
    // What the assistant says on reaching a level.
    static std::vector<CutsceneDialogue> LevelUpLines(int level);

    void ToggleVisibility(bool shown);

    Routine GuildLevelCutscene();
    Routine GiftSequence();

    Node& scene;
    Image& goldPile;
    Label& goldText;

private:
    Routine ResumeWhenClear();
    static void PayGift();

    RoutineHandle running_;
    RoutineHandle confetti_;
};
