#pragma once
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "quests/PartySlot.h"
#include "quests/QuestUnitRow.h"
#include "tutorial/PracticeCard.h"
#include "tutorial/TutorialPointer.h"
#include "ui/ConfirmPanel.h"
#include "ui/Cutscene.h"
#include "ui/ScreenPart.h"

class TraitHintText;
class UnitImageCorrection;

// The first two days. On day 1 the assistant is hired on her own practice card, introduces
// herself and walks the player through hiring Lance, sending him on the boar hunt, answering a
// request and reading about motivation, then the day ends with the guild fee. On day 2, once the
// boar hunt's result has been shown, she introduces the guild's objectives and hands the game
// over: only then is the tutorial marked complete, so a guild that quits before that starts the
// tutorial again from a fresh game (GameStartManager).
//
// The script is a chain of routines, each started by a practice piece when the player completes
// the step it teaches. The practice pieces look and move like the real cards and screens but
// change nothing themselves; the script makes the day's two changes (Lance joins, the boar hunt
// starts) at its fixed steps.
//
// Screen parts (under the popups, so the dialogue, the day end and the toasts lie above them):
//   Tutorial.layer               everything below; empty space lets touches through
//   Tutorial.deckArea            where the day's deck lies, holding the practice cards:
//     HireAssistant.card         card 1, the assistant's application (right swipe hires her)
//     HireTut.card               card 2, Lance's resume; HireTut.traitButton held shows
//                                HireTut.traitHint
//     QuestTut.card              card 3, the boar hunt; QuestTut.slot1 (the empty party slot)
//                                opens the practice party screen; QuestTut.hand points at it
//     RequestTut.card            card 4, the first request (either way answers it)
//     Tutorial.swipeHintHand     the hand showing the swipe
//   Tutorial.swipeHintText       its caption under the deck
//   QuestUnitListTut.screen      the practice party screen: QuestUnitListTut.panel with
//                                QuestUnitListTut.classReq1Icon, QuestUnitListTut.element1Text,
//                                QuestUnitListTut.element1Tick, the party slot as the party
//                                screen draws it (QuestUnitListTut.slot1 with
//                                QuestUnitListTut.slot1Empty, the "+" while empty, and
//                                QuestUnitListTut.slot1Filled, Lance's portrait, with
//                                QuestUnitListTut.slot1Shade and QuestUnitListTut.slot1Name once
//                                he is in), Lance's row as the party screen draws it
//                                (QuestUnitListTut.row.TUTORIALUNIT, its parts named as in
//                                QuestUnitRow, QuestUnitListTut.row.TUTORIALUNIT.assigned once
//                                tapped), QuestUnitListTut.rowHand, QuestUnitListTut.startHand and
//                                QuestUnitListTut.quickStartButton (armed once the row is tapped)
//   MotivationTut.picture        what motivation does; a tap closes it once it has faded in
//   Tutorial.noInteraction       swallows every touch while the script shows it
//   Tutorial.skipButton          "Skip the tutorial", over the first card while it waits
//   Tutorial.skipDim             its confirmation (ui/ConfirmPanel.h): Tutorial.skipWarning,
//                                Tutorial.skipConfirmButton ("Skip"), Tutorial.skipCancelButton
// The settings offer the same skip while the script runs (SettingsPopup.skipTutorialButton).
// A skipped tutorial leaves the guild as the played one does: Lance joins and goes on the boar
// hunt, the tutorial is marked complete and the first day ends through the regular day end, so
// the second morning brings the boar hunt home and the objectives open.
// The back key closes the practice party screen and the motivation picture.
class Tutorial : public Manager<Tutorial> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    Tutorial();
    ~Tutorial();
    void Build(Node& parent);

    // Entry points of the script (each starts its step on the one instance).
    static void StartTutorial();
    static void HireAssistantSuccess();
    static void HireUnitSuccess();
    static void QuestUnitListOpen();
    static void QuestDone();
    static void RequestDone();
    static void MotivationImageClosed();
    static void TutorialDay2();
    // Hides every part of the tutorial (a guild past it).
    static void Hide();
    // The script is running: started and not yet handed over.
    static bool IsRunning() { return current != nullptr && current->running; }
    // Skips the rest of the script (the confirmed skip of the first card or the settings).
    static void SkipTutorial();
    // The script runs and has not been skipped yet.
    static bool IsSkippable() { return IsRunning() && !current->skipped_; }

    // The practice party screen.
    void OpenQuestUnitListTut();
    void OnClickAddUnitToQuest();
    void OnClickQuestStart();
    // The motivation picture: closes only once fully faded in.
    void ShowMotivation();
    void HideMotivation();
    // The first request's reply, said by the assistant as the first line of her next step.
    void ReplyToRequest(const CutsceneDialogue& reply);

    static constexpr const char* SWIPE_HINT = "Swipe right to accept";
    static constexpr const char* REQUEST_SWIPE_HINT = "Swipe left or right to respond";

    bool running = false;

    Node& layer;
    Node& deckArea;
    PracticeCard& hireAssistant;
    PracticeCard& hireTut;
    PracticeCard& questTut;
    PracticeCard& requestTut;
    Node& swipeHintHand;
    Label& swipeHintText;
    Button& questSlot;
    Node& questHand;
    Button& traitButton;
    Node& traitHint;

    Node& unitListScreen;
    Image& classReqIcon;
    Label& elementText;
    Node& elementTick;
    // The party screen's own slot and row, drawn the same here.
    PartySlot slot;
    QuestUnitRow& unitRow;
    Node& rowHandGroup;
    Node& rowHand;
    Node& startHandGroup;
    Node& startHand;
    Button& quickStartButton;

    Image& motivationTut;
    Node& noInteraction;
    Button& skipButton;
    ConfirmPanel skipWarning;

    TutorialPointer handLR;
    TutorialPointer handQuest;
    TutorialPointer handQuestStart;
    TutorialPointer handQuestUnitList;

