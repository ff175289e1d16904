/*
 * Runs the day's deck from a queue of records to two live cards and back into the save file.
 * Entries restored or dealt by InitScene wait in paperDecisions; BuildNextCard takes them from its
 * head and has a plugged-in maker turn each into a card, which MakeFront or MakeSecond then wraps.
 * A stored decision starts SwipeSuccessfulRoutine, which saves the deck without the front card,
 * flies that card out, promotes the card behind and builds a new second one. The init, clear and
 * swipe routines share these members, so swipeEndAnimationInProgress holds off further decisions,
 * and a clear stops the other two before it empties anything.
 */
#include "cards/PaperDecisionManager.h"

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "cards/FrontPaper.h"
#include "cards/FrontPaperMotion.h"
#include "cards/SecondPaper.h"
#include "cards/SwipeManager.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/NodeTween.h"
#include "platform/Scene.h"
#include "records/Achievement.h"
#include "ui/FadeTransition.h"
#include "ui/Pace.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/ToastMessage.h"

namespace {
constexpr const char* MISSING_COMPONENT = "Front paper missing component resume, requestFor or Quest";

// An unplugged hook counts as no quest on show, so the deck does not wait for it.
bool IsCompletedQuestBeingShown() {
    return PaperDecisionManager::hooks.completedQuestShowing && PaperDecisionManager::hooks.completedQuestShowing();
}

// A decided card takes no more touches on its buttons while it flies away.
void SwitchOffControls(Node& node) {
    node.interactable = false;
    for (const auto& child : node.Children()) SwitchOffControls(*child);
}

// Runs a hook that is plugged in.
void Run(const std::function<void()>& hook) {
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (hook) hook();
}
} // namespace

// Constructor and destructor are defined here because the header only forward-declares FrontPaper
// and SecondPaper, and unique_ptr needs the complete types to delete them.
PaperDecisionManager::PaperDecisionManager() = default;

// The routines work on this object's members, so they are stopped before any member goes. The
// second paper is released first because it was given a pointer to the front card.
PaperDecisionManager::~PaperDecisionManager() {
    initRoutine_.Stop();
    clearRoutine_.Stop();
    swipeRoutine_.Stop();
    secondPaper.reset();
    frontPaper.reset();
}

void PaperDecisionManager::Build(Node& deckArea, Label& remaining) {
    deck_ = &deckArea;
    remainingText_ = &remaining;
    // What the first deal needs from the package is read before the first frame.
    try {
        // A picture that cannot be read is logged and leaves cardPicture_ as it was; the
        // read-ahead below still runs.
        cardPicture_ = Sprite::FromPackage(PaperCard::CARD_PICTURE);
    } catch (const GameError& error) {
        Log::Error(error.what());
    }
    Run(hooks.readDealContentAhead);
}

PaperDecisionManager& PaperDecisionManager::Current() {
    // Callers get a reference, so there is no null to hand back. Operations that must tolerate a
    // missing deck test `current` themselves instead of coming through here.
    if (current == nullptr) throw GameError("The deck of paper decisions is not set up");
    return *current;
}

Node& PaperDecisionManager::Deck() {
    // The pointer from Build wins, then a lookup by name, then a node made on the spot. Whichever
    // is found is kept in deck_, so the search runs once.
    if (deck_ == nullptr) deck_ = Scene::Find("PaperDecisionManager.deck");
    if (deck_ == nullptr) {
        if (Scene::current == nullptr) throw GameError("The deck of paper decisions has no screen");
        // No main screen: the cards lie in the middle of the frame.
        deck_ = &Scene::current->Root().Add<Node>("PaperDecisionManager.deck");
        deck_->Place({0.5f, 0.5f}, {0.0f, 0.0f}, Style::CardSize);
    }
    return *deck_;
}

Label& PaperDecisionManager::RemainingText() {
    if (remainingText_ == nullptr) {
        if (Node* found = Scene::Find("PaperDecisionManager.remainingText")) remainingText_ = &Node::As<Label>(*found);
    }
    if (remainingText_ == nullptr) {
        // Made beside the deck when the deck has a parent, because ClearRoutine destroys the
        // deck's own children.
        auto& label = Deck().Parent() != nullptr ? Deck().Parent()->Add<Label>("PaperDecisionManager.remainingText")
                                                 : Deck().Add<Label>("PaperDecisionManager.remainingText");
        label.Place({0.5f, 1.0f}, {0.0f, -Style::SpaceXL}, {200.0f, 80.0f});
        label.fontSize = Style::FontLarge;
        label.color = Style::TextOnWood;
        remainingText_ = &label;
    }
    return *remainingText_;
}

