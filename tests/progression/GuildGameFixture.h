#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "../requests/RequestRecords.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameDataText.h"
#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/AtomicFile.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "records/Achievement.h"
#include "records/GuildData.h"
#include "records/NGPStoreItem.h"
#include "records/PaperDecision.h"
#include "records/TreasureChestData.h"
#include "requests/RequestDataManager.h"
#include "ui/Cutscene.h"

// The running game, headless and seeded, on a guild past the tutorial on day 2 with a known
// guild record, gold, roster and deck of the assistant's requests; played with the driver's
// swipes and taps, the save file checked after each step.
class GuildGameFixture : public TestGame {
protected:
    // A cooldown no play reaches: no chest for the length of any test.
    static constexpr int KEEP_CHESTS_AWAY = 1000;

    struct Guild {
        int gold = 1000;
        int capacity = 3;
        std::optional<GuildData> guild = std::nullopt;
        std::vector<UnitData> roster = {};
        std::vector<QuestData> questsInProgress = {};
        std::vector<PaperDecision> deck = {};
        // Rolls skipped before a chest may be found: none come unless a test asks for them.
        // A save holds at most the 3 rolls a found chest skips; more are set once it is read.
        int chestCooldown = KEEP_CHESTS_AWAY;
        bool dailyBonusRewarded = true;
        std::vector<NGPStoreItem> perks = {};
    };

    void StartWith(const Guild& guild) {
        GameData data;
        data.tutorialComplete = true;
        data.day = 2;
        data.dailyBonusRewarded = guild.dailyBonusRewarded;
        data.gold = guild.gold;
        data.unitCapacity = guild.capacity;
        data.units = guild.roster;
        data.questsInProgress = guild.questsInProgress;
        data.achievementData = NewAchievementList();
        data.dayEndData = DayEndData{};
        data.paperDecisionData = guild.deck;
        if (guild.guild) data.guildData = *guild.guild;
        data.treasureChestData = TreasureChestData{std::min(guild.chestCooldown, MAX_CHEST_COOLDOWN), 0};
        if (!guild.perks.empty()) data.ngpBoughtItems = guild.perks;
        WriteSave(data);
        Start();
        if (guild.chestCooldown > MAX_CHEST_COOLDOWN) SaveUtility::SetTreasureChestCooldown(guild.chestCooldown);
        // The opening curtain lifts and the deck is on the board.
        Run(1.5);
    }

    void WriteSave(const GameData& data) const {
        ASSERT_TRUE(FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data));
    }
    // A save file with these texts, which need not hold their records.
    void WriteSave(const GameDataText& texts) const {
        std::string text = GameDataToJson(texts);
        if (SCRAMBLE_SAVE_BY_DEFAULT) text = FileDataHandler::EncryptDecrypt(text);
        WriteFileAtomically(dir / "data.game", text);
    }

    // One of the assistant's requests: accepting it costs `cost` gold, rejecting it does nothing.
    static RequestData Errand(int cost = 0) {
        return Request(RequestDataManager::ASSISTANT_ID, "Could you sign the ledger?",
                       cost > 0 ? RequestRequirementType::Gold : RequestRequirementType::None, cost,
                       RequestRewardType::None, 0, "Thank you!", RequestRewardType::None, 0, "Maybe later.");
    }
    static std::vector<PaperDecision> Errands(int count) { return std::vector<PaperDecision>(count, Errand()); }

    // A decision and the swipe-away after it.
    void SwipeAndSettle(bool right) {
        Swipe(right);
        Run(0.8);
    }

    // Taps the assistant's continue button until her scene is over.
    // Her typing waits while a toast or a reply shows: the button comes when she starts.
    void CloseDialogue() {
        for (int frames = 0; frames < 600 && Cutscene::IsActive(); ++frames) {
            if (Widget("Cutscene.continueButton").is_null()) {
                Frames(1);
                continue;
            }
            Tap("Cutscene.continueButton");
        }
        ASSERT_FALSE(Cutscene::IsActive()) << "the assistant does not stop talking";
    }

    GuildData SavedGuild() const {
        const auto guild = SavedState().guildData;
        if (!guild) throw std::runtime_error("no guild is saved");
        return *guild;
    }
    int SavedAchievement(Achievement achievement) const {
        for (const auto& entry : SavedState().achievementData) {
            if (entry.Achievement == achievement) return entry.Progress;
        }
        return -1;
    }
    DayEndData SavedDayEnd() const { return SavedState().dayEndData.value_or(DayEndData{}); }
    TreasureChestData SavedChest() const {
        return SavedState().treasureChestData.value_or(TreasureChestData{});
    }
    bool Shown(std::string_view name) const { return !Widget(name).is_null(); }

    // Puts a finger down on a screen part and keeps it there.
    void PressOn(std::string_view name) {
        const Vec2 at = Scene::Get(name).WorldRect().Centre();
        Input::PointerDown(at.x, at.y);
        Frames(1);
    }
    void LiftFinger(std::string_view name) {
        const Vec2 at = Scene::Get(name).WorldRect().Centre();
        Input::PointerUp(at.x, at.y);
        Frames(1);
    }
};
