#pragma once
#include <string>

#include "platform/GameError.h"
#include "platform/Node.h"
#include "records/PaperDecision.h"

class SwipeManager;
class Image;
class Label;

// A card of the day's deck on screen: a resume (units/Resume.h), a request (requests/RequestForm.h)
// or a quest (quests/Quest.h). Those kinds lie above the deck: it creates cards through their
// Create functions, plugged in at start-up (PaperDecisionManager::hooks), moves them (front,
// second, flying away) and asks each card for its record and for the swipe handler of its kind;
// the card itself only shows its record and its own buttons.
//
// Every card is a Node of the card's full size, centred in the deck area, with its own parts
// below it named "<Kind>.<part>" ("Resume.nameText", "RequestForm.costText", "Quest.titleText").
// Two cards of the same kind can be on screen at once (front and second); the front card is
// always drawn last, so a search for a part name must take the last match in drawing order
// (PaperCard::FindOnFront does).
class PaperCard : public Node {
public:
    explicit PaperCard(std::string name) : Node(std::move(name)) {}

    // The parchment every card is drawn on.
    static constexpr const char* CARD_PICTURE = "ui/card.png";

    // The record this card shows (a copy).
    virtual PaperDecision GetPaperData() const = 0;
    // Shows another record of the card's own kind in its place (a request whose requester left
    // the guild). Raises "This card cannot show another record" for a kind that does not.
    virtual void ShowRecord(const PaperDecision&) { throw GameError("This card cannot show another record"); }
    // The handler for this kind of card: ResumeSwipeManager, RequestSwipeManager or QuestSwipeManager.
    virtual SwipeManager& GetSwipeManager() const = 0;
    // Called by the deck when the card becomes the front card (dealt first, or promoted from
    // second): a request card refreshes its requester's motivation and starts typing its text.
    virtual void OnBecameFront() {}
    // Called by the deck after it saved the deck, whenever the front card changed.
    virtual void OnDeckUpdated() {}

    // What a release to the right (accept) and to the left (reject) does to this card, as the
    // drag's stamp says it ("Hire" / "Pass" on an applicant).
    struct DecisionWords {
        std::string accept;
        std::string reject;
    };
    virtual DecisionWords GetDecisionWords() const { return {"Accept", "Decline"}; }

    // The drag's stamp: the word of the side the card is going (right: accept), in that side's
    // colour, at `strength` (0 hides it). The swipe behaviour sets it while the card moves.
    void ShowSwipeStamp(bool accept, float strength);
    // The stamp itself, for any card that moves like the deck's (the tutorial's practice cards):
    // made hidden on `card`, and painted for a side and a strength.
    static Image& AddStamp(Node& card, const std::string& prefix, Label*& text);
    static void PaintStamp(Image& stamp, Label& text, bool accept, float strength, const DecisionWords& words);
    // The stamp of the side, "<Kind>.swipeStamp" with its word in "<Kind>.swipeStampText".
    Image* swipeStamp = nullptr;
    Label* swipeStampText = nullptr;
    // The card is easing back to the middle after a short drag; the card behind keeps its size
    // meanwhile, as it would after an instant return.
    bool springingBack = false;

    // The parchment sheet, "<Kind>.background": the card's first child, under everything else.
    Image* background = nullptr;
    // The darkening layer, "<Kind>.tint": a black image over the whole card whose alpha sets the
    // darkness. Cards create it as their last child (so it lies on top of everything on the card);
    // the swipe behaviours change its alpha.
    Image* tint = nullptr;

protected:
    // How the sheet's picture is fitted to the card: stretched whole, or nine-sliced so that its
    // border keeps its width whatever the card's size.
    enum class SheetFit { Whole, NineSliced };

    // Makes the card's parts: the sheet first, the tint last, the card's own parts between.
    virtual void Build() = 0;

    // Adds the sheet, prefix + ".background", over the whole card with the card's shadow.
    Image& AddSheet(const std::string& prefix, SheetFit fit);
    // Adds the darkening layer, prefix + ".tint", clear until a swipe darkens it, and over it
    // the drag's stamp (hidden).
    Image& AddTint(const std::string& prefix);

    // Makes a card of kind `Card` named prefix + ".card" over the whole of `parent` (the deck
    // area), builds its parts and shows `record` through `show`. A record the card cannot show
    // raises its error and leaves no card behind: a half-made card would sit in the deck with
    // nothing behind it.
    template <class Card, class Record>
    static Card& CreateCard(Node& parent, const std::string& prefix, const Record& record,
                            void (Card::*show)(const Record&)) {
        Card& card = parent.Add<Card>(prefix + ".card");
        card.Stretch();
        try {
            static_cast<PaperCard&>(card).Build();
            (card.*show)(record);
        } catch (...) {
            card.Destroy();
            throw;
        }
        return card;
    }

    // The live handler of a kind of card; raises `missing` while there is none.
    template <class Handler>
    static SwipeManager& LiveHandler(const char* missing) {
        if (Handler::current == nullptr) throw GameError(missing);
        return *Handler::current;
    }
};
