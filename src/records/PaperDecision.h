#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/QuestData.h"
#include "records/RequestData.h"
#include "records/ResumeData.h"

// One card of the day's deck.
using PaperDecision = std::variant<ResumeData, RequestData, QuestData>;

// The saved deck: indented by two spaces, every record and every nested list carrying its type
// name under "$type" ahead of its fields (a list's entries under "$values"), so the reader knows
// which record each card is.
// Only the cards that differ from the deck written last are written again (see the source).
std::string PaperDecisionsToText(const std::vector<PaperDecision>& decisions);
// The same text written card by card from nothing: what the kept texts must add up to.
std::string PaperDecisionsToTextWhole(const std::vector<PaperDecision>& decisions);

// Reads a text written by PaperDecisionsToText. A text that is not such a deck (not JSON, a
// missing or unknown type name, a wrong value) raises a GameError; an unknown card type reads
// "Unknown type: " followed by its name. The word null (no deck pending) is not a deck either:
// callers test for it first.
std::vector<PaperDecision> PaperDecisionsFromText(const std::string& text);

// The type name a card carries in the saved deck: "ResumeData", "RequestData" or "QuestData".
std::string GetPaperDecisionTypeName(const PaperDecision& decision);

// The saved deck's text put together from its cards' own texts, as the save's writer does to
// write each card once: DeckOpening, then each card's text (PaperDecisionText) with
// DeckCardOpening ahead of it and a comma between two cards, then DeckClosing. The same as
// PaperDecisionsToText of a deck of one card or more; a deck of none is PaperDecisionsToText({}).
inline constexpr std::string_view DeckOpening = "{\n  \"$type\": \"List<PaperDecision>\",\n  \"$values\": [";
inline constexpr std::string_view DeckCardOpening = "\n    ";
inline constexpr std::string_view DeckClosing = "\n  ]\n}";
// One card's text as it stands in the saved deck. A text field that is not UTF-8 raises a
// GameError.
std::string PaperDecisionText(const PaperDecision& card);
