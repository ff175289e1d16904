#include "tutorial/Tutorial.h"

#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "day/DayEndPopup.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "progression/Objective.h"
#include "quests/QuestCompleteChecker.h"
#include "tutorial/TutorialRecords.h"
#include "ui/FadeTransition.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "ui/TraitHintText.h"
#include "ui/UnitImageCorrection.h"

namespace {
using E = AssistantExpressionType;

// The parts of the main screen the first day keeps out of the way, by name: the header's
// bar and beam (menuTop), the bottom bar and its beam (menuBottom), the objective plate
// (objectives), the plate under the deck (bodyBottom) and the deck itself (the main body).
// A part another screen has not made yet is simply not there to hide.
constexpr const char* MenuTop[] = {"MainScreen.headerArea", "MainScreen.headerBand"};
constexpr const char* MenuBottom[] = {"MainScreen.bottomBar", "MainScreen.bottomBand"};
constexpr const char* Objectives = "Objective.panel";
constexpr const char* ObjectivesPanel[] = {Objectives};
constexpr const char* BodyBottom = "MainScreen.remainingBadge";
constexpr const char* MainBody = "PaperDecisionManager.deck";
// The bottom bar's buttons other than the settings, which stay within reach (for the skip)
// while the rest of the bar waits for the hand-over.
constexpr const char* BarButtonsAfterTutorial[] = {"MainScreen.rosterButton", "MainScreen.questsButton",
                                                   "MainScreen.achievementsButton"};

// The boar hunt's result is on screen (the finished-quest display of the new day).
bool CompletedQuestBeingShown() { return QuestCompleteChecker::IsCompletedQuestBeingShown(); }

// What the assistant says, step by step.
std::vector<CutsceneDialogue> AssistantIntroduction() {
    return {
        {E::Happy, "Nice to meet you, boss!\nMy name is Silvia, thanks for hiring me!"},
        {E::Happy, "From today onwards I will be your personal assistant!"},
        {E::Talk, "We're in charge of an <color=#006400>Adventurer's Guild</color>."},
        {E::Talk, "Our duties are to hire adventurers and send them on quests to help the town."},
        {E::Talk, "It looks like we have an applicant right now. Let's start by hiring them."},
    };
}

std::vector<CutsceneDialogue> FirstAdventurer() {
    return {
        {E::Happy, "Great job, our first adventurer!"},
        {E::Talk, "Every adventurer is unique with positive and negative traits."},
        {E::Talk, "It also costs <color=yellow>gold</color> to hire, but I will pay for this to celebrate our partnership."},
        {E::Talk, "Gold can be viewed at the top."},
    };
}

std::vector<CutsceneDialogue> QuestsNext() {
    return {{E::Talk, "Next, let's talk about quests."}};
}

std::vector<CutsceneDialogue> QuestIncome() {
    return {
        {E::Talk, "Quests are the main income source for our guild."},
        {E::Talk, "We assign adventurers to these quests to earn gold."},
        {E::Talk, "Let's start by assigning the adventurer we just hired."},
    };
}

std::vector<CutsceneDialogue> QuestRequirements() {
    return {
        {E::Talk, "Quests have two main requirements: <color=#006400>adventurer's class</color> and "
                  "<color=#006400>elemental affinity</color>."},
        {E::Talk, "The requirements are listed at the top of the quest."},
        {E::Talk, "This quest requires a <color=#006400>Warrior</color> class and 1 <color=#006400>Fire</color> "
                  "elemental affinity."},
        {E::Happy, "Good thing the adventurer we just hired perfectly fits the description."},
        {E::Talk, "Let's assign them."},
    };
}

std::vector<CutsceneDialogue> QuestStarted() {
    return {
        {E::Happy, "Good job, our adventurer has started the quest."},
        {E::Talk, "Quests take at least 1 day to complete, so in the meantime let me tell you about requests."},
    };
}

std::vector<CutsceneDialogue> RequestsExplained() {
    return {
        {E::Talk, "Requests will come from any hired adventurer or from me."},
        {E::Talk, "Requests will ask you to make a decision about the guild or a specific adventurer."},
        {E::Talk, "It's up to you to accept or decline."},
    };
}

std::vector<CutsceneDialogue> MotivationExplained() {
    return {
        {E::Talk, "Depending on your response, it can affect an adventurer's motivation or even earn you a gold reward."},
        {E::Talk, "Make sure to keep your adventurers motivated and happy."},
        {E::Talk, "If overworked or treated badly, an adventurer will be <color=red>Fatigued</color> and unable to "
                  "work for a few days."},
    };
}

std::vector<CutsceneDialogue> DayWellDone() {
    return {{E::Happy, "Good job, you did amazing today! There's only one thing left before the day ends."}};
}

std::vector<CutsceneDialogue> GuildFee() {
    return {
        {E::Talk, "At the end of the day, we need to pay a guild fee, which is necessary to operate the guild."},
        {E::Sad, "Make sure to have enough gold or we will be bankrupt and be forced to close down."},
    };
}

std::vector<CutsceneDialogue> GoodMorning() {
    return {
        {E::Happy, "Good morning!"},
        {E::Talk, "Looks like we have new applicants for the guild."},
        {E::Talk, "They all look promising; however, as a new guild we can only hire <color=red>3</color> adventurers."},
        {E::Talk, "Not to worry though!\nThere's a way to increase this amount."},
    };
}

std::vector<CutsceneDialogue> ObjectivesExplained() {
    return {
        {E::Talk, "These are guild tasks assigned to us by the higher ups."},
        {E::Talk, "Completing a few of them will level up our guild."},
        {E::Talk, "Which allows us to hire more adventurers along with other perks."},
        {E::Happy, "Alright, now let's create the biggest and best guild!"},
    };
}
} // namespace

