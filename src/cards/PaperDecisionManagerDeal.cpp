#include <algorithm>
#include <cstddef>
#include <exception>
#include <optional>
#include <string>

#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Shuffle.h"
#include "records/RuleSettings.h"

namespace {
// Deals one deck: keeps the applicants dealt so far, so that no two applicants of a deck share
// a name, a portrait or an identifier, and hands each request the requests already dealt.
// A card whose generator fails is logged and left out: one bad card never costs the day its
// deck.
class Dealer {
public:
    explicit Dealer(const PaperDecisionManager::DealSources& sources) : sources_(sources) {}

    std::optional<ResumeData> Applicant() {
        auto applicant = Attempt("applicant", [&] { return sources_.applicant(applicants_); });
        if (applicant) applicants_.push_back(*applicant);
        return applicant;
    }
    void AddApplicant() {
        if (auto applicant = Applicant()) deck.emplace_back(std::move(*applicant));
    }
    void AddQuest() {
        if (auto quest = Attempt("quest", [&] { return sources_.quest(); })) deck.emplace_back(std::move(*quest));
    }
    void AddRequest() {
        std::vector<RequestData> inDeck;
        for (const auto& entry : deck) {
            if (const auto* request = std::get_if<RequestData>(&entry)) inDeck.push_back(*request);
        }
        if (auto request = Attempt("request", [&] { return sources_.request(inDeck); })) {
            deck.emplace_back(std::move(*request));
        }
    }

    // A day with no card at all would end before it began: a few more tries, of each kind.
    std::vector<PaperDecision> Finish() {
        for (int attempt = 0; attempt < 3 && deck.empty(); ++attempt) {
            AddQuest();
            if (deck.empty()) AddRequest();
            if (deck.empty()) AddApplicant();
        }
        if (deck.empty()) Log::Error("No card could be dealt for the day");
        return std::move(deck);
    }

    std::vector<PaperDecision> deck;

private:
    template <class Make>
    static auto Attempt(const char* kind, Make&& make) -> std::optional<decltype(make())> {
        try {
            return make();
        } catch (const std::exception& error) {
            Log::Error(std::string("A ") + kind + " card could not be dealt and is left out: " + error.what());
            return std::nullopt;
        }
    }

    const PaperDecisionManager::DealSources& sources_;
    std::vector<ResumeData> applicants_;
};
} // namespace

std::vector<PaperDecision> PaperDecisionManager::DealPaperDecisions(const DealConditions& conditions,
                                                                    const DealSources& sources) {
    Dealer dealer(sources);

    if (conditions.day <= 1) {
        // The first day always runs the same way.
        dealer.AddApplicant();
        dealer.AddApplicant();
        dealer.AddQuest();
        dealer.AddRequest();
        dealer.AddApplicant();
        dealer.AddRequest();
        dealer.AddQuest();
        return dealer.Finish();
    }

    const int size = sources.range(Rules().DECK_SIZE_MIN, Rules().DECK_SIZE_MAX);
    // Applicants only while there is room; a quest for every two adventurers at hand.
    const int applicants = std::min(conditions.freeUnitSlots, Rules().DECK_APPLICANTS_MAX);
    for (int i = 0; i < applicants; ++i) dealer.AddApplicant();
    const int quests = std::min(conditions.availableUnits / 2, Rules().DECK_QUESTS_MAX);
    for (int i = 0; i < quests; ++i) dealer.AddQuest();
    const int requests = std::max(size - std::max(applicants, 0) - std::max(quests, 0), Rules().DECK_REQUESTS_MIN);
    for (int i = 0; i < requests; ++i) dealer.AddRequest();

    Shuffle(dealer.deck, sources.range);

    // The day always closes with a request and a quest, in either order.
    if (sources.range(0, 2) == 1) {
        dealer.AddRequest();
        dealer.AddQuest();
    } else {
        dealer.AddQuest();
        dealer.AddRequest();
    }

    // One more applicant opens the day, unless the roster is full: then it comes among the
    // first three cards.
    const int position = sources.range(0, 3);
    if (auto extra = dealer.Applicant()) {
        auto& deck = dealer.deck;
        const std::size_t at = conditions.atMaxUnitCapacity ? static_cast<std::size_t>(position) : 0;
        deck.insert(deck.begin() + static_cast<std::ptrdiff_t>(std::min(at, deck.size())), PaperDecision(std::move(*extra)));
    }
    return dealer.Finish();
}

PaperDecisionManager::DealConditions PaperDecisionManager::CurrentDealConditions() {
    DealConditions conditions;
    conditions.day = LoadUtility::GetDay();
    // The first day's deck does not depend on the roster.
    if (conditions.day <= 1) return conditions;
    conditions.freeUnitSlots = RosterQueries::GetFreeUnitSlotsCount();
    conditions.availableUnits = static_cast<int>(RosterQueries::GetAvailableUnits().size());
    conditions.atMaxUnitCapacity = RosterQueries::IsAtMaxUnitCapacity();
    return conditions;
}

PaperDecisionManager::DealSources PaperDecisionManager::GameDealSources() {
    // The generators of applicants, quests and requests, as start-up plugged them in.
    DealSources sources = hooks.generators;
    sources.range = [](int lo, int hi) { return Random::Range(lo, hi); };
    return sources;
}
