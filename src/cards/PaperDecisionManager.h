#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/PaperCard.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Node.h"
#include "platform/Routine.h"
#include "platform/Sprite.h"
#include "records/PaperDecision.h"
#include "records/QuestData.h"
#include "records/RequestData.h"
#include "records/ResumeData.h"

class FrontPaper;
class SecondPaper;
class SwipeManager;

// The day's deck of paper decisions: applicants, requests and quests. It deals the deck for a
// new day, keeps it in the save file after every decision so that a restarted game resumes at
// the same card, shows the front card with the next card behind it, flies a decided card away
// and advances, and starts the day end when the deck is used up.
//
// The saved deck is [front card, second card, then the entries not yet on screen]. A decided
// card leaves the saved deck as soon as its decision has been stored, in the same save as the
// decision's effects, so quitting while it flies away never shows it again.
//
// Screen parts (made by the main screen; made here under the scene's root when there is none):
//   PaperDecisionManager.deck            the cards of the day, centred on the board; the front
//                                        card is its last child (drawn on top)
//   PaperDecisionManager.remainingText   the number of cards left today
//
// Timed operations start their routine at once and return its handle; a routine that must wait
// for one names its condition first (a handle kept by a lambda written in the co_await would be
// released twice): `const auto done = [h] { return !h.IsRunning(); }; co_await Until(done);`.
class PaperDecisionManager : public Manager<PaperDecisionManager> {
public:
    PaperDecisionManager();
    ~PaperDecisionManager();

    // Uses these screen parts (the main screen's). Without it the parts are looked up by name
    // when first needed, and made under the scene's root if the scene has none.
    void Build(Node& deckArea, Label& remaining);

    // ---- Class-level operations (on `current`)
    // Start-up: restores the saved deck or deals a new one once the opening curtain has gone.
    static RoutineHandle SetupPaperDecision();
    // New day: clears the old deck, then deals the new one once the day overlay has gone.
    static RoutineHandle NewDayPaperDecision();
    // Clears the deck without dealing a new one (game over, run reset).
    static RoutineHandle ClearPaperDecisiions();
    // The front card's decision has been applied: it flies away and the deck advances.
    // Started by the card handlers after storing the decision; the counts and the deck save
    // run before this returns, so they reach the save file with the decision's effects. A
    // second call while a card is flying away is refused (logged): it cannot be a decision.
    static RoutineHandle SwipeSuccessful();
    // The front card's decision was refused: the card springs back with a shake.
    static void SwipeUnsuccessful();
    // Decide the front card as if it had been swiped right / left (unless a card is already
    // flying away, or there is none).
    static void ForceAcceptSwipe();
    static void ForceRejectSwipe();
    // An adventurer has left the guild: requests of theirs that are not yet on screen, and the
    // second card if it is one, are replaced. The front card is never replaced.
    static void ChangeUnitFromPaperDecision(const std::string& unitId);
    // The requests among the entries not yet on screen, in deck order.
    static std::vector<RequestData> GetAllRequestData();
    // The front card, or nullptr when there is none.
    static PaperCard* GetFrontPaper();
    // The card behind the front card, or nullptr.
    static PaperCard* GetSecondPaper();
    // The handler for the front card's kind. Raises "Front paper missing component resume,
    // requestFor or Quest" when there is no front card of a known kind.
    static SwipeManager& GetFrontPaperSwipeManager();
    static bool IsSwipeEndAnimationInProgress();

    // ---- Deck composition
    // What a deck is dealt from: the generators and the random draws of the deck itself.
    struct DealSources {
        // An applicant unlike those already dealt into this deck.
        std::function<ResumeData(const std::vector<ResumeData>& generated)> applicant;
        std::function<QuestData()> quest;
        // A request, given the requests already dealt into this deck (in deck order).
        std::function<RequestData(const std::vector<RequestData>& inDeck)> request;
        // A whole number in [lo, hi).
        std::function<int(int lo, int hi)> range;
    };
    // The guild as the deck is dealt.
    struct DealConditions {
        int day = 1;
        int freeUnitSlots = 0;
        int availableUnits = 0;
        bool atMaxUnitCapacity = false;
    };
    // The day's deck. Day 1 (or less) is always applicant, applicant, quest, request,
    // applicant, request, quest. A later day: a = 4 ... 6; up to two applicants while there
    // is room; up to two quests, one for every two adventurers at hand; requests to make up a
    // (at least two); shuffled; then a request and a quest in a drawn order; then one more
    // applicant, first in the deck unless the roster is full (then at position 0 ... 2).
    static std::vector<PaperDecision> DealPaperDecisions(const DealConditions& conditions, const DealSources& sources);
    // The conditions and sources of the running game.
    static DealConditions CurrentDealConditions();
    static DealSources GameDealSources();