// ---- Class-level operations --------------------------------------------------------------

RoutineHandle PaperDecisionManager::SetupPaperDecision() {
    auto& self = Current();
    // A start-up routine still waiting for the curtain would otherwise go on and set up the deck a
    // second time.
    self.initRoutine_.Stop();
    self.initRoutine_ = Routines::Start(self.InitScene());
    return self.initRoutine_;
}

RoutineHandle PaperDecisionManager::NewDayPaperDecision() { return Current().StartClear(true); }

RoutineHandle PaperDecisionManager::ClearPaperDecisiions() { return Current().StartClear(false); }

RoutineHandle PaperDecisionManager::StartClear(bool dealAfterwards) {
    // The new day's deal is awaited inside clearRoutine_, not started as initRoutine_, so this
    // handle is the one to stop when a second clear arrives during the first.
    clearRoutine_.Stop();
    clearRoutine_ = Routines::Start(ClearRoutine(dealAfterwards));
    return clearRoutine_;
}

RoutineHandle PaperDecisionManager::SwipeSuccessful() {
    auto& self = Current();
    if (self.swipeEndAnimationInProgress) {
        // Only the front card can be decided, and it is already on its way out: a second
        // call would send the next card away undecided.
        Log::Error("A card was decided while the one before it was still flying away; the second decision is ignored");
        return {};
    }
    if (self.frontPaper == nullptr) {
        Log::Error("A card was decided with no card at the front of the deck");
        return {};
    }
    self.swipeRoutine_ = Routines::Start(self.SwipeSuccessfulRoutine());
    return self.swipeRoutine_;
}

void PaperDecisionManager::SwipeUnsuccessful() {
    auto& self = Current();
    if (self.frontPaper != nullptr) self.frontPaper->SwipeUnsuccessful(true);
}

void PaperDecisionManager::ForceAcceptSwipe() {
    // Does nothing without a deck, a front card or a settled screen, where Current() would throw.
    // Toasts are closed only once it is certain that a card will be decided.
    if (current == nullptr || current->swipeEndAnimationInProgress || current->frontPaper == nullptr) return;
    ToastMessage::CloseAllToasts();
    current->frontPaper->ForceAcceptSwipe();
}

void PaperDecisionManager::ForceRejectSwipe() {
    if (current == nullptr || current->swipeEndAnimationInProgress || current->frontPaper == nullptr) return;
    ToastMessage::CloseAllToasts();
    current->frontPaper->ForceRejectSwipe();
}

void PaperDecisionManager::ChangeUnitFromPaperDecision(const std::string& unitId) {
    auto& self = Current();
    // No second card means no waiting entries either: BuildNextCard draws from the queue until a
    // card can be shown or the queue is empty.
    if (self.secondPaper == nullptr) return;

    const std::vector<std::string> exclusion{unitId};
    bool replaced = false;
    for (auto& entry : self.paperDecisions) {
        const auto* request = std::get_if<RequestData>(&entry);
        if (request == nullptr || request->UnitDataId != unitId) continue;
        // Replaced in place, so order and count stay the same. The request list is gathered anew
        // each time: with [request of A, quest, request of A] and A leaving, the second
        // replacement is chosen knowing the first.
        entry = hooks.replacementRequest(GetAllRequestData(), exclusion);
        replaced = true;
    }

    PaperCard& second = self.secondPaper->Card();
    // Kept in a local because get_if below returns a pointer into it.
    const PaperDecision shown = second.GetPaperData();
    if (const auto* request = std::get_if<RequestData>(&shown); request != nullptr && request->UnitDataId == unitId) {
        second.ShowRecord(PaperDecision(hooks.replacementRequest(GetAllRequestData(), exclusion)));
        self.UpdatePaperDecisionAndUI();
        return;
    }
    if (replaced) self.UpdatePaperDecisionAndUI();
}

std::vector<RequestData> PaperDecisionManager::GetAllRequestData() {
    std::vector<RequestData> requests;
    if (current == nullptr) return requests;
    for (const auto& entry : current->paperDecisions) {
        if (const auto* request = std::get_if<RequestData>(&entry)) requests.push_back(*request);
    }
    return requests;
}

