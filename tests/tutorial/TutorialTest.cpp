/*
 * Plays the tutorial as a player would, with taps, swipes and the back key, and checks what the
 * board shows, what the save holds and what a relaunch brings back. The steps build on each other:
 * launch, hire the assistant, hire Lance, send him on the boar hunt, answer the request, look at
 * the motivation picture. A test plays the steps in that order up to the moment it is about, since
 * a later card is not there before the earlier ones are done. Widgets are looked up by name, and
 * the layout tests also compare rectangles and the pixels of screenshots.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "TutorialFixture.h"
#include "../app/PngPicture.h"
#include "core/DataPersistenceManager.h"
#include "core/LoadUtility.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "quests/QuestUnitList.h"
#include "ui/ReadableInk.h"
#include "ui/Style.h"
#include "units/MotivationImageClickDetection.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialRecords.h"

namespace {

TEST_F(TutorialGame, AFirstLaunchOpensWithTheAssistantsApplicationAndHidesTheMenus) {
    Launch();
    EXPECT_TRUE(Shown("HireAssistant.card"));
    EXPECT_TRUE(Shown("Tutorial.swipeHintHand"));
    EXPECT_EQ(Text("Tutorial.swipeHintText"), Tutorial::SWIPE_HINT);
    // The regular hall's menus, the cards of later steps and the touch blocker all have to be
    // absent at this point. The name goes into the failure message, because one expectation serves
    // the whole list.
    for (const char* hidden : {"Header.goldText", "MainScreen.rosterButton", "MainScreen.questsButton", "Objective.panel", "HireTut.card", "QuestTut.card",
                               "RequestTut.card", "MotivationTut.picture", "Tutorial.noInteraction"}) {
        EXPECT_FALSE(Shown(hidden)) << hidden;
    }
    // The flag may turn true only at the end of the second day. A launch that set it early would
    // let a player who quits here skip the tutorial.
    EXPECT_FALSE(LoadUtility::GetTutorialComplete());
}

// Looks at the save twice, on the evening of the first day and after the second, and then
// relaunches to see that a finished tutorial does not come back.
TEST_F(TutorialGame, TheTwoDaysEndWithLanceBackFromTheBoarHuntAndTheTutorialComplete) {
    Launch();
    PlayTheFirstDay();
    // The first evening: Lance hired free and away on the boar hunt; the fee is being charged.
    GameData evening = SavedState();
    // Comparing whole vectors pins the number of units as well as their content: one unit, equal
    // to the tutorial's record in each compared field.
    ASSERT_EQ(LoadUtility::GetUnitsData(), std::vector<UnitData>{TutorialRecords::TutorialUnit()});
    EXPECT_EQ(LoadUtility::GetQuestsInProgress(), std::vector<QuestData>{TutorialRecords::TutorialQuest()});
    EXPECT_EQ(evening.day, 1);
    // Nothing has been taken off yet. The 50 shows only in the second day's sum, 1000 - 50 + 200 =
    // 1150.
    EXPECT_EQ(evening.gold, 1000);
    Run(1.0);
    EXPECT_TRUE(Shown("DayEndPopup.bill"));

    PlayTheSecondDay();
    const GameData day2 = SavedState();
    EXPECT_EQ(day2.day, 2);
    EXPECT_TRUE(day2.tutorialComplete);
    // The boar hunt came home a success with its 200 gold, and Lance with his experience.
    EXPECT_EQ(day2.gold, 1000 - 50 + 200);
    EXPECT_TRUE(LoadUtility::GetQuestsInProgress().empty());
    // An assertion rather than an expectation, because the next line reads element 0.
    ASSERT_EQ(LoadUtility::GetUnitsData().size(), 1u);
    // Only the id is compared here: Lance has gained experience, so he no longer equals the record
    // he was hired from.
    EXPECT_EQ(LoadUtility::GetUnitsData()[0].Id, TutorialRecords::TUTORIAL_UNIT_ID);
    EXPECT_TRUE(Shown("PaperDecisionManager.deck"));
    EXPECT_TRUE(Shown("MainScreen.settingsButton"));
    EXPECT_TRUE(Shown("Header.goldText"));
    EXPECT_TRUE(Shown("Objective.panel"));
    EXPECT_FALSE(Shown("Tutorial.layer"));
    EXPECT_FALSE(Tutorial::IsRunning());

    // The next launch opens the regular day where the player left it.
    Relaunch();
    Run(2.0);
    EXPECT_EQ(LoadUtility::GetDay(), 2);
    EXPECT_EQ(LoadUtility::GetUnitsData().size(), 1u);
    EXPECT_FALSE(Shown("HireAssistant.card"));
    EXPECT_TRUE(Shown("PaperDecisionManager.deck"));
}

// The cases build on each other. The first plays the assistant, relaunches and plays the assistant
// again; the second goes on with Lance, relaunches and replays both; the third does the same with
// all three steps. A new case therefore belongs at its place in the order of play.
TEST_F(TutorialGame, QuittingAtAnyStepStartsTheTutorialOverOnAFreshGame) {
    struct Case {
        const char* after;
        // A pointer to a member function lets the table hold the fixture's own steps; it is called
        // on this test with the ->* operator.
        void (TutorialGame::*play)();
    };
    const Case cases[] = {
        {"the assistant", &TutorialGame::HireTheAssistant},
        {"Lance", &TutorialGame::HireLance},
        {"the boar hunt", &TutorialGame::SendLanceOnTheBoarHunt},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        (this->*c.play)();
        Relaunch();
        Run(2.0);
        // Apart from the guild, the save has to equal a default GameData, so no gold, day or
        // progress of the abandoned run may survive.
        EXPECT_EQ(SavedWithoutGuild(), GameData());
        EXPECT_TRUE(Shown("HireAssistant.card"));
        // Played again from the start up to the same step, for the next case to go on from.
        for (const Case& before : cases) {
            (this->*before.play)();
            // Both references point into the same array, so equal addresses mean the same case.
            // The check comes after the step is played, which makes the replay include the case's
            // own step.
            if (&before == &c) break;
        }
    }
}

// The counterpart of the relaunch at the end of the two-day test: the day already reads 2 here
// too, but the tutorial is not complete, so the relaunch goes back to a fresh game instead of
// resuming day 2.
TEST_F(TutorialGame, QuittingOnTheSecondDayBeforeTheLastLineReplaysTheTutorial) {
    Launch();
    PlayTheFirstDay();
    SeeTheBoarHuntHome();
    // Waits for the continue button but does not tap it, which leaves the scene unfinished when
    // the game is relaunched.
    driver->Until("Cutscene.continueButton", 10.0);
    EXPECT_EQ(LoadUtility::GetDay(), 2);
    Relaunch();
    Run(2.0);
    EXPECT_EQ(SavedWithoutGuild(), GameData());
    EXPECT_TRUE(Shown("HireAssistant.card"));
}

TEST_F(TutorialGame, PracticeSwipesThatDoNotTeachTheStepSnapBack) {
    Launch();
    struct Drag {
        const char* what;
        float fraction;  // of the screen width, right positive
    };
    const float width = static_cast<float>(game->GetScene().ScreenWidth());
    // One drag goes to the hiring side but not far enough, the other goes far enough but to the
    // side that teaches nothing. On a screen 1000 wide they are 150 to the right and 500 to the
    // left.
    for (const Drag drag : {Drag{"a short right drag", 0.15f}, Drag{"a long left swipe", -0.5f}}) {
        SCOPED_TRACE(drag.what);
        driver->Drag({drag.fraction * width, 0.0f});
        // The card needs time to spring back before its position and rotation can be compared with
        // zero.
        Run(0.5);
        EXPECT_TRUE(Shown("HireAssistant.card"));
        EXPECT_FALSE(Cutscene::IsActive());
        EXPECT_FLOAT_EQ(Tutorial::current->hireAssistant.position.x, 0.0f);
        EXPECT_FLOAT_EQ(Tutorial::current->hireAssistant.rotation, 0.0f);
    }
    HireTheAssistant();
    // Lance's card follows the same rule: a left swipe neither dismisses him nor hires him.
    Swipe(false);
    Run(0.5);
    EXPECT_TRUE(Shown("HireTut.card"));
    EXPECT_TRUE(LoadUtility::GetUnitsData().empty());
}

TEST_F(TutorialGame, TheFirstRequestIsAnsweredEitherWayWithItsOwnReply) {
    // Each answer needs a whole game of its own, because the request comes up once in a
    // playthrough.
    for (const auto& [right, reply] :
         {std::pair{true, "I know a great place!"}, std::pair{false, "Oh ok, maybe next time."}}) {
        SCOPED_TRACE(reply);
        Launch();
        HireTheAssistant();
        HireLance();
        SendLanceOnTheBoarHunt();
        EXPECT_EQ(Text("Tutorial.swipeHintText"), Tutorial::REQUEST_SWIPE_HINT);
        // Taken after the hunt has begun, so that hiring Lance and sending him off do not count as
        // changes made by the answer.
        const GameData before = SavedState();
        Swipe(right);
        // She answers as the first line of her next scene.
        driver->Until("Cutscene.continueButton", 10.0);
        // The line is typed out bit by bit, so its text is compared only once typing has ended.
        // The limit of 600 frames keeps a line that never finishes from hanging the test; the
        // comparison below would then fail.
        for (int frame = 0; frame < 600 && Cutscene::current->IsTyping(); ++frame) Frames(1);
        EXPECT_EQ(Text("Cutscene.text"), reply);
        EXPECT_FALSE(Shown("RequestTut.card"));
        ReadDialogue();
        // Answering the practice request changes nothing of the guild.
        EXPECT_EQ(SavedState(), before);
        // The game is stopped before its folder is cleared, and the folder is made anew because
        // the next pass has to open as a first launch, with the assistant's card.
        Stop();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
}

TEST_F(TutorialGame, ThePracticePartyScreenStartsOnlyOnceLanceIsAssigned) {
    Launch();
    HireTheAssistant();
    HireLance();
    Tap("QuestTut.slot1");
    ReadDialogue();
    EXPECT_TRUE(Shown("QuestUnitListTut.rowHand"));
    EXPECT_FALSE(Shown("QuestUnitListTut.startHand"));
    // The start button is tapped while the slot is still empty: the screen has to stay open and no
    // quest may begin.
    Tap("QuestUnitListTut.quickStartButton");
    Run(0.5);
    EXPECT_TRUE(Shown("QuestUnitListTut.screen"));
    EXPECT_TRUE(LoadUtility::GetQuestsInProgress().empty());

    Tap("QuestUnitListTut.row.TUTORIALUNIT");
    EXPECT_TRUE(Shown("QuestUnitListTut.row.TUTORIALUNIT.assigned"));
    EXPECT_TRUE(Shown("QuestUnitListTut.element1Tick"));
    // The requirement's text gives way to its tick once Lance fulfils it.
    EXPECT_FALSE(Shown("QuestUnitListTut.element1Text"));
    EXPECT_TRUE(Shown("QuestUnitListTut.slot1Filled"));
    EXPECT_FALSE(Shown("QuestUnitListTut.rowHand"));
    EXPECT_TRUE(Shown("QuestUnitListTut.startHand"));
    // Being shown and being animated are separate states, so the two hands are checked for both:
    // the one on the row has stopped and the one on the start button is moving.
    EXPECT_TRUE(Tutorial::current->handQuestStart.IsRunning());
    EXPECT_FALSE(Tutorial::current->handQuest.IsRunning());

    Tap("QuestUnitListTut.quickStartButton");
    EXPECT_FALSE(Shown("QuestUnitListTut.screen"));
    EXPECT_FALSE(Shown("QuestTut.card"));
    EXPECT_EQ(LoadUtility::GetQuestsInProgress().size(), 1u);
}

// The practice party screen draws Lance's slot and row with the party screen's own pieces: a
// framed slot with its "+", the row's name, level, class and affinities each on its own part,
// and once he is in, "ASSIGNED" on the row's dark backing over them and Lance in the slot.
TEST_F(TutorialGame, ThePracticePartyScreenDrawsItsSlotAndRowAsThePartyScreenDoes) {
    Launch();
    HireTheAssistant();
    HireLance();
    Tap("QuestTut.slot1");
    ReadDialogue();
    // Setting GUILDHALL_SHOTS keeps the screenshots in a folder of choice; otherwise they go to
    // the test's own. The null check has to come first, since a path cannot be built from a null
    // pointer.
    const char* shots = std::getenv("GUILDHALL_SHOTS");
    const std::filesystem::path folder = shots != nullptr ? std::filesystem::path(shots) : dir;
    // The widget has to be on the board, or its four numbers are not there to read.
    const auto rectOf = [this](const std::string& name) {
        const auto part = Widget(name);
        return Rect{part["x"].get<float>(), part["y"].get<float>(), part["w"].get<float>(), part["h"].get<float>()};
    };
    // Edges count as inside, so a part as large as its container passes.
    const auto inside = [](Rect inner, Rect outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() && inner.Bottom() <= outer.Bottom();
    };
    const std::string row = "QuestUnitListTut.row.TUTORIALUNIT";

    // The slot is the party screen's slot: the same framed button, the "+" inside it.
    const PartySlot& slot = Tutorial::current->slot;
    // The regular party screen's first slot is the reference. No colours are written down here, so
    // a change of style there has to reach the practice slot as well.
    const PartySlot& real = QuestUnitList::current->slots[0];
    EXPECT_EQ(Widget("QuestUnitListTut.slot1")["kind"], "button");
    EXPECT_EQ(slot.button->color, real.button->color);
    EXPECT_EQ(slot.button->outlineColor, real.button->outlineColor);
    EXPECT_EQ(slot.button->outlineWidth, real.button->outlineWidth);
    EXPECT_EQ(Text("QuestUnitListTut.slot1Empty"), "+");
    EXPECT_TRUE(inside(rectOf("QuestUnitListTut.slot1Empty"), rectOf("QuestUnitListTut.slot1")));
    EXPECT_FALSE(Shown("QuestUnitListTut.slot1Filled"));
    // The row is a party screen row: every fact on its own part, none over another.
    ASSERT_NE(dynamic_cast<QuestUnitRow*>(Scene::Find(row)), nullptr);
    // Each part is a suffix to the row's name, so ".nameText" is looked up as
    // "QuestUnitListTut.row.TUTORIALUNIT.nameText".
    const struct {
        const char* part;
        const char* text;
    } facts[] = {{".nameText", "Lance"}, {".levelText", "LVL 1"}, {".classText", "Warrior"},
                 {".affinity1Text", "1"}, {".affinity2Text", "2"}};
    for (const auto& fact : facts) {
        EXPECT_EQ(Text(row + fact.part), fact.text) << fact.part;
        EXPECT_TRUE(inside(rectOf(row + fact.part), rectOf(row))) << fact.part;
        for (const auto& other : facts) {
            if (&other == &fact) continue;
            const Rect overlap = Rect::Intersect(rectOf(row + fact.part), rectOf(row + other.part));
            // The shared area has to be zero, so parts that merely touch along an edge pass.
            EXPECT_EQ(overlap.w * overlap.h, 0.0f) << fact.part << " over " << other.part;
        }
    }
    EXPECT_FALSE(Shown(row + ".assigned"));
    // Shot before Lance's row is tapped, while the slot still has its empty look.
    driver->Shot(folder / "practice-party-empty.png");
    PngPicture empty(folder / "practice-party-empty.png");
    ASSERT_TRUE(empty.Ok());
    // The slot's frame: its edge, a band of the outline's colour down each side.
    const Rect frame = rectOf("QuestUnitListTut.slot1");
    // Two strips, each two pixels wide, one pixel in from the side and over the middle half of the
    // height, which keeps them off the corners. For a frame from x 100 to 300 and y 400 to 600
    // they cover x 101 to 103 and 297 to 299, both from y 450 to 550.
    for (const Rect edge : {Rect{frame.x + 1.0f, frame.y + frame.h / 4.0f, 2.0f, frame.h / 2.0f},
                            Rect{frame.Right() - 3.0f, frame.y + frame.h / 4.0f, 2.0f, frame.h / 2.0f}}) {
        EXPECT_GT(empty.ShareNear(edge, Style::ParchmentEdge, 40), 0.8) << edge.x;
    }

    Tap(row);
    // "ASSIGNED" lies on the overlay's backing, which covers the whole row and is drawn over it.
    EXPECT_EQ(Widget(row + ".assigned")["kind"], "button");
    EXPECT_EQ(rectOf(row + ".assigned"), rectOf(row));
    EXPECT_EQ(Text(row + ".assignedText"), QuestUnitRow::ASSIGNED_TEXT);
    EXPECT_TRUE(inside(rectOf(row + ".assignedText"), rectOf(row + ".assigned")));
    // A widget's place in the list is its place in the drawing order, a higher index being drawn
    // later and so on top. A name that is not listed gives the list's size, which is past every
    // real index.
    const auto order = [this](const std::string& name) {
        const auto parts = Widgets();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (parts[i]["name"] == name) return i;
        }
        return parts.size();
    };
    EXPECT_GT(order(row + ".assigned"), order(row + ".nameText"));
    // A row built from the same record as on the regular party screen, made only to compare the
    // overlay's colour with.
    const QuestUnitRow partyScreenRow(TutorialRecords::TutorialUnit());
    EXPECT_EQ(Scene::Get<Image>(row + ".assigned").color, partyScreenRow.assigned->color);
    EXPECT_FALSE(Shown("QuestUnitListTut.slot1Empty"));
    EXPECT_TRUE(Shown("QuestUnitListTut.slot1Filled"));
    EXPECT_EQ(Text("QuestUnitListTut.slot1Name"), "Lance");
    driver->Shot(folder / "practice-party-assigned.png");
    PngPicture assigned(folder / "practice-party-assigned.png");
    ASSERT_TRUE(assigned.Ok());
    // Around the name and the class the row is now the overlay's dark green; the white word
    // reads on it.
    const Rect nameArea = rectOf(row + ".nameText");
    const Color backing = assigned.Average(nameArea);
    // The sum of the three channels has to stay under 360, an average below 120 each. A backing of
    // 40, 80, 50 adds up to 170 and passes, and its green is above its red as the next line wants.
    EXPECT_LT(backing.r + backing.g + backing.b, 3 * 120) << "the row is darkened under the word";
    EXPECT_GT(backing.g, backing.r);
    // 4.5 to 1 is the least contrast WCAG asks for normal text at level AA.
    EXPECT_GE(ContrastRatio(Colors::White, backing), 4.5);
}

TEST_F(TutorialGame, TheBackKeyClosesThePracticePartyScreenAndItOpensAgainFromTheSlot) {
    Launch();
    HireTheAssistant();
    HireLance();
    Tap("QuestTut.slot1");
    // The explanation is read to its end first, so the back key meets the party screen and not the
    // dialogue.
    ReadDialogue();
    driver->Back();
    Frames(2);
    EXPECT_FALSE(Shown("QuestUnitListTut.screen"));
    // That the slot can be tapped again shows that the back key closed only the party screen and
    // left the quest card in place.
    Tap("QuestTut.slot1");
    Frames(2);
    EXPECT_TRUE(Shown("QuestUnitListTut.screen"));
    EXPECT_FALSE(Cutscene::IsActive());  // the requirements were explained once
}

TEST_F(TutorialGame, TheMotivationPictureClosesOnlyOnceItHasFadedIn) {
    Launch();
    HireTheAssistant();
    HireLance();
    SendLanceOnTheBoarHunt();
    AnswerTheRequest(false);
    // Still within the fade: the tap must be ignored, neither closing the picture nor starting the
    // next scene. After another 1.0 the same tap closes it.
    Run(0.3);
    Tap("MotivationTut.picture");
    Frames(2);
    EXPECT_TRUE(Shown("MotivationTut.picture"));
    EXPECT_FALSE(Cutscene::IsActive());
    Run(1.0);
    Tap("MotivationTut.picture");
    EXPECT_FALSE(Shown("MotivationTut.picture"));
    ReadDialogue();
}

// The motivation picture tells what each face does to a quest's chance as the quest's rules
// move it and the motivation hint says it (+5, nothing or -5 for each adventurer sent), not the
// hint's figures; every line reads on the picture's parchment.
TEST_F(TutorialGame, TheMotivationPictureSaysWhatEachFaceDoesToAQuestsChance) {
    Launch();
    HireTheAssistant();
    HireLance();
    SendLanceOnTheBoarHunt();
    AnswerTheRequest(true);
    Run(1.2);
    ASSERT_TRUE(Shown("MotivationTut.picture"));
    const struct {
        const char* part;
        int motivation;
        const char* text;
    } lines[] = {
        {"MotivationTut.text5", 5, "Thrilled: quest success <color=#006400>+5%</color>"},
        {"MotivationTut.text3", 3, "Content: quest success <color=#006400>+5%</color>"},
        {"MotivationTut.text2", 2, "Neutral: quest success unchanged"},
        {"MotivationTut.text1", 1, "Unhappy: quest success <color=#8B0000>-5%</color>"},
    };
    const std::filesystem::path shot = dir / "motivation-picture.png";
    driver->Shot(shot);
    PngPicture picture(shot);
    ASSERT_TRUE(picture.Ok());
    for (const auto& line : lines) {
        SCOPED_TRACE(line.part);
        EXPECT_EQ(Text(line.part), line.text);
        // The same figure as the hint's caption for that face.
        const std::string caption = MotivationImageClickDetection::EffectText(line.motivation);
        // Takes the caption's last word, so one ending in " +5%" gives "+5%". Without a space,
        // rfind returns npos, adding one wraps to 0, and the whole caption is used.
        const std::string figure = caption.substr(caption.rfind(' ') + 1);
        EXPECT_NE(Text(line.part).find(figure), std::string::npos) << caption;
        for (const char* old : {"30%", "10%", "-20%", "-50%"}) EXPECT_EQ(Text(line.part).find(old), std::string::npos);
        // What the text is on: the middle colour, by brightness, of the box's edge.
        const Label& label = Scene::Get<Label>(line.part);
        const Rect box = label.WorldRect();
        std::vector<Color> edge;
        // Samples two rows of pixels, each clear of the box's border by two: for a box from y 100
        // to 140 they are rows 102 and 137. The box has to be wider than four pixels, or there is
        // nothing to take the middle of.
        for (int x = static_cast<int>(box.x) + 2; x < static_cast<int>(box.Right()) - 2; ++x) {
            edge.push_back(picture.At(x, static_cast<int>(box.y) + 2));
            edge.push_back(picture.At(x, static_cast<int>(box.Bottom()) - 3));
        }
        // Contrast against black grows with brightness, so it serves as the sorting key. The
        // middle entry is then the paper, even if some samples fell on letters or decoration.
        std::sort(edge.begin(), edge.end(), [](Color a, Color b) { return ContrastRatio(a, Colors::Black) < ContrastRatio(b, Colors::Black); });
        const Color paper = edge[edge.size() / 2];
        // The figures have colours of their own, so each run is measured by itself; a run without
        // a colour takes the label's. One check of the label's colour alone would miss the green
        // and the red.
        for (const TextRun& run : label.Runs().runs) {
            if (run.text.empty()) continue;
            EXPECT_GE(ContrastRatio(run.color.value_or(label.color), paper), 4.5) << run.text;
        }
    }
    EXPECT_EQ(Text("MotivationTut.subtitleText"), "Each adventurer sent on a quest moves its success chance");
}

TEST_F(TutorialGame, TheBlockerSwallowsTouchesWhileTheQuestCardFadesIn) {
    Launch();
    HireTheAssistant();
    // Swiped directly instead of through HireLance, because the test has to stop between the
    // dialogues, first while the top bar fades in and then while the quest card does.
    Swipe(true);
    ReadDialogue();
    // The top bar is fading in behind the blocker.
    EXPECT_TRUE(Shown("Tutorial.noInteraction"));
    ReadDialogue();
    Frames(5);
    // Without the card on the board, the tap below would prove nothing about the blocker.
    ASSERT_TRUE(Shown("QuestTut.card"));
    EXPECT_TRUE(Shown("Tutorial.noInteraction"));
    Tap("QuestTut.slot1");
    EXPECT_FALSE(Shown("QuestUnitListTut.screen"));
    // The blocker goes only after this last dialogue, and the hand that points the player on
    // starts moving then.
    ReadDialogue();
    EXPECT_FALSE(Shown("Tutorial.noInteraction"));
    EXPECT_TRUE(Tutorial::current->handQuest.IsRunning());
}

} // namespace

namespace {

TEST_F(TutorialGame, HoldingLancesTraitReadsItAndLettingGoHidesIt) {
    Launch();
    HireTheAssistant();
    EXPECT_EQ(Text("HireTut.traitButtonText"), "<color=#006400>Team Player</color>");
    EXPECT_FALSE(Shown("HireTut.traitHint"));
    // Pressed through Input because Tap also lets go, and the hint has to be seen while the button
    // is held. The frames after the press and after the release give the game time to handle them.
    Input::PointerDown(driver->TouchPoint("HireTut.traitButton").x, driver->TouchPoint("HireTut.traitButton").y);
    Frames(2);
    EXPECT_TRUE(Shown("HireTut.traitHint"));
    EXPECT_NE(Text("HireTut.traitHintText").find("<color=#006400>"), std::string::npos);
    Input::PointerUp(driver->TouchPoint("HireTut.traitButton").x, driver->TouchPoint("HireTut.traitButton").y);
    Frames(2);
    EXPECT_FALSE(Shown("HireTut.traitHint"));
    EXPECT_TRUE(Shown("HireTut.card")) << "a press decides nothing";
}

} // namespace

namespace {

TEST_F(TutorialGame, ThePracticeQuestCountsLanceOnlyOnceHeIsInTheSlot) {
    Launch();
    HireTheAssistant();
    HireLance();
    // The chance goes from 0% to 100% on the tap that assigns Lance. Opening the party screen does
    // not move it, and the quest does not have to be started first.
    EXPECT_EQ(Text("QuestTut.successText"), "Success Chance 0%");
    Tap("QuestTut.slot1");
    ReadDialogue();
    EXPECT_EQ(Text("QuestTut.successText"), "Success Chance 0%");
    Tap("QuestUnitListTut.row.TUTORIALUNIT");
    EXPECT_EQ(Text("QuestTut.successText"), "Success Chance 100%");
}

TEST_F(TutorialGame, AnAnsweredRequestTakesItsSwipeHintWithIt) {
    Launch();
    HireTheAssistant();
    HireLance();
    SendLanceOnTheBoarHunt();
    EXPECT_EQ(Text("Tutorial.swipeHintText"), Tutorial::REQUEST_SWIPE_HINT);
    Swipe(true);
    // From the frame the card is answered the assistant is on the board with her reply: no
    // frame leaves the board empty, and no caption asks for a swipe.
    for (int frame = 0; frame < 240; ++frame) {
        EXPECT_TRUE(Cutscene::IsActive()) << frame;
        EXPECT_FALSE(Shown("Tutorial.swipeHintText")) << frame;
        EXPECT_FALSE(Shown("Tutorial.swipeHintHand")) << frame;
        // The reply belongs to the assistant's scene here, so the toast must not show it as well.
        EXPECT_FALSE(Shown("RequestReplyToast.toast")) << frame;
        // Advanced after the checks, so frame 0 is the state the swipe itself leaves behind.
        Frames(1);
    }
    EXPECT_EQ(Text("Cutscene.text"), "I know a great place!");
}

TEST_F(TutorialGame, TheAssistantExplainsThePartyScreenWithItsRequirementsAndSlotInView) {
    Launch();
    HireTheAssistant();
    HireLance();
    Tap("QuestTut.slot1");
    // Stops in the middle of the explanation, with the assistant's picture still up, as the
    // overlap can only be measured then.
    driver->Until("Cutscene.continueButton", 10.0);
    const auto rectOf = [this](const std::string& name) {
        const auto part = Widget(name);
        EXPECT_FALSE(part.is_null()) << name;
        // A missing part is reported above, and an empty rectangle is returned so that the test
        // can go on. ASSERT macros cannot be used here, as they need a function that returns
        // nothing.
        if (part.is_null()) return Rect{};
        return Rect{part["x"].get<float>(), part["y"].get<float>(), part["w"].get<float>(), part["h"].get<float>()};
    };
    // The comparisons are strict, so rectangles that share only an edge do not overlap: with one
    // ending at x 100 and the other starting there, 100 < 100 is false.
    const auto overlap = [](Rect a, Rect b) {
        return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
    };
    const Rect portrait = rectOf("Cutscene.expressionTalk");
    for (const char* part : {"QuestUnitListTut.titleText", "QuestUnitListTut.classReq1Icon", "QuestUnitListTut.element1Icon",
                             "QuestUnitListTut.element1Text", "QuestUnitListTut.slot1"}) {
        EXPECT_FALSE(overlap(portrait, rectOf(part))) << part << " lies under the assistant's picture";
    }
    if (const char* shots = std::getenv("GUILDHALL_SHOTS")) driver->Shot(std::filesystem::path(shots) / "party-explained.png");
    ReadDialogue();
    // Her other scenes keep the large picture.
    Tap("QuestUnitListTut.row.TUTORIALUNIT");
    Tap("QuestUnitListTut.quickStartButton");
    driver->Until("Cutscene.continueButton", 10.0);
    // In this scene the picture is more than 600 wide, so the smaller one must be limited to the
    // party screen's explanation.
    EXPECT_GT(rectOf("Cutscene.expressionHappy").w, 600.0f);
}

TEST_F(TutorialGame, PracticeCardsShowTheDeckCardsDragStampsForTheSidesThatDecide) {
    Launch();
    const float width = static_cast<float>(game->GetScene().ScreenWidth());
    struct Hold {
        const char* card;
        float fraction;       // of the screen width, right positive
        const char* word;     // the stamp's word, or none: that side springs back
        bool full;            // past the deciding distance
    };
    const auto check = [&](const Hold& hold) {
        SCOPED_TRACE(std::string(hold.card) + " " + std::to_string(hold.fraction));
        // The part before the dot names the stamp: "HireAssistant.card" leads to
        // "HireAssistant.swipeStamp".
        const std::string kind = std::string(hold.card).substr(0, std::string(hold.card).find('.'));
        driver->Press(hold.card);
        driver->Move({hold.fraction * width, 0.0f});
        const auto stamp = Widget(kind + ".swipeStamp");
        // A side without a word decides nothing, and there the stamp has to be absent altogether,
        // not merely faint.
        if (hold.word == nullptr) {
            EXPECT_TRUE(stamp.is_null());
        } else {
            EXPECT_EQ(Text(kind + ".swipeStampText"), hold.word);
            ASSERT_FALSE(stamp.is_null());
            // The stamp grows more solid with the drag and is opaque from the deciding distance
            // on: at 0.1 of the width its alpha is still below 1, at 0.3 it is 1.
            if (hold.full) {
                EXPECT_FLOAT_EQ(stamp["alpha"].get<float>(), 1.0f);
            } else {
                EXPECT_LT(stamp["alpha"].get<float>(), 1.0f);
            }
        }
        // Brought back before letting go: the card springs back, its stamp gone.
        driver->Move({-hold.fraction * width, 0.0f});
        // The two moves cancel out, 0.3 and then -0.3 of the width, so letting go decides nothing
        // and the next hold finds the same card in place.
        driver->Release();
        Frames(2);
        EXPECT_TRUE(Widget(kind + ".swipeStamp").is_null());
    };
    for (const Hold& hold : {Hold{"HireAssistant.card", 0.1f, "Hire", false}, Hold{"HireAssistant.card", 0.3f, "Hire", true},
                             Hold{"HireAssistant.card", -0.3f, nullptr, false}}) {
        check(hold);
    }
    // Plays on to the request card, where both sides decide and so both carry a stamp, unlike the
    // assistant's card, whose left side has none.
    HireTheAssistant();
    HireLance();
    SendLanceOnTheBoarHunt();
    for (const Hold& hold : {Hold{"RequestTut.card", 0.3f, "Accept", true}, Hold{"RequestTut.card", -0.3f, "Decline", true}}) {
        check(hold);
    }
}

} // namespace
