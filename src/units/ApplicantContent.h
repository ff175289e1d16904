#pragma once
#include <string>
#include <vector>

#include "records/ResumeData.h"

// The names and portraits new applicants are drawn from: the packed name lists and portrait
// folders. (Also known as UtilGeneral.X, through day/UtilGeneral.h.)
class ApplicantContent {
public:
    // A name from "female_names.txt" or "male_names.txt" that no roster adventurer and no
    // applicant already dealt carries. When every name of the list is taken, one of them with
    // the first free numeral ("Aldric II"). Raises a GameError for a list without names.
    static std::string GenerateRandomName(bool isFemale, const std::vector<ResumeData>& generatedResume = {});
    // Reads the name lists and lists the portrait folders now, at start-up, so that the first
    // deal of applicants finds them read. A missing file is left for the deal to report.
    static void ReadApplicantContentAhead();
    // The file name ("male12.png") of a portrait under "portrait/female" or "portrait/male"
    // numbered below 1000 that no roster adventurer and no applicant already dealt wears. Above
    // a capacity of 160, or when every portrait is taken, a portrait may repeat. Raises a
    // GameError for a folder without drawable portraits.
    static std::string GetRandomImageFileName(bool isFemale, const std::vector<ResumeData>& generatedResume = {});
};
