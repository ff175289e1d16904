#pragma once
#include <tuple>
#include <vector>

#include "records/RecordFields.h"
#include "records/RecordJson.h"
#include "records/Trait.h"
#include "records/UnitData.h"

// An applicant's resume: the adventurer exactly as hiring adds it to the roster, and the traits
// the resume claims until the player pays to investigate.
struct ResumeData {
    ::UnitData UnitData;
    bool InvestigatePurchased = false;
    std::vector<Trait> FakeTraits;

    static constexpr auto Fields = std::tuple{
        RecordFields::Field{"UnitData", &ResumeData::UnitData},
        RecordFields::Field{"InvestigatePurchased", &ResumeData::InvestigatePurchased},
        RecordFields::Field{"FakeTraits", &ResumeData::FakeTraits},
    };

    bool operator==(const ResumeData&) const = default;

    // How many claimed traits the applicant does not really have.
    int GetNumberOfFakeTraits() const;
};
