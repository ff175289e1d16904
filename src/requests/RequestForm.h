#pragma once
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cards/PaperCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Routine.h"
#include "records/RequestData.h"
#include "records/UnitData.h"
#include "ui/Typewriter.h"
#include "units/MotivationImageClickDetection.h"

// The request card: the requester's portrait, name and motivation, what accepting costs (gold
// or the requester's motivation) or, for a request that costs nothing, whether it is luck or
// advice, and the request itself, typed word by word when the card comes to the front.
//
// Screen parts (below the card node "RequestForm.card"):
//   RequestForm.background          the parchment sheet
//   RequestForm.headingText         "Request" along the top edge
//   RequestForm.portrait            the requester's portrait (tap: the requester's details)
//   RequestForm.nameText            the requester's name
//   RequestForm.motivationCaption   "Motivation", or "Fatigued" for a fatigued requester
//   RequestForm.motivationIcon      the requester's motivation face; hold it for
//                                   RequestForm.motivationHint: RequestForm.motivationHintCaption
//                                   ("Quest success") over RequestForm.motivationHintText
//                                   (the effect on a quest's chance, "<color=#006400>+5%</color>")
//   RequestForm.goldCost            the gold cost area: RequestForm.costCaption ("Cost"),
//                                   RequestForm.costIcon (the coin) and RequestForm.costText
//                                   (the amount)
//   RequestForm.motivationCost      the motivation cost area: RequestForm.motivationCostCaption,
//                                   RequestForm.motivationCostIcon (the requester's face) and
//                                   RequestForm.motivationCostText (the points)
//   RequestForm.luckStamp           for a request that costs nothing, the stamp holding
//                                   RequestForm.luckText: "Lucky!", "Unlucky!" or "Advice"
//   RequestForm.letter              the sheet the request is written on, holding
//                                   RequestForm.requestText (typed word by word) and
//                                   RequestForm.signatureText (a dash and the requester's name)
//   RequestForm.skipButton          RequestForm.skipButtonText "Skip": the whole text at once;
//                                   shown while typing
//   RequestForm.tint                the darkening layer, over everything
// Only one of the gold cost, the motivation cost and the luck label shows.
class RequestForm : public PaperCard {
public:
    // Seconds between two words, and after a word with a stop, comma, "!" or a line break.
    static constexpr float WORD_DELAY = Typewriter::WORD_DELAY;
    static constexpr float PUNCTUATION_DELAY = Typewriter::PUNCTUATION_DELAY;

    // Builds a request card for `data` under `parent` (the deck area) and returns it.
    static RequestForm& Create(Node& parent, const RequestData& data);

    explicit RequestForm(std::string name) : PaperCard(std::move(name)) {}
    ~RequestForm() override;

    // Fills the card: the requester (the assistant, or the roster adventurer, who must be on
    // the roster), the cost or the luck label; the text is emptied until it is typed.
    void SetRequestData(const RequestData& data);
    PaperDecision GetPaperData() const override { return requestData; }
    // Another request in this one's place (the RequestData of the decision).
    void ShowRecord(const PaperDecision& decision) override { SetRequestData(std::get<RequestData>(decision)); }
    SwipeManager& GetSwipeManager() const override;
    // The card came to the front: the requester's face is refreshed and the text typed.
    void OnBecameFront() override;

    const RequestData& GetRequestData() const { return requestData; }
    // The requester as the card shows it.
    const UnitData& GetUnitData() const { return unitData; }

    // Shows the requester's current face (on the motivation icon and the motivation cost):
    // an adventurer's record is read again from the roster, since the decisions before this
    // card may have changed the motivation since the card was dealt.
    void UpdateMotivation();
    // Types the text (TextAnimation), once any dialogue, treasure chest or finished quest over
    // the card has gone; while a toast or speech toast is up the text is shown whole at once,
    // without the typing's sound, rather than leaving the card blank until the toast goes.
    // Typing again starts from the first word.
    void StartRequestTextAnimation();
    // Shows the whole text at once and hides the skip button; nothing when typing was never
    // started on this card.
    void StopTextAnimation();
    void OnClickSkip() { StopTextAnimation(); }
    bool IsTyping() const { return typing_.IsRunning(); }
    // The portrait: opens the requester's details once the roster screens show them.
    void OnClickUnitImage();
    // Opens an adventurer's details (set by the roster screens).
    static inline std::function<void(const UnitData&)> displayUnitDetails;
    // Whether the treasure chest or a finished quest is being shown (set by those screens);
    // the typing waits while either is.
    static inline std::function<bool()> isTreasureChestActive;
    static inline std::function<bool()> isCompletedQuestBeingShown;

    // The pieces the text is typed in: split at spaces, "\n" and "\r", empty pieces dropped.
    static std::vector<std::string> SplitWords(const std::string& text);
    // The wait after a typed piece: PUNCTUATION_DELAY when it holds ".", ",", "!", "\n" or
    // "\r", else WORD_DELAY.
    static float WordDelay(const std::string& piece);
    // What the label of a request that costs nothing says: "Advice" (blue) when accepting and
    // rejecting do different things; "Lucky!" (the positive colour) when they do the same,
    // "Unlucky!" (the negative colour) when that is a loss. Raises "Request rewards are
    // different in a Lucky/Unlucky request." for the same kind with amounts of opposite signs.
    struct LuckLabel {
        std::string text;
        Color color;
    };
    static LuckLabel GetLuckLabel(const RequestData& data);
    // The motivation hint: "<color=C>V%</color>" with V the effect of the motivation on quests.
    static std::string MotivationHintText(int motivation);

    RequestData requestData;
    UnitData unitData;

    // The parts, made by Create (the sheet and the tint are PaperCard's).
    Image* portrait = nullptr;
    Label* nameText = nullptr;
    Image* motivationIcon = nullptr;
    Label* motivationCaption = nullptr;
    Image* motivationHint = nullptr;
    Label* motivationHintText = nullptr;
    Label* motivationHintCaption = nullptr;
    // Holding the motivation face shows what it does to a quest.
    std::unique_ptr<MotivationImageClickDetection> motivationHold;
    Node* goldCost = nullptr;
    Image* costIcon = nullptr;
    Label* costText = nullptr;
    Node* motivationCost = nullptr;
    Image* motivationCostIcon = nullptr;
    Label* motivationCostText = nullptr;
    Label* luckText = nullptr;
    Image* luckStamp = nullptr;
    Label* signatureText = nullptr;
    Label* requestText = nullptr;
    Button* skipButton = nullptr;

private:
    void Build() override;
    void ShowMotivation();
    void ShowLuck(bool shown);
    Routine TextAnimation();
    static bool IsCardCovered();
    static bool IsToastSpeaking();

    bool typingStarted_ = false;
    RoutineHandle typing_;
};