PaperCard* PaperDecisionManager::GetFrontPaper() {
    if (current == nullptr || current->frontPaper == nullptr) return nullptr;
    return &current->frontPaper->Card();
}

PaperCard* PaperDecisionManager::GetSecondPaper() {
    if (current == nullptr || current->secondPaper == nullptr) return nullptr;
    return &current->secondPaper->Card();
}

// With no front card the null pointer passes into GetPaperScript, which raises the
// missing-component error.
SwipeManager& PaperDecisionManager::GetFrontPaperSwipeManager() { return GetPaperScript(GetFrontPaper()).GetSwipeManager(); }

bool PaperDecisionManager::IsSwipeEndAnimationInProgress() {
    return current != nullptr && current->swipeEndAnimationInProgress;
}

// ---- The deck on screen ------------------------------------------------------------------

Routine PaperDecisionManager::InitScene() {
    co_await While([] { return FadeTransition::IsFadeInProgress(); });
    co_await While([] { return IsCompletedQuestBeingShown(); });

    // No saved value and an empty saved list mean different things: without a value a new deck is
    // dealt, while an empty list is a day already played to its end. ClearRoutine stores the
    // former, the last swipe of a day the latter.
    if (auto saved = LoadUtility::GetPaperDecisionsData()) {
        paperDecisions = std::move(*saved);
        if (paperDecisions.empty()) {
            // The day's cards were all decided before the game was closed.
            StartDayEnd();
            co_return;
        }
    } else {
        GeneratePaperDecisions();
    }
    SetupInitialPaperDecisions();
}

void PaperDecisionManager::GeneratePaperDecisions() {
    paperDecisions = DealPaperDecisions(CurrentDealConditions(), GameDealSources());
}

void PaperDecisionManager::SetupInitialPaperDecisions() {
    if (PaperCard* card = BuildNextCard()) {
        // The front comes first because MakeSecond hands the front card to the second paper.
        MakeFront(*card);
        if (card->tint != nullptr) card->tint->alpha = 0.0f;
        if (PaperCard* second = BuildNextCard()) MakeSecond(*second);
    }
    // Runs even when no card could be built: the deck is then saved as an empty list before the
    // day end starts, and a restart ends the day too instead of dealing again.
    UpdatePaperDecisionAndUI();
    // Not one card of the day could be shown: the day is over.
    if (frontPaper == nullptr) StartDayEnd();
}

PaperCard* PaperDecisionManager::BuildNextCard() {
    // The entry leaves the queue before its card is built, so a failing one is not tried again and
    // the loop ends after at most one pass over the queue.
    while (auto entry = GetNextPaperDecisionAndDelete()) {
        try {
            return &InstantiatePaperDecision(*entry);
        } catch (const std::exception& error) {
            // One card that cannot be shown must not take the rest of the day with it.
            Log::Error(std::string("A card could not be shown and is left out of the deck: ") + error.what());
        }
    }
    return nullptr;
}

PaperCard& PaperDecisionManager::InstantiatePaperDecision(const PaperDecision& decision) {
    // std::visit would throw std::bad_variant_access on such a variant; this gives the log a
    // readable reason.
    if (decision.valueless_by_exception()) throw GameError("Unknown type: none");
    Node& parent = Deck();
    return std::visit(
        [&parent](const auto& record) -> PaperCard& {
            using Record = std::decay_t<decltype(record)>;
            // Picks the maker at compile time. The three hooks have different types, so an
            // ordinary if could not return them all from one lambda; returning a reference to the
            // static hook avoids copying the function.
            const auto& make = []() -> const auto& {
                if constexpr (std::is_same_v<Record, ResumeData>) {
                    return hooks.applicantCard;
                } else if constexpr (std::is_same_v<Record, RequestData>) {
                    return hooks.requestCard;
                } else {
                    return hooks.questCard;
                }
            }();
            // BuildNextCard catches this, so a kind without a maker costs its own entry and not
            // the whole deck.
            if (!make) throw GameError("No card is made for this kind of record");
            return make(parent, record);
        },
        decision);
}

void PaperDecisionManager::MakeFront(PaperCard& card) {
    card.BringToFront();
    // A card promoted from behind may lie shifted or turned, so its pose is set back to the
    // centre.
    card.position = {0.0f, 0.0f};
    card.rotation = 0.0f;
    frontPaper = std::make_unique<FrontPaper>(card);
    // The new front is undecided; with the flag left set, DeckRecords would drop it from the save.
    frontDecided_ = false;
}

