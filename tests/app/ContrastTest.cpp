#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "HomecomingQuest.h"
#include "PngPicture.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameData.h"
#include "records/Achievement.h"
#include "records/GuildData.h"
#include "records/PaperDecision.h"
#include "records/TreasureChestData.h"

// Every text a player can read on the screens of a first day, measured against what it is
// drawn on in the screenshot: at least 4.5 : 1, so that it reads for everyone.
class ContrastTest : public HeadlessRun {
protected:
    static double Channel(int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    static double Luminance(Color c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
    static double Contrast(Color a, Color b) {
        const double la = Luminance(a), lb = Luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    static Color FromHex(const std::string& hex) {
        const auto value = std::stoul(hex.substr(1), nullptr, 16);
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value), 255};
    }

    // What a label sits on: the middle colour, by brightness, of a thin ring a little inside
    // its box (the text seldom reaches the box's edge; a frame around the box is left out),
    // leaving out what parts drawn later cover (a sign laid over the end of a heading).
    static Color Behind(const PngPicture& shot, Rect box, const std::vector<Rect>& covers) {
        std::vector<Color> ring, open;
        const auto take = [&](int x, int y) {
            ring.push_back(shot.At(x, y));
            const bool covered = std::any_of(covers.begin(), covers.end(), [&](const Rect& over) {
                return x >= over.x && x < over.Right() && y >= over.y && y < over.Bottom();
            });
            if (!covered) open.push_back(shot.At(x, y));
        };
        const int inset = std::clamp(static_cast<int>(box.h / 8.0f), 1, 5);
        const int x0 = static_cast<int>(box.x) + inset, y0 = static_cast<int>(box.y) + inset;
        const int x1 = static_cast<int>(box.Right()) - 1 - inset, y1 = static_cast<int>(box.Bottom()) - 1 - inset;
        for (int x = x0; x <= x1; ++x) {
            take(x, y0);
            take(x, y1);
        }
        for (int y = y0; y <= y1; ++y) {
            take(x0, y);
            take(x1, y);
        }
        std::vector<Color>& measured = open.size() * 5 >= ring.size() ? open : ring;
        std::sort(measured.begin(), measured.end(), [](Color a, Color b) { return Luminance(a) < Luminance(b); });
        return measured[measured.size() / 2];
    }
    // The boxes of the pictures drawn after a label that lie over a part of it.
    static std::vector<Rect> Covers(const std::vector<nlohmann::json>& parts, std::size_t index, Rect box) {
        std::vector<Rect> covers;
        for (std::size_t i = index + 1; i < parts.size(); ++i) {
            if (parts[i]["kind"] != "image" || parts[i]["alpha"].get<float>() < 0.3f) continue;
            const Rect over = RectOf(parts[i]);
            if (over.x < box.Right() && over.Right() > box.x && over.y < box.Bottom() && over.Bottom() > box.y) {
                covers.push_back(over);
            }
        }
        return covers;
    }

    // A part drawn later that hides the label under it, wholly or for the most part (a dim, a
    // card's darkening layer, a dialogue box over the hall's buttons).
    static bool Hidden(const std::vector<nlohmann::json>& parts, std::size_t index, Rect box) {
        for (std::size_t i = index + 1; i < parts.size(); ++i) {
            if (parts[i]["kind"] != "image" || parts[i]["alpha"].get<float>() < 0.3f) continue;
            const Rect over = RectOf(parts[i]);
            const float w = std::min(over.Right(), box.Right()) - std::max(over.x, box.x);
            const float h = std::min(over.Bottom(), box.Bottom()) - std::max(over.y, box.y);
            if (w > 0.0f && h > 0.0f && w * h >= 0.75f * box.w * box.h) return true;
        }
        return false;
    }

    // What one screen's labels showed: how many a player can read there (shown, with text, and
    // not under a part drawn later), how many of those were measured, and every label that
    // reads below 4.5 : 1 on the matching screenshot or could not be measured.
    struct Measured {
        int readable = 0;
        int measured = 0;
        std::vector<std::string> failures;
    };

    Measured Measure(const std::string& out, std::size_t dump, const std::string& shotFile) const {
        Measured result;
        PngPicture shot(work / shotFile);
        EXPECT_TRUE(shot.Ok()) << shotFile;
        if (!shot.Ok()) return result;
        const auto parts = Sequence(out, dump);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& part = parts[i];
            const std::string text = part["text"].get<std::string>();
            if (part["kind"] != "label" || text.find_first_not_of(" \n") == std::string::npos ||
                part["alpha"].get<float>() <= 0.0f) {
                continue;
            }
            const Rect box = RectOf(part);
            if (Hidden(parts, i, box)) continue;
            // A row a scrolling list shows only in part is read once scrolled into view.
            if (part.contains("clip")) {
                const auto& clip = part["clip"];
                const Rect view{clip[0].get<float>(), clip[1].get<float>(), clip[2].get<float>(), clip[3].get<float>()};
                if (box.x < view.x - 1 || box.y < view.y - 1 || box.Right() > view.Right() + 1 ||
                    box.Bottom() > view.Bottom() + 1) {
                    continue;
                }
            }
            ++result.readable;
            const std::string name = shotFile + " " + part["name"].get<std::string>();
            // Every label a player can read is measured: one that cannot be is a failure too.
            if (part["alpha"].get<float>() < 0.99f) {
                result.failures.push_back(name + ": drawn faint (alpha " + part["alpha"].dump() + "), not measured");
                continue;
            }
            if (box.w < 8.0f || box.h < 8.0f || box.x < 0.0f || box.y < 0.0f || box.Right() > shot.Width() ||
                box.Bottom() > shot.Height()) {
                result.failures.push_back(name + ": its box is tiny or leaves the screen, not measured");
                continue;
            }
            if (part["ink"].empty()) {
                result.failures.push_back(name + ": shows text without an ink, not measured");
                continue;
            }
            ++result.measured;
            const Color behind = Behind(shot, box, Covers(parts, i, box));
            for (const auto& ink : part["ink"]) {
                const double ratio = Contrast(FromHex(ink.get<std::string>()), behind);
                if (ratio < 4.5) {
                    std::ostringstream line;
                    line << name << " " << ink.get<std::string>() << " on (" << int{behind.r} << "," << int{behind.g}
                         << "," << int{behind.b} << "): " << ratio;
                    result.failures.push_back(line.str());
                }
            }
        }
        return result;
    }
    // Every screenshot of a run against its widgets dump: each screen holds text to read,
    // every label of it was measured, and none reads below 4.5 : 1.
    void ExpectEveryLabelReadable(const ChildResult& result, const std::vector<std::string>& shots) {
        ASSERT_EQ(result.status, 0) << result.err;
        ASSERT_EQ(Dumps(result.out).size(), shots.size()) << "one widgets dump per screenshot";
        std::vector<std::string> failures;
        std::string counts;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            const Measured screen = Measure(result.out, i, shots[i]);
            EXPECT_GT(screen.readable, 0) << shots[i] << " shows no label to read";
            EXPECT_EQ(screen.measured, screen.readable) << shots[i];
            counts += shots[i] + " " + std::to_string(screen.measured) + "; ";
            failures.insert(failures.end(), screen.failures.begin(), screen.failures.end());
        }
        RecordProperty("labels_measured", counts);
        std::ostringstream all;
        for (const auto& failure : failures) all << failure << "\n";
        EXPECT_TRUE(failures.empty()) << all.str();
    }

    // The assistant's lines, each read to its end (and the screen taken at `shotAt`, when
    // given) before Continue is tapped.
    static std::string Lines(int count, int shotAt = -1, const std::string& shot = "") {
        std::string script;
        for (int i = 0; i < count; ++i) {
            script += "until Cutscene.continueButton 10\nwait 5\n";
            if (i == shotAt) script += "widgets\nshot " + shot + "\n";
            script += "tap Cutscene.continueButton\n";
        }
        return script;
    }
};