Tutorial::~Tutorial() {
    step_.Stop();
    motivationFade_.Stop();
    backKey_.Stop();
    if (FadeTransition::startTutorialDay2) FadeTransition::startTutorialDay2 = nullptr;
    SettingsPopup::tutorialSkippable = nullptr;
    SettingsPopup::skipTutorial = nullptr;
}

void Tutorial::Build(Node& parent) {
    root_.AttachTo(parent);
    FadeTransition::startTutorialDay2 = [] { TutorialDay2(); };
    SettingsPopup::tutorialSkippable = [] { return IsSkippable(); };
    SettingsPopup::skipTutorial = [] { SkipTutorial(); };
}

void Tutorial::ShowPart(const char* name, bool shown) {
    if (Node* part = Scene::Find(name)) part->visible = shown;
}

// One script step lives at a time: the running one is stopped wherever it waits, and its remaining
// lines do not run. A routine held in step_ should therefore not call Run itself; RequestReply can
// reach it through RequestDone because it is held in reply_.
void Tutorial::Run(Routine step) {
    step_.Stop();
    step_ = Routines::Start(std::move(step));
}

Routine Tutorial::Say(std::vector<CutsceneDialogue> lines, bool portraitAside) {
    Cutscene::ShowCutscene(lines, portraitAside);
    co_await While([] { return Cutscene::IsActive(); });
}

// From clear to opaque over `seconds`, the elapsed time advanced before each use; then held
// exactly opaque.
Routine Tutorial::FadeIn(std::vector<Node*> nodes, float seconds) {
    // The reference to nodes holds across the waits because a by-value parameter is kept in the
    // coroutine's frame.
    const auto set = [&](float alpha) {
        for (Node* node : nodes) node->alpha = alpha;
    };
    set(0.0f);
    for (Node* node : nodes) node->visible = true;
    float elapsed = 0.0f;
    while (elapsed < seconds) {
        // With seconds at 1 and frames of 0.4, the alphas used are 0.4, 0.8 and then 1, since 1.2
        // is past the end. With seconds at 0 the loop is skipped and the parts are opaque at once.
        elapsed += Time::Delta();
        set(elapsed < seconds ? elapsed / seconds : 1.0f);
        co_await NextFrame();
    }
    set(1.0f);
}

// Names without a part are dropped, so FadeIn receives no null pointer from here. With none found
// the list is empty and the fade still takes its full time, which keeps the script's timing.
std::vector<Node*> Tutorial::FindParts(std::span<const char* const> names) {
    std::vector<Node*> parts;
    for (const char* name : names) {
        if (Node* part = Scene::Find(name)) parts.push_back(part);
    }
    return parts;
}

// ---- Entry points -----------------------------------------------------------------------

