#pragma once
#include "records/ResumeData.h"

// The traits a resume claims before the player pays to investigate: some of the applicant's real
// traits and some invented ones, at most three in all. With the Lie Detector perk nothing is
// claimed. Fills resume.FakeTraits (the record's GetNumberOfFakeTraits counts the invented ones).
void GenerateFakeTraits(ResumeData& resume);