TEST_F(ContrastTest, EveryLabelOfTheFirstDayReadsAtFourAndAHalfToOne) {
    // The hall with an applicant, the quest and its party screen, the request of the first
    // day, the settings, the help page, the evening's bill and the curtain of the next day.
    const auto result = Headless(
        "wait 3\nwidgets\nshot applicant.png\n"
        "swipe left\nwait 1\nswipe left\nwait 1\nwidgets\nshot quest.png\n"
        "tap Quest.slot1\nwait 0.5\nwidgets\nshot party.png\nback\nwait 0.3\n"
        "swipe left\nwait 2\nwidgets\nshot request.png\n"
        "tap MainScreen.settingsButton\nwait 0.3\nwidgets\nshot settings.png\n"
        "tap SettingsPopup.helpButton\nwait 0.3\nwidgets\nshot help.png\n"
        "back\nback\nwait 0.3\n"
        "swipe left\nwait 1\nswipe left\nwait 1\nswipe left\nwait 1\nswipe left\nwait 2.4\nwidgets\nshot bill.png\n"
        "until FadeTransition.text 20\nwait 0.7\nwidgets\nshot curtain.png\n");
    ExpectEveryLabelReadable(result, {"applicant.png", "quest.png", "party.png", "request.png", "settings.png",
                                      "help.png", "bill.png", "curtain.png"});
}