void Tutorial::StartTutorial() {
    if (current == nullptr) return;
    current->Run(current->SetupTutorial());
}

void Tutorial::HireAssistantSuccess() {
    if (current != nullptr) current->Run(current->HireUnitTutorialStart());
}

void Tutorial::HireUnitSuccess() {
    if (current != nullptr) current->Run(current->HireUnitTutorialEnd());
}

void Tutorial::QuestUnitListOpen() {
    // The party screen can be closed and opened again, and the flag keeps the explanation from
    // restarting and cutting off the step in progress.
    if (current == nullptr || current->requirementsExplained_) return;
    current->requirementsExplained_ = true;
    current->Run(current->QuestTutorialRequirements());
}

void Tutorial::QuestDone() {
    if (current == nullptr) return;
    current->questTut.visible = false;
    current->Run(current->RequestTutorialIntroduction());
}

void Tutorial::RequestDone() {
    if (current != nullptr) current->Run(current->MotivationTutorial({}));
}

void Tutorial::MotivationImageClosed() {
    if (current != nullptr) current->Run(current->DayEndTut());
}

void Tutorial::TutorialDay2() {
    if (current != nullptr) current->Run(current->Day2Tutorial());
}

// Stopping the step alone would leave the hands looping and the back key watched, as those run on
// their own handles.
void Tutorial::Hide() {
    if (current == nullptr) return;
    Tutorial& self = *current;
    self.step_.Stop();
    self.handLR.StopAllAnim();
    self.handQuest.StopAllAnim();
    self.handQuestStart.StopAllAnim();
    self.handQuestUnitList.StopAllAnim();
    self.backKey_.Stop();
    self.running = false;
    self.layer.visible = false;
}

// ---- The first day ----------------------------------------------------------------------

Routine Tutorial::SetupTutorial() {
    running = true;
    layer.visible = true;
    unitAdded_ = requirementsExplained_ = unitAssigned_ = questStarted_ = requestAnswered_ = false;
    questAdded_ = dayEndStarted_ = skipped_ = false;
    for (const char* name : MenuTop) ShowPart(name, false);
    // Of the bottom bar only the settings show, for the skip.
    for (const char* name : MenuBottom) ShowPart(name, true);
    for (const char* name : BarButtonsAfterTutorial) ShowPart(name, false);
    // Hidden, the panel counts no progress until the assistant introduces it on day 2.
    Objective::ToggleVisibility(false);
    ShowPart(BodyBottom, false);

    hireAssistant.ToggleVisibility(true);
    hireTut.ToggleVisibility(false);
    questTut.ToggleVisibility(false);
    requestTut.ToggleVisibility(false);

    // The picture waits, clear, for its turn; its own parts stay hidden until then.
    motivationTut.alpha = 0.0f;
    motivationTut.visible = false;

    swipeHintHand.visible = true;
    swipeHintText.SetText(SWIPE_HINT);
    swipeHintText.visible = true;
    noInteraction.visible = false;
    skipButton.visible = true;
    skipWarning.dim.visible = false;
    ShowQuestChance(0);
    handLR.StartAnim();
    backKey_.Stop();
    backKey_ = Routines::Start(WatchBackKey());
    co_return;
}

Routine Tutorial::HireUnitTutorialStart() {
    skipButton.visible = false;
    skipWarning.dim.visible = false;
    swipeHintHand.visible = false;
    swipeHintText.visible = false;
    SoundEffect::PlaySound("guildlevelup");
    co_await Say(AssistantIntroduction());
    swipeHintHand.visible = true;
    swipeHintText.visible = true;
    hireTut.ToggleVisibility(true);
}

Routine Tutorial::HireUnitTutorialEnd() {
    SoundEffect::PlaySound("positive");
    swipeHintHand.visible = false;
    swipeHintText.visible = false;
    // The assistant pays Lance's fee herself: he joins without a coin changing hands.
    if (!unitAdded_) {
        // Set before the save call, so replaying this step cannot add him twice.
        unitAdded_ = true;
        SaveUtility::AddUnitToSave(TutorialRecords::TutorialUnit());
    }
    co_await Say(FirstAdventurer());
    // Blocks touches through both fades and the pauses, when no dialogue covers the screen;
    // otherwise the quest card could be tapped half faded. WatchBackKey ignores the back key for
    // as long as this is visible.
    noInteraction.visible = true;
    co_await FadeIn(FindParts(MenuTop), 1.0f);
    co_await Seconds(1.0f);
    co_await Say(QuestsNext());
    co_await FadeIn(std::vector<Node*>(1, &questTut), 1.0f);
    co_await Seconds(1.0f);
    noInteraction.visible = false;
    co_await Say(QuestIncome());
    // Started after the fade, when the card is visible, because a pointer that may not run hidden
    // ignores StartAnim while its hand is out of sight.
    handQuest.StartAnim();
}

