/*
 * Checks how names and portraits are drawn for new applicants, and how a portrait's file name is
 * turned into a path. Most tests rewrite the name lists or portrait folders, mark some entries as
 * used through the saved roster or the dealt resumes, then draw many times and compare the set of
 * distinct results. That set shows both that nothing forbidden comes up and that everything
 * allowed does. Where the draw has to fall back on something already used, a captured log must
 * hold one message for each draw.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "ApplicantFixture.h"
#include "day/UtilGeneral.h"
#include "platform/GameError.h"
#include "platform/Log.h"

class UtilGeneralContentTest : public ApplicantFixture {
protected:
    // Repeats collapse in the set, so the number of draws must be well above the number of
    // candidates for each to turn up. The dealt resumes stay the same throughout: a drawn name is
    // not marked as used for the next draw.
    static std::set<std::string> DrawNames(bool isFemale, int times, const std::vector<ResumeData>& dealt = {}) {
        std::set<std::string> names;
        for (int i = 0; i < times; ++i) names.insert(UtilGeneral::GenerateRandomName(isFemale, dealt));
        return names;
    }
    static std::set<std::string> DrawPortraits(bool isFemale, int times, const std::vector<ResumeData>& dealt = {}) {
        std::set<std::string> images;
        for (int i = 0; i < times; ++i) images.insert(UtilGeneral::GetRandomImageFileName(isFemale, dealt));
        return images;
    }
    // Fills in only the name and the portrait, the two fields these tests need to mark as taken.
    static ResumeData Dealt(const std::string& name, const std::string& image) {
        ResumeData resume;
        resume.UnitData.Name = name;
        resume.UnitData.ImageFileName = image;
        return resume;
    }
};

TEST_F(UtilGeneralContentTest, NamesComeFromTheListOfTheGender) {
    EXPECT_EQ(DrawNames(true, 200), std::set<std::string>(FEMALE_NAMES.begin(), FEMALE_NAMES.end()));
    EXPECT_EQ(DrawNames(false, 200), std::set<std::string>(MALE_NAMES.begin(), MALE_NAMES.end()));
}

TEST_F(UtilGeneralContentTest, NamesSkipLineBreaksAndBlankLines) {
    // The Windows line ends would leave a carriage return on each name if only the line feed were
    // cut off. The line of spaces must count as blank as well.
    WriteNames(true, {"Ada", "", "Brynn", "   "}, "\r\n");
    EXPECT_EQ(DrawNames(true, 100), (std::set<std::string>{"Ada", "Brynn"}));
}

TEST_F(UtilGeneralContentTest, ANameInUseByTheRosterOrTheDeckIsNotDrawn) {
    WriteNames(false, {"Aldric", "Bram", "Cedric"});
    SetRoster({RosterUnit("R1", "Aldric", "male500.png")});
    // The roster takes Aldric and the deck takes Bram, so both sources have to be consulted for
    // Cedric alone to remain.
    EXPECT_EQ(DrawNames(false, 50, {Dealt("Bram", "male501.png")}), (std::set<std::string>{"Cedric"}));
}

TEST_F(UtilGeneralContentTest, EveryNameInUseGivesTheFirstFreeNumeral) {
    WriteNames(false, {"Aldric", "Bram"});
    SetRoster({RosterUnit("R1", "Aldric", "male500.png"), RosterUnit("R2", "Bram", "male501.png"),
               RosterUnit("R3", "Bram II", "male502.png")});
    const std::vector<ResumeData> dealt{Dealt("Aldric II", "male503.png"), Dealt("Aldric III", "male504.png")};
    ScopedLogCapture log;
    // Aldric is taken up to III, Bram up to II: the draw ends with the next numeral of either.
    EXPECT_EQ(DrawNames(false, 60, dealt), (std::set<std::string>{"Aldric IV", "Bram III"}));
    EXPECT_EQ(log.Count("Every name of male_names.txt is in use"), 60);
}

TEST_F(UtilGeneralContentTest, NumeralsKeepCountingPastTheFirstFew) {
    WriteNames(true, {"Ada"});
    std::vector<ResumeData> dealt{Dealt("Ada", "female500.png")};
    // Each new name joins the dealt list before the next draw, so the numerals climb by one. The
    // list starts with plain Ada at index 0, so index n holds numeral n + 1: index 3 is IV and
    // index 13 is XIV.
    for (int i = 0; i < 13; ++i) dealt.push_back(Dealt(UtilGeneral::GenerateRandomName(true, dealt), "female500.png"));
    EXPECT_EQ(dealt[1].UnitData.Name, "Ada II");
    EXPECT_EQ(dealt[3].UnitData.Name, "Ada IV");
    EXPECT_EQ(dealt[8].UnitData.Name, "Ada IX");
    EXPECT_EQ(dealt[13].UnitData.Name, "Ada XIV");
}

TEST_F(UtilGeneralContentTest, AListWithoutNamesIsAnError) {
    // This file exists but holds only blank lines; the male list below is removed altogether. Both
    // end in the same kind of error.
    WriteNames(true, {"", "\r"});
    EXPECT_THROW(UtilGeneral::GenerateRandomName(true), GameError);
    std::filesystem::remove(content / "male_names.txt");
    EXPECT_THROW(UtilGeneral::GenerateRandomName(false), GameError);
}

TEST_F(UtilGeneralContentTest, PortraitsAreNumberedBelowAThousandInAnySubfolder) {
    // Clears the fixture's own portraits, so that only the files written here can be drawn.
    RemovePortraits(false);
    WritePortrait("male/male3.png");
    WritePortrait("male/older/male7.png");
    // 999 is the highest number that can be drawn; 1000 and above are left out.
    WritePortrait("male/male999.png");
    WritePortrait("male/male1000.png");
    WritePortrait("male/male1001.png");
    // This number does not fit a 64-bit integer, so it must be passed over without an overflow or
    // an error.
    WritePortrait("male/male99999999999999999999999.png");
    // No number, the wrong extension and the other gender's folder each rule a file out.
    WritePortrait("male/male.png");
    WritePortrait("male/male5.jpg");
    WritePortrait("female/female4.png");
    EXPECT_EQ(DrawPortraits(false, 200), (std::set<std::string>{"male3.png", "male7.png", "male999.png"}));
}

TEST_F(UtilGeneralContentTest, APortraitWornByTheRosterOrTheDeckIsNotDrawn) {
    RemovePortraits(true);
    for (int i : {1, 2, 3}) WritePortrait("female/female" + std::to_string(i) + ".png");
    SetRoster({RosterUnit("R1", "Someone", "female1.png")});
    EXPECT_EQ(DrawPortraits(true, 50, {Dealt("Other", "female3.png")}), (std::set<std::string>{"female2.png"}));
}

TEST_F(UtilGeneralContentTest, EveryPortraitInUseIsReusedRatherThanDrawnForEver) {
    RemovePortraits(true);
    for (int i : {1, 2}) WritePortrait("female/female" + std::to_string(i) + ".png");
    SetRoster({RosterUnit("R1", "A", "female1.png"), RosterUnit("R2", "B", "female2.png")});
    ScopedLogCapture log;
    EXPECT_EQ(DrawPortraits(true, 40), (std::set<std::string>{"female1.png", "female2.png"}));
    EXPECT_EQ(log.Count("Every portrait of portrait/female is in use"), 40);
}

TEST_F(UtilGeneralContentTest, AGuildBeyondTheFacesOnFileMayRepeatPortraits) {
    RemovePortraits(false);
    for (int i : {1, 2}) WritePortrait("male/male" + std::to_string(i) + ".png");
    SetRoster({RosterUnit("R1", "A", "male1.png")});
    // The limit lies between 160 and 161. At 161 the worn male1.png may be drawn again even though
    // male2.png is free; at 160, below, only the free one comes up.
    SaveUtility::SaveUnitCapacity(161);
    ScopedLogCapture log;
    EXPECT_EQ(DrawPortraits(false, 40), (std::set<std::string>{"male1.png", "male2.png"}));
    EXPECT_EQ(log.Count("Unable to get unique image. Not enough image to meet capactiy."), 40);

    SaveUtility::SaveUnitCapacity(160);
    EXPECT_EQ(DrawPortraits(false, 20), (std::set<std::string>{"male2.png"}));
}

TEST_F(UtilGeneralContentTest, AFolderWithoutDrawablePortraitsIsAnError) {
    RemovePortraits(false);
    EXPECT_THROW(UtilGeneral::GetRandomImageFileName(false), GameError);
    // The folder exists again, but its one portrait is numbered too high to be drawn, so it counts
    // as empty.
    WritePortrait("male/male1002.png");
    EXPECT_THROW(UtilGeneral::GetRandomImageFileName(false), GameError);
}

TEST_F(UtilGeneralContentTest, APortraitIsFoundInTheFolderOfItsLeadingLetters) {
    struct Case {
        std::string image;
        std::string path;
    };
    // The folder is the run of letters before the first digit. Numbers of 1000 and above are fine
    // here, as that limit applies only to drawing, and the fixture writes none of these three
    // files.
    const Case cases[]{{"male12.png", "portrait/male/male12.png"},
                       {"female1003.png", "portrait/female/female1003.png"},
                       {"npc0.png", "portrait/npc/npc0.png"}};
    for (const auto& c : cases) {
        UnitData unit;
        unit.ImageFileName = c.image;
        EXPECT_EQ(UtilGeneral::GetUnitImageAsSprite(unit), c.path);
    }
    // None of these starts with a letter, so no folder can be derived.
    for (const std::string bad : {"12.png", "", "_male1.png"}) {
        UnitData unit;
        unit.ImageFileName = bad;
        // The error is caught by hand because its message, with the image name at the end, is
        // checked too.
        try {
            UtilGeneral::GetUnitImageAsSprite(unit);
            ADD_FAILURE() << "no error for '" << bad << "'";
        } catch (const GameError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to locate image " + bad);
        }
    }
    EXPECT_EQ(UtilGeneral::GetImageByPath("class/mage.png"), "class/mage.png");
}
