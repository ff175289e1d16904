/*
 * Decides what a swipe on the front quest card does. Accepting has two phases: the party is first
 * checked on a preview of the quest, then the quest is taken with its figures fixed, its outcome
 * is drawn, it is recorded as under way and the deck is told that the swipe succeeded. Refusal and
 * rejection report to the deck manager too. The paths share swipeErrorCount, which decides when a
 * refusal brings help.
 */
#include "quests/QuestSwipeManager.h"

#include <algorithm>

#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Random.h"
#include "progression/Objective.h"
#include "quests/Quest.h"
#include "ui/Cutscene.h"
#include "ui/RequestReplyToast.h"
#include "ui/SoundEffect.h"
#include "ui/ToastMessage.h"

// The size is part of the type in the header: with fewer than 25 lines the rest would be null
// pointers, which GenerateAcceptToast could draw.
const std::array<const char*, 25> QuestSwipeManager::ACCEPT_LINES{
    "I'm ready! I'm ready! I'm ready!",
    "I accept this challenge!",
    "Honored to be given this quest!",
    "I'll give it my all!",
    "Excited to embark on this quest!",
    "This is my opportunity!",
    "I'll bring glory to the guild!",
    "The guild can count on me!",
    "I'll surpass expectations!",
    "I'll leave a mark on the guild's history!",
    "You can count on me!",
    "I'll succeed with flying colors!",
    "I'll make the guild proud!",
    "I'll succeed where others failed!",
    "I'm ready to face this quest!",
    "Let's do this!",
    "Challenge accepted!",
    "I'm all in!",
    "Onward to adventure!",
    "Adventure awaits HUZZAH!",
    "Ready for action!",
    "This is my moment!",
    "I'll complete this with ease!",
    "The guild won't be disappointed!",
    "I'm up for the task!",
};

const std::vector<CutsceneDialogue>& QuestSwipeManager::HelpDialogue() {
    using enum AssistantExpressionType;
    static const std::vector<CutsceneDialogue> lines{
        {Happy, "Let me help you! I am your assistant after all."},
        {Talk, "To start a quest, we need to assign our adventurers by clicking the '+' button."},
        {Talk, "Then you want to pick the adventurers that best fit the quest. You can determine this by looking at "
               "the requirements for the quest."},
        {Talk, "A quest might need a certain class like a Mage or a Warrior."},
        {Talk, "Or it may need a certain amount of elements such as 2 fire elements and 1 water element."},
        {Talk, "Each adventurer has two element types and each type has a value of 1 or more."},
        {Happy, "I hope that helped."},
    };
    return lines;
}

Quest& QuestSwipeManager::GetCurrentQuest() {
    // The cast gives null when there is no front card as well as for another kind of card, so one
    // test covers both.
    auto* quest = dynamic_cast<Quest*>(PaperDecisionManager::GetFrontPaper());
    if (quest == nullptr) throw GameError("The front card is not a quest");
    return *quest;
}

void QuestSwipeManager::CheckPartyCanGo(const QuestData& quest) {
    const std::vector<std::string> party = quest.GetUnitIds();
    const std::vector<std::string> away = RosterQueries::GetIdsOfUnitsInQuest();
    for (auto id = party.begin(); id != party.end(); ++id) {
        RosterQueries::GetUnitDataFromId(*id); // raises "No unit with id: " for someone not on the roster
        if (std::ranges::find(away, *id) != away.end()) throw GameError("Unit already on a quest: " + *id);
        // The search covers just the ids before this one: in a party of a, b, a the third finds
        // the first and raises the error, while a first mention finds nothing and gets id itself
        // back.
        if (std::find(party.begin(), id, *id) != id) throw GameError("Unit assigned twice to a quest: " + *id);
    }
}

void QuestSwipeManager::AcceptSwipe() {
    Quest& card = GetCurrentQuest();
    const QuestData shown = card.GetQuestData(false, false);
    if (shown.SuccessChance == 0 || shown.IsUnitsEmpty()) {
        RefuseWithoutParty();
        return;
    }
    // Checked while nothing has changed: a refusal leaves the card as it was.
    CheckPartyCanGo(shown);

    // The days and gold of this party, fixed for good.
    QuestData quest = card.GetQuestData(true, true);
    // The upper end of Range is excluded, as its use for indices below relies on, so the draw is 0
    // to 99: a chance of 30 wins on 0 to 29, and 100 wins whatever is drawn.
    quest.IsSuccessful = Random::Range(0, 100) < quest.SuccessChance;
    // quest is a copy, so the card has to be given the outcome separately.
    card.questData.IsSuccessful = quest.IsSuccessful;
    SaveUtility::AddQuestToQuestsInProgress(quest);
    Objective::UpdateProgress(ObjectiveType::QuestStarted, 1);
    // The party is away: what they would have asked for today is asked by others.
    for (const std::string& id : quest.GetUnitIds()) PaperDecisionManager::ChangeUnitFromPaperDecision(id);
    GenerateAcceptToast(quest);
    swipeErrorCount = 0;
    // Comes last: the swipe takes the card out of the deck, and nothing after it uses card.
    PaperDecisionManager::SwipeSuccessful();
}

void QuestSwipeManager::GenerateAcceptToast(const QuestData& questData) {
    const std::vector<std::string> party = questData.GetUnitIds();
    if (party.empty()) return;
    const std::string& speaker = party[static_cast<std::size_t>(Random::Range(0, static_cast<int>(party.size())))];
    const char* line = ACCEPT_LINES[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ACCEPT_LINES.size())))];
    RequestReplyToast::ShowToast(line, RosterQueries::GetUnitDataFromId(speaker), RequestRewardType::None,
                                 AffinityType::Water);
    SoundEffect::PlaySound("positive");
}

void QuestSwipeManager::RefuseWithoutParty() {
    ++swipeErrorCount;
    // With a limit of 4, the first three refusals show the hint and the fourth the explanation.
    // The count then restarts at 1, not 0, so the next explanation comes three refusals later, at
    // the seventh.
    if (swipeErrorCount >= HELP_AFTER_REFUSALS) {
        SoundEffect::PlaySoundOnChannel("alert", 3);
        Cutscene::ShowCutscene(HelpDialogue());
        swipeErrorCount = 1;
    } else {
        ToastMessage::ShowToast(NO_PARTY_TEXT, ToastMessageType::Negative);
    }
    PaperDecisionManager::SwipeUnsuccessful();
}

void QuestSwipeManager::RejectSwipe() {
    swipeErrorCount = 0;
    PaperDecisionManager::SwipeSuccessful();
}