void PaperDecisionManager::MakeSecond(PaperCard& card) {
    // Behind the front card.
    card.SendToBack();
    secondPaper = std::make_unique<SecondPaper>(card);
    secondPaper->SetFrontPaper(frontPaper != nullptr ? &frontPaper->Card() : nullptr);
}

void PaperDecisionManager::RemoveFront() {
    if (frontPaper == nullptr) return;
    PaperCard& card = frontPaper->Card();
    // The second paper lets go of the card before the card is destroyed, and the front paper is
    // released before the node it wraps.
    if (secondPaper != nullptr) secondPaper->SetFrontPaper(nullptr);
    frontPaper.reset();
    frontDecided_ = false;
    card.Destroy();
}

void PaperDecisionManager::UpdatePaperDecisionAndUI() {
    // Cards on screen have left the queue and are added back: a deck of 7 shows two, keeps 5
    // waiting and still reads 7.
    const std::size_t onScreen = (frontPaper != nullptr ? 1 : 0) + (secondPaper != nullptr ? 1 : 0);
    RemainingText().SetText(std::to_string(paperDecisions.size() + onScreen));

    PaperCard* front = GetFrontPaper();
    const std::uint64_t frontId = front != nullptr ? front->Id() : 0;
    const bool frontChanged = frontId != announcedFront_;
    // Stored before the calls below, so an update made from within them would not announce the
    // same card again. OnBecameFront runs ahead of the save so that changes it makes to the card's
    // record are included; OnDeckUpdated follows the save.
    announcedFront_ = frontId;
    // A request card refreshes its requester's motivation and types its text.
    if (frontChanged && front != nullptr) front->OnBecameFront();
    SaveDeck();
    if (frontChanged && front != nullptr) front->OnDeckUpdated();
}

std::vector<PaperDecision> PaperDecisionManager::DeckRecords() const {
    std::vector<PaperDecision> records;
    records.reserve(paperDecisions.size() + 2);
    // Matches the order in which cards are rebuilt. With front A decided, B behind it and C, D
    // waiting, [B, C, D] is saved, and a restart shows B in front of C.
    if (frontPaper != nullptr && !frontDecided_) records.push_back(frontPaper->Card().GetPaperData());
    if (secondPaper != nullptr) records.push_back(secondPaper->Card().GetPaperData());
    records.insert(records.end(), paperDecisions.begin(), paperDecisions.end());
    return records;
}

void PaperDecisionManager::SaveDeck() {
    auto records = DeckRecords();
    // The deck is often saved as it already stands (at the end of a fly-away, after the
    // decision took it out): that is no change, and no write of the save file.
    if (LoadUtility::current != nullptr && LoadUtility::IsStoredPaperDecisions(records)) {
        return;
    }
    SaveUtility::SavePaperDecisions(records);
}

std::optional<PaperDecision> PaperDecisionManager::GetNextPaperDecisionAndDelete() {
    if (paperDecisions.empty()) return std::nullopt;
    PaperDecision next = std::move(paperDecisions.front());
    paperDecisions.erase(paperDecisions.begin());
    return next;
}

bool PaperDecisionManager::IsPaperDecisionsEmpty() const { return paperDecisions.empty(); }

PaperDecision PaperDecisionManager::GetPaperData(const PaperCard& card) { return card.GetPaperData(); }

PaperCard& PaperDecisionManager::GetPaperScript(PaperCard* card) {
    if (card == nullptr) throw GameError(MISSING_COMPONENT);
    return *card;
}

void PaperDecisionManager::StartDayEnd() { Run(hooks.dayEnded); }

// ---- The swipe-away ----------------------------------------------------------------------