TEST_F(ContrastTest, EveryLabelOfTheTutorialAndTheAssistantsWordsReadAtFourAndAHalfToOne) {
    // A new player's first day: the assistant's application and her first line, Lance's resume
    // (his elements in their colours), her line with "gold" stressed, the boar hunt with its
    // element, the practice party screen, the practice request, her line with "Fatigued"
    // stressed, and the picture of the motivation faces.
    playsTutorial = true;
    const auto result = Headless(
        "wait 2\nwidgets\nshot assistant.png\nswipe right\n" + Lines(5, 0, "talk.png") +
        "wait 1\nwidgets\nshot lance.png\nswipe right\n" + Lines(4, 2, "gold.png") + Lines(1) + Lines(3) +
        "wait 0.5\nwidgets\nshot hunt.png\ntap QuestTut.slot1\n" + Lines(5) +
        "wait 0.5\nwidgets\nshot practiceParty.png\ntap QuestUnitListTut.row.TUTORIALUNIT\nwait 0.5\n"
        "tap QuestUnitListTut.quickStartButton\n" + Lines(2) + Lines(3) +
        "wait 1\nwidgets\nshot practiceRequest.png\nswipe right\n" + Lines(3, 2, "fatigued.png") +
        "wait 1.5\nwidgets\nshot motivation.png\n");
    ExpectEveryLabelReadable(result, {"assistant.png", "talk.png", "lance.png", "gold.png", "hunt.png",
                                      "practiceParty.png", "practiceRequest.png", "fatigued.png", "motivation.png"});
}

namespace {
UnitData Traveller(int i) {
    UnitData unit;
    unit.Id = TravellerId(i);
    unit.Name = "Traveller " + std::to_string(i);
    unit.Class = static_cast<UnitClass>(i % 4);
    unit.ImageFileName = "female" + std::to_string(i + 1) + ".png";
    unit.Level = 1 + i % 2;
    unit.Experience = 1;
    // Every element among them, Earth the lightest of their colours.
    unit.Affinities = {{AffinityType::Earth, 2}, {i % 2 == 0 ? AffinityType::Fire : AffinityType::Water, 1}};
    unit.Traits = {i % 2 == 0 ? Trait::Strategist : Trait::Reckless};
    unit.Potential = 1 + i % 3;
    unit.Motivation = 4;
    return unit;
}

} // namespace

