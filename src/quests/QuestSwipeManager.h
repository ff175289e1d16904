#pragma once
#include <array>
#include <string>
#include <vector>

#include "cards/SwipeManager.h"
#include "platform/Manager.h"
#include "records/QuestData.h"
#include "ui/Cutscene.h"

class Quest;

// The quest card's swipe handler. A left swipe discards the quest. A right swipe sends the
// party assigned on the card: the party's days and gold are fixed into the quest, its outcome
// is drawn there and then from the success chance (the player learns it when the party comes
// back), the quest joins the quests under way in the same save that takes the card out of the
// deck, the party's requests leave the deck and one of the party cheers. Without a usable
// party (nobody assigned, or no chance at all) the swipe is refused with a hint, and the
// assistant explains parties after repeated refusals.
class QuestSwipeManager : public SwipeManager, public Manager<QuestSwipeManager> {
public:
    // The hint of a refused right swipe.
    static constexpr const char* NO_PARTY_TEXT = "Add at least 1 adventurer to start a quest";
    // Refusals in a row after which the assistant explains how a party is made.
    static constexpr int HELP_AFTER_REFUSALS = 4;
    // The assistant's explanation of parties, after repeated refusals.
    static const std::vector<CutsceneDialogue>& HelpDialogue();
    // What the party says as it sets off, one line drawn at random.
    static const std::array<const char*, 25> ACCEPT_LINES;

    void AcceptSwipe() override;
    void RejectSwipe() override;

    // The quest card at the front of the deck. Raises a GameError when the front card is none.
    static Quest& GetCurrentQuest();
    // One of the party, drawn at random, cheers with one of the accept lines.
    static void GenerateAcceptToast(const QuestData& questData);

    // Refused right swipes since the last successful swipe or the last help (not saved).
    int swipeErrorCount = 0;

private:
    // Nobody assigned, or a party without any chance: the card goes back and the player is told
    // what to do. Nothing is saved.
    void RefuseWithoutParty();
    // Raises a GameError, before anything is changed, for a party that cannot go: someone not
    // on the roster, someone already away on another quest, or someone named twice.
    static void CheckPartyCanGo(const QuestData& quest);
};
