#pragma once
#include <vector>

#include "records/RecordJson.h"
#include "records/Trait.h"
#include "records/UnitData.h"

// An applicant's resume: the adventurer exactly as hiring adds it to the roster, and the traits
// the resume claims until the player pays to investigate.
struct ResumeData {
    ::UnitData UnitData;
    bool InvestigatePurchased = false;
    std::vector<Trait> FakeTraits;

    bool operator==(const ResumeData&) const = default;

    // How many claimed traits the applicant does not really have.
    int GetNumberOfFakeTraits() const;
};

template <RecordJson::JsonValue J>
void to_json(J& json, const ResumeData& resume) {
    json = J::object();
    json["UnitData"] = resume.UnitData;
    json["InvestigatePurchased"] = resume.InvestigatePurchased;
    json["FakeTraits"] = resume.FakeTraits;
}

template <RecordJson::JsonValue J>
void from_json(const J& json, ResumeData& resume) {
    using RecordJson::Read;
    ResumeData read;
    read.UnitData = Read<UnitData>(json, "UnitData");
    read.InvestigatePurchased = Read<bool>(json, "InvestigatePurchased");
    read.FakeTraits = Read<std::vector<Trait>>(json, "FakeTraits");
    resume = std::move(read);
}
