#pragma once
#include <span>
#include <string_view>

#include "records/RequestData.h"

// The request catalogue: every request somebody of the guild may bring to the guild master,
// with its amounts still to be drawn. Building a request from a template (RequestDataManager)
// draws the word, if the template has one, and each gold amount afresh.
namespace RequestTemplates {

// How big one of a template's amounts is.
struct Amount {
    int Points = 0;           // a fixed amount: motivation points, or 1 for StatUp
    double GoldFactor = 0.0;  // with UsesGold: a fresh gold base value times this, truncated
    bool UsesGold = false;
};

constexpr Amount NoAmount{};
constexpr Amount Points(int points) { return {points, 0.0, false}; }
constexpr Amount GoldTimes(double factor) { return {0, factor, true}; }

struct Template {
    // The text is TextBefore, then one word drawn from Words (when there are any), then TextAfter.
    std::string_view TextBefore;
    std::span<const std::string_view> Words;
    std::string_view TextAfter;
    RequestRequirementType RequirementType;
    Amount RequirementAmount;
    RequestRewardType AcceptResultType;
    Amount AcceptResultAmount;
    std::string_view AcceptMessage;
    RequestRewardType RejectResultType;
    Amount RejectResultAmount;
    std::string_view RejectMessage;
};

// The guild's assistant: 29 requests.
std::span<const Template> Assistant();
// Any adventurer: 11 requests.
std::span<const Template> UnitAlways();
// An adventurer with some motivation left to spend (motivation 1 or more): 5 requests paid in motivation.
std::span<const Template> UnitMotivated();
// An adventurer who is not fully motivated (motivation 4 or less): 24 requests.
std::span<const Template> UnitLowMotivation();
// A fatigued adventurer asking for a break.
const Template& FatiguedUnit();

}  // namespace RequestTemplates