private:
    void BuildCards();
    void BuildUnitList();
    void BuildMotivation();

    void Run(Routine step);
    Routine SetupTutorial();
    Routine HireUnitTutorialStart();
    Routine HireUnitTutorialEnd();
    Routine QuestTutorialRequirements();
    Routine RequestTutorialIntroduction();
    // Her lines on motivation, after `reply` (the practice request's answer, when there is one).
    Routine MotivationTutorial(std::vector<CutsceneDialogue> reply);
    Routine DayEndTut();
    Routine Day2Tutorial();
    Routine WatchBackKey();
    Routine SkippedToTheSecondMorning(bool endTheFirstDay);
    void ShowTheWholeHall();

    // The practice quest card's success chance: 0 with the slot empty, the boar hunt's own once
    // Lance is in.
    void ShowQuestChance(int chance);
    void KeepPortraitStraight(const Node& card, Node& portrait);
    static void ShowPart(const char* name, bool shown);
    static Routine Say(std::vector<CutsceneDialogue> lines, bool portraitAside = false);
    static Routine FadeIn(std::vector<Node*> nodes, float seconds);
    static std::vector<Node*> FindParts(std::span<const char* const> names);

    bool unitAdded_ = false;
    bool requirementsExplained_ = false;
    bool unitAssigned_ = false;
    bool questStarted_ = false;
    bool requestAnswered_ = false;
    bool questAdded_ = false;
    bool dayEndStarted_ = false;
    bool skipped_ = false;
    Label* questChanceText_ = nullptr;
    std::unique_ptr<TraitHintText> traitHintText_;
    // The practice cards' portraits, kept square with their tilting cards.
    std::vector<std::unique_ptr<UnitImageCorrection>> portraitCorrections_;
    RoutineHandle step_;
    RoutineHandle motivationFade_;
    RoutineHandle backKey_;
};
