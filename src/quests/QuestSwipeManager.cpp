#include "quests/QuestSwipeManager.h"

#include "day/PaperDecisionManager.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "quests/Quest.h"
#include "ui/SoundEffect.h"
#include "ui/ToastMessage.h"

Quest& QuestSwipeManager::GetCurrentQuest() {
    auto* quest = dynamic_cast<Quest*>(PaperDecisionManager::GetFrontPaper());
    if (quest == nullptr) throw GameError("The front card is not a quest");
    return *quest;
}

void QuestSwipeManager::AcceptSwipe() {
    const QuestData quest = GetCurrentQuest().GetQuestData(false, false);
    if (quest.SuccessChance == 0 || quest.IsUnitsEmpty()) {
        RefuseWithoutParty();
        return;
    }

    // Quests are started here once parties can be assigned: the party's days and gold are
    // fixed into the record (GetQuestData(true, true)), the outcome is drawn from the success
    // chance, the quest joins the quests under way (SaveUtility::AddQuestToQuestsInProgress),
    // the objective counts it, the party's requests leave the deck
    // (PaperDecisionManager::ChangeUnitFromPaperDecision), one of the party cheers
    // (GenerateAcceptToast), the refusal count starts over and the card flies away
    // (PaperDecisionManager::SwipeSuccessful). Until then the card goes back untouched.
    Log::Warning("A quest with a party cannot be started yet: " + quest.JobName);
    PaperDecisionManager::SwipeUnsuccessful();
}

void QuestSwipeManager::RefuseWithoutParty() {
    ++swipeErrorCount;
    if (swipeErrorCount >= HELP_AFTER_REFUSALS) {
        SoundEffect::PlaySoundOnChannel("alert", 3);
        // The assistant explains here how a party is made once her dialogue scenes exist
        // (Cutscene::ShowCutscene with the seven lines of help, from "Let me help you! I am your
        // assistant after all." to "I hope that helped."). Until then the hint is shown again.
        ToastMessage::ShowToast(NO_PARTY_TEXT, ToastMessageType::Negative);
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