Routine PaperDecisionManager::SwipeSuccessfulRoutine() {
    // SwipeSuccessful refuses calls while the flag is set, so this normally passes at once and the
    // counts and the save below run before the first real wait.
    co_await While([this] { return swipeEndAnimationInProgress; });
    if (frontPaper == nullptr) co_return;
    swipeEndAnimationInProgress = true;

    PaperCard& card = frontPaper->Card();
    // Read once, while the front paper still exists; it selects the counter, the exit side and the
    // turn.
    const bool swipeLeft = frontPaper->IsSwipeLeft();
    SaveUtility::AddValueToAchievementData(swipeLeft ? Achievement::RejectsTotal : Achievement::AcceptsTotal, 1);
    Run(hooks.decided);

    // The decision's effects are stored: the card leaves the saved deck now, in the same save,
    // so a game closed while it flies away does not show it again.
    frontDecided_ = true;
    SaveDeck();
    SwitchOffControls(card);

    // Taken from the card's present rotation, so it must be computed before the rotation tween
    // starts to change it.
    const float duration = Pace::Seconds(FrontPaperMotion::SwipeAwayDuration(card.rotation));
    // A second card still at its initial scale is grown by the tween below; its auto scaling is
    // switched off so that the two do not both set the scale.
    const bool animateSecond = secondPaper != nullptr && secondPaper->IsScaleStillInitial();
    if (animateSecond) secondPaper->SetAutoScaling(false);

    SoundEffect::PlaySoundOnChannel("swoosh", 2);

    const float target = FrontPaperMotion::SwipeAwayTarget(swipeLeft, SwipeWindowWidth(), card.scale.x);
    // The target is in window units and the card's position in scaled ones: at a screen scale of
    // 2, a target of 1000 becomes 500.
    const TweenHandle move = NodeTween::MoveX(card, target / SwipeScreenScale(), duration);
    const TweenHandle rotate = NodeTween::Rotate(card, FrontPaperMotion::SwipeAwayRotation(swipeLeft), duration);
    if (card.tint != nullptr) NodeTween::Fade(*card.tint, FrontPaperMotion::SWIPE_AWAY_TINT, duration, Ease::OutQuad);

    TweenHandle secondScale;
    if (animateSecond) {
        // The growth starts a quarter into the flight and ends with it. For a duration of 0.4 s it
        // starts at 0.1 s, the tint is gone at 0.25 s and full size is reached at 0.4 s.
        co_await Seconds(duration * 0.25f);
        // Tested again because the routine was suspended in between.
        if (secondPaper != nullptr) {
            PaperCard& behind = secondPaper->Card();
            if (behind.tint != nullptr) NodeTween::Fade(*behind.tint, 0.0f, duration * 0.375f, Ease::OutQuad);
            secondScale = NodeTween::Scale(behind, 1.0f, duration * 0.75f);
        }
    }

    co_await Until([move, rotate] { return !move.IsActive() && !rotate.IsActive(); });
    RemoveFront();
    // The card is gone at the end of this frame.
    co_await NextFrame();
    co_await Until([secondScale] { return !secondScale.IsActive(); });

    if (secondPaper == nullptr) {
        // That was the day's last card.
        RemainingText().SetText("0");
        SaveDeck();
        swipeEndAnimationInProgress = false;
        StartDayEnd();
        co_return;
    }

    // The card behind comes to the front.
    PaperCard& next = secondPaper->Card();
    secondPaper.reset();
    if (next.tint != nullptr) next.tint->alpha = 0.0f;
    next.scale = {1.0f, 1.0f};
    MakeFront(next);
    if (PaperCard* card = BuildNextCard()) MakeSecond(*card);

    // The flag is still set here, so a decision made during this hook is refused. It is cleared
    // before the update, and `settled` runs once the new deck is shown and saved.
    Run(hooks.advanced);

    swipeEndAnimationInProgress = false;
    UpdatePaperDecisionAndUI();
    Run(hooks.settled);
}

// ---- Clearing --------------------------------------------------------------------------

Routine PaperDecisionManager::ClearRoutine(bool dealAfterwards) {
    // Whatever the deck was doing ends with it.
    initRoutine_.Stop();
    swipeRoutine_.Stop();
    // A stopped swipe can no longer reset its flag; left set, it would block every decision in the
    // next deck.
    swipeEndAnimationInProgress = false;

    SaveUtility::SavePaperDecisions(std::nullopt);
    paperDecisions.clear();
    // The wrappers go before the card nodes they refer to are destroyed below.
    secondPaper.reset();
    frontPaper.reset();
    frontDecided_ = false;
    // Makes the next front card count as changed, so it is told that it came to the front.
    announcedFront_ = 0;
    RemainingText().SetText("");

    Node& deck = Deck();
    // Counts down so that removals cannot shift the children still to be visited; with three
    // children the indices are 2, 1, 0.
    for (std::size_t i = deck.ChildCount(); i-- > 0;) deck.Child(i).Destroy();
    // New cards are not added until the old nodes have left, as this wait would otherwise include
    // them.
    co_await Until([&deck] { return deck.ChildCount() == 0; });

    // Awaited here, so the handle returned by NewDayPaperDecision keeps running until the new deck
    // is set up.
    if (dealAfterwards) co_await InitScene();
}