Routine Tutorial::QuestTutorialRequirements() {
    SoundEffect::PlaySound("positive");
    // She explains the practice party screen with it in view.
    co_await Say(QuestRequirements(), true);
    handQuestUnitList.StartAnim();
}

Routine Tutorial::RequestTutorialIntroduction() {
    SoundEffect::PlaySound("positive");
    if (!questAdded_) {
        questAdded_ = true;
        SaveUtility::AddQuestToQuestsInProgress(TutorialRecords::TutorialQuest());
    }
    co_await Say(QuestStarted());
    co_await Say(RequestsExplained());
    requestTut.ToggleVisibility(true);
    swipeHintHand.visible = true;
    swipeHintText.SetText(REQUEST_SWIPE_HINT);
    swipeHintText.visible = true;
}

Routine Tutorial::MotivationTutorial(std::vector<CutsceneDialogue> reply) {
    // The answered card takes its swipe hint with it.
    swipeHintHand.visible = false;
    swipeHintText.visible = false;
    handLR.StopAllAnim();
    std::vector<CutsceneDialogue> lines = std::move(reply);
    for (auto& line : MotivationExplained()) lines.push_back(std::move(line));
    co_await Say(std::move(lines));
    ShowMotivation();
}

Routine Tutorial::DayEndTut() {
    co_await Say(DayWellDone());
    co_await Say(GuildFee());
    dayEndStarted_ = true;
    DayEndPopup::InitDayEnd();
}

// ---- The second day ---------------------------------------------------------------------

Routine Tutorial::Day2Tutorial() {
    co_await Seconds(1.5f);
    co_await While([] { return FadeTransition::IsFadeInProgress() || CompletedQuestBeingShown(); });
    SoundEffect::PlaySound("positive");
    co_await Say(GoodMorning());
    ShowPart(MainBody, false);
    noInteraction.visible = true;
    Objective::ToggleVisibility(true);
    co_await FadeIn(FindParts(ObjectivesPanel), 1.0f);
    co_await Seconds(1.0f);
    noInteraction.visible = false;
    co_await Say(ObjectivesExplained());
    ShowTheWholeHall();
    SaveUtility::SetTutorialComplete(true);
    running = false;
    backKey_.Stop();
    layer.visible = false;
}

void Tutorial::ShowTheWholeHall() {
    ShowPart(MainBody, true);
    ShowPart(BodyBottom, true);
    for (const char* name : MenuBottom) ShowPart(name, true);
    for (const char* name : BarButtonsAfterTutorial) ShowPart(name, true);
}

// ---- The skip ---------------------------------------------------------------------------

void Tutorial::SkipTutorial() {
    if (!IsSkippable()) return;
    Tutorial& self = *current;
    self.skipped_ = true;
    self.step_.Stop();
    self.motivationFade_.Stop();
    self.backKey_.Stop();
    self.handLR.StopAllAnim();
    self.handQuest.StopAllAnim();
    self.handQuestStart.StopAllAnim();
    self.handQuestUnitList.StopAllAnim();
    self.layer.visible = false;
    self.skipWarning.dim.visible = false;

    // The first day's two changes, as far as the script had not made them, in the same save as
    // the tutorial's end: Lance joins free and goes on the boar hunt, and the day's deck (which
    // the tutorial never deals) stands used up, so a game closed before the night ends the day.
    const bool endTheFirstDay = !self.dayEndStarted_ && LoadUtility::GetDay() <= 1;
    if (endTheFirstDay) {
        if (!self.unitAdded_) {
            self.unitAdded_ = true;
            SaveUtility::AddUnitToSave(TutorialRecords::TutorialUnit());
        }
        if (!self.questAdded_) {
            self.questAdded_ = true;
            SaveUtility::AddQuestToQuestsInProgress(TutorialRecords::TutorialQuest());
        }
        SaveUtility::SavePaperDecisions(std::vector<PaperDecision>{});
    }
    SaveUtility::SetTutorialComplete(true);
    for (const char* name : MenuTop) {
        if (Node* part = Scene::Find(name)) {
            part->alpha = 1.0f;
            part->visible = true;
        }
    }
    self.Run(self.SkippedToTheSecondMorning(endTheFirstDay));
}

