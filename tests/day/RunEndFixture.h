#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../app/TestGame.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "day/GameOver.h"
#include "progression/NewGamePlusPopup.h"
#include "records/Achievement.h"
#include "records/DayEndData.h"
#include "records/PaperDecision.h"
#include "records/RecordJson.h"
#include "records/UnitData.h"
#include "ui/Cutscene.h"

// The whole game, headless, at the end of a run: an evening the guild cannot pay, the game
// over's branches, the New Game Plus store and the first day of the next run.
class RunEndFixture : public TestGame {
protected:
    // A guild past its tutorial on the evening of `day`, the deck used up, `gold` in the chest.
    GameData Evening(int day, int gold, std::vector<UnitData> roster = {}) const {
        GameData data;
        data.tutorialComplete = true;
        data.day = day;
        data.gold = gold;
        data.units = roster;
        data.paperDecisionData = std::vector<PaperDecision>{};
        return data;
    }

    // The same evening after the run's second chance, the store's introduction already seen.
    GameData LastEvening(int day, std::vector<UnitData> roster = {}) const {
        GameData data = Evening(day, 0, std::move(roster));
        data.gameOverChanceUsed = true;
        data.tutorialGameOverComplete = true;
        return data;
    }

    void Save(const GameData& data) const {
        ASSERT_TRUE(FileDataHandler(dir, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(data));
    }

    static UnitData Adventurer(const std::string& id, int level, int motivation) {
        UnitData unit;
        unit.Id = id;
        unit.Name = "Adventurer " + id;
        unit.ImageFileName = "male3.png";
        unit.Level = level;
        unit.Affinities = {{AffinityType::Fire, 2}, {AffinityType::Earth, 1}};
        unit.Potential = 2;
        unit.Motivation = motivation;
        unit.HireCost = 100;
        return unit;
    }

    // Frames until `done` holds, at most `limit` seconds of game time.
    template <class Done>
    void RunUntil(Done&& done, double limit = 20.0) {
        const int frames = static_cast<int>(limit * 60.0);
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        ASSERT_TRUE(done()) << "still waiting after " << limit << " s";
    }

    bool Shown(const std::string& name) const { return !Widget(name).is_null(); }

    // The assistant's own lines on the game-over screen, each tapped through once typed;
    // returns the lines as they stood complete.
    std::vector<std::string> TapThroughGameOverLines() {
        std::vector<std::string> lines;
        RunUntil([&] { return Shown("GameOver.continueButton") || Cutscene::IsActive() || !GameOver::IsShown(); });
        while (Shown("GameOver.continueButton") && GameOver::current->isTextPlaying) {
            RunUntil([] { return !GameOver::current->isTextPlaying; });
            lines.push_back(Text("GameOver.text"));
            Tap("GameOver.continueButton");
        }
        return lines;
    }

    // The run's summary once it shows, read and gone on from as a player does; its lines.
    std::string ReadTheSummary() {
        RunUntil([&] { return Shown("GameOver.summaryContinueButton"); });
        const std::string lines = Text("GameOver.summaryText");
        Tap("GameOver.summaryContinueButton");
        return lines;
    }

    // Taps through the dialogue scene the assistant shows, as a player reads it.
    void TapThroughCutscene() {
        RunUntil([] { return Cutscene::IsActive(); });
        for (int i = 0; i < 600 && Cutscene::IsActive(); ++i) {
            if (Shown("Cutscene.continueButton")) {
                Tap("Cutscene.continueButton");
            } else {
                Frames(1);
            }
        }
        ASSERT_FALSE(Cutscene::IsActive());
    }

    int Progress(const GameData& data, Achievement achievement) const {
        for (const auto& entry : data.achievementData) {
            if (entry.Achievement == achievement) return entry.Progress;
        }
        return -1;
    }
};