TEST_F(ContrastTest, EveryLabelOfTheQuestResultsTheRosterAndTheStoreReadsAtFourAndAHalfToOne) {
    // A morning on which a won and a lost quest come home with level-ups: each result card
    // with its party rows, the level-ups and the reports; then the roster and one
    // adventurer's details with the question before dismissing them, the quests under way and the achievements; then the guild reset
    // from the settings, the game over and the New Game Plus store with its words on each tap.
    prepareData = [](const std::filesystem::path& data) {
        GameData morning;
        morning.tutorialComplete = true;
        morning.day = 5;
        morning.gold = 400;
        morning.unitCapacity = 10;
        std::vector<UnitData> roster;
        for (int i = 0; i < 5; ++i) roster.push_back(Traveller(i));
        morning.units = roster;
        morning.questsInProgress = std::vector<QuestData>{Journey("Goblin Cave", true, {0, 1}, 150, 9),
                                                          Journey("Haunted Mill", false, {2}, 500, 9)};
        morning.dayEndData = DayEndData{};
        GuildData guild;
        guild.Level = 1;
        guild.ObjectiveInfos = {{ObjectiveType::HireUnit, 5}, {ObjectiveType::EarnGold, 2000}};
        morning.guildData = guild;
        ASSERT_TRUE(FileDataHandler(data, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(morning));
    };
    std::string script = "until QuestCompleteChecker.skipButton\n";
    for (int i = 0; i < 2; ++i) {
        script += "until QuestCompleteChecker.continueButton\nwait 2\nwidgets\nshot result" + std::to_string(i) +
                  ".png\ntap QuestCompleteChecker.continueButton\n";
    }
    script +=
        "until QuestCompleteChecker.levelledSummaryCloseButton\nwait 0.5\nwidgets\nshot levelled.png\n"
        "tap QuestCompleteChecker.levelledSummaryCloseButton\nwait 0.5\nwidgets\nshot reports.png\n"
        "tap QuestCompleteChecker.questSummaryCloseButton\nwait 1\n"
        "tap MainScreen.rosterButton\nwait 0.5\nwidgets\nshot roster.png\n"
        "tap UnitsListPopup.row.HOME0000\nwait 0.5\nwidgets\nshot details.png\n"
        "tap UnitDetailsSingle.fireButton\nwait 0.5\nwidgets\nshot dismiss.png\n"
        "tap UnitDetailsSingle.fireWarningCloseButton\nwait 0.3\nback\nwait 0.3\nback\nwait 0.3\n"
        "tap MainScreen.questsButton\nwait 0.5\nwidgets\nshot away.png\nback\nwait 0.3\n"
        "tap MainScreen.achievementsButton\nwait 0.5\nwidgets\nshot achievements.png\nback\nwait 0.3\n"
        "tap MainScreen.settingsButton\nwait 0.3\ntap SettingsPopup.resetButton\nwait 0.3\n"
        "tap SettingsPopup.resetConfirmButton\nuntil GameOver.continueButton 20\nwait 2.5\nwidgets\nshot gameover.png\n"
        "tap GameOver.continueButton\nwait 3\ntap GameOver.continueButton\n"
        "until GameOver.summaryContinueButton 10\nwait 1\nwidgets\nshot summary.png\ntap GameOver.summaryContinueButton\n" +
        Lines(7) + "until NewGamePlusPopup.closeButton 10\nwait 1\nwidgets\nshot store.png\n"
        // The store's words on each tap: a perk too dear, one chosen, and the points left over
        // turned into gold as the next run starts.
        "tap NewGamePlusPopup.row.UnitSlot3\nwait 0.8\nwidgets\nshot storeShort.png\nwait 4\n"
        "tap NewGamePlusPopup.row.UnitLevelUp1\nwait 0.8\nwidgets\nshot storeChosen.png\nwait 4\n"
        "tap NewGamePlusPopup.row.UnitLevelUp1\nwait 4\n"
        "tap NewGamePlusPopup.closeButton\nwait 0.8\nwidgets\nshot storeGold.png\n";
    ExpectEveryLabelReadable(Headless(script), {"result0.png", "result1.png", "levelled.png", "reports.png", "roster.png",
                                                "details.png", "dismiss.png", "away.png", "achievements.png", "gameover.png", "summary.png", "store.png",
                                                "storeShort.png", "storeChosen.png", "storeGold.png"});
}

TEST_F(ContrastTest, EveryLabelOfTheChestThePopupsTheToastsTheBannersAndTheLevelUpReadsAtFourAndAHalfToOne) {
    // A poor guild with a full roster and a chest found the day before: the assistant's line,
    // the golden chest, its gold and the achievement it brings; an applicant hired into the
    // full roster; her rejection, which reaches an achievement's checkpoint; a request accepted,
    // its reply, and the decision that meets the last objective, with the assistant's words on
    // the new level and the mayor's gift; a quest sent without a party; a trait's hint held
    // open and the question before resetting the guild; and an applicant hired into the place
    // the level made, with her words and the gold she cost.
    prepareData = [](const std::filesystem::path& data) {
        GameData morning;
        morning.tutorialComplete = true;
        morning.day = 3;
        morning.gold = 60;
        morning.unitCapacity = 3;
        std::vector<UnitData> roster;
        for (int i = 0; i < 3; ++i) roster.push_back(Traveller(i));
        morning.units = roster;
        ResumeData first, second;
        first.UnitData = Traveller(6);
        first.UnitData.Id = "APPLICANT1";
        first.UnitData.HireCost = 50;
        second.UnitData = Traveller(7);
        second.UnitData.Id = "APPLICANT2";
        second.UnitData.HireCost = 150;
        RequestData request;
        request.UnitDataId = Traveller(1).Id;
        request.Text = "May I have a day of rest?";
        request.AcceptResultType = RequestRewardType::MotivationUp;
        request.AcceptResultAmount = 1;
        request.AcceptMessage = "Thank you, I feel much better!";
        request.RejectResultType = RequestRewardType::MotivationDown;
        request.RejectResultAmount = 1;
        request.RejectMessage = "I see...";
        QuestData quest = Journey("Wolf Den", false, {}, 120, 5);
        quest.DaysElapsed = 0;
        morning.paperDecisionData = RecordList<PaperDecision>(std::vector<PaperDecision>{first, request, quest, second});
        morning.dayEndData = DayEndData{};
        GuildData guild;
        guild.Level = 1;
        guild.ObjectiveInfos = {{ObjectiveType::PaperDecision, 2}};
        morning.guildData = guild;
        TreasureChestData chest;
        chest.Cooldown = 3;
        chest.ChestFound = true;
        morning.treasureChestData = chest;
        auto achievements = NewAchievementList();
        achievements[static_cast<int>(Achievement::RejectsTotal)].Progress = 24;
        achievements[static_cast<int>(Achievement::TreasureBoxOpened)].Progress = 9;
        morning.achievementData = achievements;
        ASSERT_TRUE(FileDataHandler(data, "data.game", SCRAMBLE_SAVE_BY_DEFAULT).Save(morning));
    };
    const std::string script =
        Lines(1, 0, "chestLine.png") +
        "until TreasureChest.goldenChest 10\nwait 0.5\n"
        "tap TreasureChest.goldenChest\nwait 0.8\nwidgets\nshot chestGold.png\nwait 5\n"
        "swipe right\nwait 0.6\nwidgets\nshot rosterFull.png\ntap MaxSlotPopup.closeButton\nwait 0.5\n"
        "swipe left\nwait 0.8\nwidgets\nshot banner.png\nwait 5\n"
        "swipe right\nwait 1\nwidgets\nshot reply.png\n" + Lines(3, 0, "levelUp.png") +
        "wait 0.8\nwidgets\nshot gift.png\nwait 5\n"
        "swipe right\nwait 0.8\nwidgets\nshot noParty.png\nwait 5\nswipe left\nwait 1\n"
        "press Resume.trait1\nwait 1\nwidgets\nshot traitHint.png\nrelease\nwait 0.5\n"
        "tap MainScreen.settingsButton\nwait 0.3\ntap SettingsPopup.resetButton\nwait 0.3\nwidgets\nshot reset.png\n"
        "back\nwait 0.3\nback\nwait 0.3\n"
        "swipe right\nwait 1\nwidgets\nshot hired.png\n";
    ExpectEveryLabelReadable(Headless(script), {"chestLine.png", "chestGold.png", "rosterFull.png", "banner.png", "reply.png",
                                                "levelUp.png", "gift.png", "noParty.png", "traitHint.png", "reset.png",
                                                "hired.png"});
}