// The first day ends as the tutorial ends it; on the second morning, once the boar hunt has come
// home, the hall opens whole with the objectives, as the assistant leaves it.
Routine Tutorial::SkippedToTheSecondMorning(bool endTheFirstDay) {
    if (endTheFirstDay) {
        dayEndStarted_ = true;
        DayEndPopup::InitDayEnd();
    }
    co_await While([] { return LoadUtility::GetDay() < 2; });
    co_await While([] { return FadeTransition::IsFadeInProgress(); });
    co_await Seconds(1.5f);
    co_await While([] { return FadeTransition::IsFadeInProgress() || CompletedQuestBeingShown(); });
    Objective::ToggleVisibility(true);
    for (Node* part : FindParts(ObjectivesPanel)) {
        part->alpha = 1.0f;
        part->visible = true;
    }
    ShowTheWholeHall();
    running = false;
}

// ---- The practice pieces ----------------------------------------------------------------

void Tutorial::OpenQuestUnitListTut() {
    unitListScreen.visible = true;
    startHandGroup.visible = false;
    QuestUnitListOpen();
}

void Tutorial::OnClickAddUnitToQuest() {
    if (unitAssigned_) return;
    unitAssigned_ = true;
    unitRow.ToggleAssigned(true);
    handQuestUnitList.StopAllAnim();
    handQuest.StopAllAnim();
    rowHandGroup.visible = false;
    elementText.visible = false;
    elementTick.visible = true;
    classReqIcon.color = Color{0, 255, 0, 255};
    slot.Draw(TutorialRecords::TutorialUnit());
    ShowQuestChance(TutorialRecords::TutorialQuest().SuccessChance);
    startHandGroup.visible = true;
    handQuestStart.StartAnim();
}

void Tutorial::OnClickQuestStart() {
    // The button starts nothing until the adventurer is in the party, and only once.
    if (!unitAssigned_ || questStarted_) return;
    questStarted_ = true;
    handQuestStart.StopAllAnim();
    QuestDone();
    unitListScreen.visible = false;
}

void Tutorial::ShowMotivation() {
    motivationTut.alpha = 0.0f;
    motivationTut.visible = true;
    motivationFade_.Stop();
    motivationFade_ = Routines::Start(FadeIn(std::vector<Node*>(1, &motivationTut), 1.0f));
}

// The exact comparison with 1.0f works because FadeIn ends by assigning 1.0f itself, not a
// computed value close to it. Replacing that last assignment could leave the picture impossible to
// close.
void Tutorial::HideMotivation() {
    // A tap during the fade-in is not yet a reading of the picture.
    if (!motivationTut.visible || motivationTut.alpha != 1.0f) return;
    motivationTut.visible = false;
    MotivationImageClosed();
}

void Tutorial::ReplyToRequest(const CutsceneDialogue& reply) {
    if (requestAnswered_) return;
    requestAnswered_ = true;
    requestTut.ToggleVisibility(false);
    SoundEffect::PlaySound("positive");
    // The request was her own: she answers in her own scene and goes straight on to
    // motivation, so the board never waits empty between her reply and her next line.
    Run(MotivationTutorial({reply}));
}

Routine Tutorial::WatchBackKey() {
    while (true) {
        co_await NextFrame();
        // The dialogue and the touch blocker both hold off the back key, so it cannot close a
        // screen that a step is still talking about.
        if (!Input::BackPressed() || Cutscene::IsActive() || noInteraction.visible) continue;
        // The picture is tried first, and a press during its fade-in does nothing, as
        // HideMotivation refuses it.
        if (motivationTut.visible) {
            HideMotivation();
        } else if (unitListScreen.visible) {
            // Closed, the screen opens again from the card's slot where the player left it.
            unitListScreen.visible = false;
        }
    }
}
