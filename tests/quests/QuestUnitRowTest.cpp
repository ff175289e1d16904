#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "quests/QuestUnitRow.h"

#include <SDL.h>

#include "platform/PackageFiles.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/TextLayout.h"
#include "ui/ReadableInk.h"

namespace {

// The overlay's words with the fatigue warning, and the warning's colour read from them.
bool IsWarning(const std::string& text, Color* ink) {
    const std::string head = "ASSIGNED\n<color=#", tail = ">Warning! Questing will cause fatigue!</color>";
    if (text.size() != head.size() + 6 + tail.size() || text.compare(0, head.size(), head) != 0 ||
        text.compare(head.size() + 6, std::string::npos, tail) != 0) {
        return false;
    }
    const unsigned long rgb = std::stoul(text.substr(head.size(), 6), nullptr, 16);
    *ink = Color{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255};
    return true;
}

UnitData Member(int motivation, std::vector<Trait> traits) {
    UnitData unit;
    unit.Id = "M1";
    unit.Motivation = motivation;
    unit.Traits = std::move(traits);
    return unit;
}

} // namespace

// The fatigue warning: the quest costs its difficulty in motivation (1 for a Strong adventurer,
// nothing for a Resilient one), and an adventurer left with none is fatigued.
TEST(QuestUnitRowTest, TheAssignedOverlayWarnsExactlyWhenTheQuestTakesAllMotivation) {
    const struct {
        int motivation;
        int difficulty;
        std::vector<Trait> traits;
        bool warns;
    } cases[] = {
        {2, 2, {}, true},
        {3, 2, {}, false},
        {3, 3, {}, true},
        {0, 1, {}, true},
        {2, 2, {Trait::Strong}, false},
        {1, 3, {Trait::Strong}, true},
        {0, 3, {Trait::Resilient}, false},
        {1, 3, {Trait::Strong, Trait::Resilient}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("motivation " + std::to_string(c.motivation) + ", difficulty " + std::to_string(c.difficulty) +
                     ", traits " + std::to_string(c.traits.size()));
        QuestData quest;
        quest.Difficulty = c.difficulty;
        const std::string text = QuestUnitRow::AssignedText(Member(c.motivation, c.traits), quest);
        if (!c.warns) {
            EXPECT_EQ(text, "ASSIGNED");
            continue;
        }
        Color ink{};
        ASSERT_TRUE(IsWarning(text, &ink)) << text;
        // A red, readable on the overlay's green as it lies over the row's parchment.
        EXPECT_GT(ink.r, ink.g);
        EXPECT_GE(ContrastRatio(ink, Color{65, 88, 55, 255}), 4.5);
    }
}

// The row's arrow: the sum of the traits that move a quest's chance.
TEST(QuestUnitRowTest, TheSuccessIndicatorSumsOnlyTheChanceTraits) {
    EXPECT_EQ(QuestUnitRow::SuccessTraitSum(Member(3, {})), 0);
    EXPECT_GT(QuestUnitRow::SuccessTraitSum(Member(3, {Trait::Strategist})), 0);
    EXPECT_LT(QuestUnitRow::SuccessTraitSum(Member(3, {Trait::Reckless})), 0);
    // Traits that touch gold or days do not count.
    EXPECT_EQ(QuestUnitRow::SuccessTraitSum(Member(3, {Trait::Profitable, Trait::Fast})), 0);
}

// Held on a small phone, the marker's explanation stays inside its panel: the traits' lines
// wrap within the panel's width and their lines fit its height, for one trait or two.
TEST(QuestUnitRowTest, TheSuccessHintFitsItsPanelOnASmallPhone) {
    PackageFiles::SetRoot(GUILDHALL_CONTENT_DIR);
    SdlLibraries libraries;
    FontLibrary fonts;
    for (const auto& traits : std::vector<std::vector<Trait>>{{Trait::TeamPlayer}, {Trait::TeamPlayer, Trait::Reckless}}) {
        SCOPED_TRACE(std::to_string(traits.size()) + " traits");
        Scene scene(390, 844);
        // As wide as the party list lays its rows.
        auto& list = scene.Root().Add<Node>("List");
        list.Stretch(70.0f, 0.0f, 70.0f, 0.0f);
        UnitData unit = Member(3, traits);
        unit.ImageFileName = "male3.png";
        auto& row = list.Add<QuestUnitRow>(unit, "Row");
        // The list stretches each row across itself.
        row.anchorMin = {0.0f, 0.0f};
        row.anchorMax = {1.0f, 0.0f};
        row.successHint->visible = true;
        const Label& hint = *row.successHintText;
        ASSERT_FALSE(hint.Text().empty());
        const Rect box = hint.WorldRect();
        SDL_Surface* text = RenderLabelText(fonts, hint, hint.fontSize * scene.Scale(), box.w, box.h);
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->w, static_cast<int>(box.w) + 1) << "box " << box.w;
        EXPECT_LE(text->h, static_cast<int>(box.h) + 1) << "box " << box.h;
        SDL_FreeSurface(text);
    }
}