    // ---- What the deck asks of the game around it
    // The deck lies beneath every kind of card and every rule that follows a decision: it asks
    // for them here, and start-up (app/GameWiring.cpp) plugs them in. An empty hook does
    // nothing; a kind of card without its maker cannot be shown (its entry is dropped, logged).
    struct Hooks {
        // The card of each kind of record, made in the deck area (each card's own Create).
        std::function<PaperCard&(Node& deck, const ResumeData&)> applicantCard;
        std::function<PaperCard&(Node& deck, const RequestData&)> requestCard;
        std::function<PaperCard&(Node& deck, const QuestData&)> questCard;
        // The generators the running game deals from (`range` is the deck's own).
        DealSources generators;
        // A request in place of one whose requester left: none of `excluded` asks, and it is
        // unlike the requests still in the deck.
        std::function<RequestData(const std::vector<RequestData>& inDeck, const std::vector<std::string>& excluded)>
            replacementRequest;
        // Reads what the first deal needs from the package, before the first frame.
        std::function<void()> readDealContentAhead;
        // True while a finished quest is being shown: the deck waits for it.
        std::function<bool()> completedQuestShowing;
        // A decision's effects are stored (the counts follow).
        std::function<void()> decided;
        // The card behind came to the front (the chest roll).
        std::function<void()> advanced;
        // The deck has been updated after a swipe (the objective check).
        std::function<void()> settled;
        // The day's last card is decided: the day ends.
        std::function<void()> dayEnded;
    };
    static inline Hooks hooks;

    // ---- Instance operations
    Routine InitScene();
    void GeneratePaperDecisions();
    void SetupInitialPaperDecisions();
    PaperCard& InstantiatePaperDecision(const PaperDecision& decision);
    // The card of the next entry that can be built, taken off the entries; an entry whose card
    // cannot be built is logged and dropped. nullptr when no entry is left.
    PaperCard* BuildNextCard();
    void UpdatePaperDecisionAndUI();
    std::optional<PaperDecision> GetNextPaperDecisionAndDelete();
    bool IsPaperDecisionsEmpty() const;
    static PaperDecision GetPaperData(const PaperCard& card);
    // The card's resume, request or quest behaviour (the same error as above when none).
    static PaperCard& GetPaperScript(PaperCard* card);

    // The deck as it is saved now: the front card unless it has been decided, the second card,
    // then the entries not yet on screen.
    std::vector<PaperDecision> DeckRecords() const;

    Node& Deck();
    Label& RemainingText();

    // The entries not yet on screen, in deck order.
    std::vector<PaperDecision> paperDecisions;
    // The behaviours of the front card and of the card behind it, while there are such cards.
    std::unique_ptr<FrontPaper> frontPaper;
    std::unique_ptr<SecondPaper> secondPaper;
    bool swipeEndAnimationInProgress = false;


private:
    static PaperDecisionManager& Current();
    Routine SwipeSuccessfulRoutine();
    Routine ClearRoutine(bool dealAfterwards);
    RoutineHandle StartClear(bool dealAfterwards);
    void SaveDeck();
    void MakeFront(PaperCard& card);
    void MakeSecond(PaperCard& card);
    void RemoveFront();
    void StartDayEnd();

    Node* deck_ = nullptr;
    // The card picture, held for the run: it is read (and, in the window, decoded) while the
    // game starts, not in the frame of the first deal, and every card shares it.
    Sprite cardPicture_;
    Label* remainingText_ = nullptr;
    // The front card's decision is stored: it is out of the saved deck while it flies away.
    bool frontDecided_ = false;
    // The front card that was last told it came to the front (its node id; 0: none).
    std::uint64_t announcedFront_ = 0;
    RoutineHandle initRoutine_;
    RoutineHandle clearRoutine_;
    RoutineHandle swipeRoutine_;
};
