/*
 * Inline helpers that fill a record field by field, so a test states just the values it cares
 * about; fields not set here keep the record's own defaults.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "records/RequestData.h"
#include "records/UnitData.h"

// Records for the request games: a request with both answers, and a roster adventurer.

inline RequestData Request(std::string unitId, std::string text, RequestRequirementType requirement,
                           int requirementAmount, RequestRewardType accept, int acceptAmount, std::string acceptMessage,
                           RequestRewardType reject, int rejectAmount, std::string rejectMessage) {
    RequestData request;
    request.UnitDataId = std::move(unitId);
    request.Text = std::move(text);
    request.RequirementType = requirement;
    request.RequirementAmount = requirementAmount;
    request.AcceptResultType = accept;
    request.AcceptResultAmount = acceptAmount;
    request.AcceptMessage = std::move(acceptMessage);
    request.RejectResultType = reject;
    request.RejectResultAmount = rejectAmount;
    request.RejectMessage = std::move(rejectMessage);
    return request;
}

// A level-2 Warrior named "Brynn " + id with Fire 2 and Earth 1, hired for 150.
inline UnitData Adventurer(const std::string& id, int motivation, std::vector<Trait> traits = {},
                           bool fatigued = false) {
    UnitData unit;
    unit.Id = id;
    unit.Name = "Brynn " + id;
    unit.Class = UnitClass::Warrior;
    unit.Traits = std::move(traits);
    // The picture depends on the length of the id, not on its text: "K1" gives 3 + 2 and so
    // male5.png, as does every other two-character id.
    unit.ImageFileName = "male" + std::to_string(3 + id.size()) + ".png";
    unit.Level = 2;
    // The outcome test compares these by position and expects a stat gain to raise their sum from
    // 3 to 4, so keep two entries.
    unit.Affinities = {{AffinityType::Fire, 2}, {AffinityType::Earth, 1}};
    unit.Potential = 2;
    unit.Motivation = motivation;
    unit.Fatigued = fatigued;
    unit.HireCost = 150;
    return unit;
}
