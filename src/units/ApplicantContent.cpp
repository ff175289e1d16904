#include "units/ApplicantContent.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/LoadUtility.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/PackageFiles.h"
#include "platform/Random.h"

// Names and portraits of new adventurers, drawn from the files packed with the game.

namespace {

// Portraits numbered this high and above belong to the fixed adventurers (the tutorial's and the
// New Game Plus starters) and are never drawn for an applicant.
constexpr long long FIXED_PORTRAIT_NUMBER = 1000;
// Above this capacity the portrait folders cannot give every adventurer a picture of their own.
constexpr int UNIQUE_PORTRAIT_CAPACITY = 160;

std::string GenderWord(bool isFemale) { return isFemale ? "female" : "male"; }

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StripLineBreaks(std::string text) {
    std::erase(text, '\r');
    std::erase(text, '\n');
    return text;
}

// Whether the first run of digits in the path reads as a number below 1000. A path without
// digits is no numbered portrait and is never drawn.
bool IsDrawablePortrait(const std::string& path) {
    const auto start = path.find_first_of("0123456789");
    if (start == std::string::npos) return false;
    auto end = path.find_first_not_of("0123456789", start);
    if (end == std::string::npos) end = path.size();
    long long number = 0;
    for (auto i = start; i < end; ++i) {
        number = number * 10 + (path[i] - '0');
        if (number >= FIXED_PORTRAIT_NUMBER) return false;
    }
    return true;
}

std::string RomanNumeral(int number) {
    static constexpr std::pair<int, const char*> digits[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
        {50, "L"},   {40, "XL"},  {10, "X"},  {9, "IX"},   {5, "V"},   {4, "IV"}, {1, "I"}};
    if (number >= 4000) return std::to_string(number);
    std::string text;
    for (const auto& [value, letters] : digits) {
        while (number >= value) {
            text += letters;
            number -= value;
        }
    }
    return text;
}

template <class Field>
std::unordered_set<std::string> TakenBy(const std::vector<ResumeData>& generatedResume, Field field) {
    std::unordered_set<std::string> taken;
    const LoadUtility::UnitsView roster = LoadUtility::GetUnitsView();
    for (const UnitData& unit : *roster) taken.insert(unit.*field);
    for (const ResumeData& resume : generatedResume) taken.insert(resume.UnitData.*field);
    return taken;
}

// The drawable portraits of a folder. Packed content does not change while the game runs, so
// the folder is listed once per package root instead of walking the disk for every applicant.
const std::vector<std::string>& DrawablePortraits(const std::string& folder) {
    static std::map<std::string, std::vector<std::string>> listed;
    const std::string key = PackageFiles::Root().string() + "\n" + folder;
    if (auto it = listed.find(key); it != listed.end()) return it->second;
    std::vector<std::string> portraits;
    for (const std::string& path : PackageFiles::List(folder, "*.png", true)) {
        if (IsDrawablePortrait(path)) portraits.push_back(path);
    }
    // An empty folder is not remembered: the error is raised again on the next draw.
    if (portraits.empty()) return listed[std::string()];
    return listed.emplace(key, std::move(portraits)).first->second;
}

// The names of a list file. Like the portrait folders, read once per package root: a day's
// deal draws several applicants, and each would otherwise read the whole list again.
const std::vector<std::string>& NameList(const std::string& fileName) {
    static std::map<std::string, std::vector<std::string>> read;
    const std::string key = PackageFiles::Root().string() + "\n" + fileName;
    if (auto it = read.find(key); it != read.end()) return it->second;
    std::vector<std::string> names;
    for (const std::string& line : PackageFiles::ReadLines(fileName)) names.push_back(StripLineBreaks(line));
    // A blank line is no name: an adventurer is never left nameless by a stray empty line.
    std::erase_if(names, [](const std::string& name) {
        return name.find_first_not_of(" \t") == std::string::npos;
    });
    // An empty list is not remembered: the error is raised again on the next draw.
    if (names.empty()) return read[std::string()];
    return read.emplace(key, std::move(names)).first->second;
}

}  // namespace

void ApplicantContent::ReadApplicantContentAhead() {
    for (const bool isFemale : {true, false}) {
        try {
            NameList(GenderWord(isFemale) + "_names.txt");
            DrawablePortraits("portrait/" + GenderWord(isFemale));
        } catch (const GameError&) {
            // The deal raises it again, where it is reported.
        }
    }
}

std::string ApplicantContent::GenerateRandomName(bool isFemale, const std::vector<ResumeData>& generatedResume) {
    const std::string fileName = GenderWord(isFemale) + "_names.txt";
    const std::vector<std::string>& names = NameList(fileName);
    if (names.empty()) throw GameError("No names in " + fileName);

    const auto taken = TakenBy(generatedResume, &UnitData::Name);
    const bool anyFree = std::any_of(names.begin(), names.end(),
                                     [&taken](const std::string& name) { return !taken.contains(name); });
    if (anyFree) {
        std::string name;
        do {
            name = names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())))];
        } while (taken.contains(name));
        return name;
    }

    // Every name of the list is already carried. Rather than draw for ever, the new adventurer is
    // named after one of them with the first free numeral: "Aldric II", then "Aldric III", ...
    const std::string name = names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())))];
    Log::Warning("Every name of " + fileName + " is in use; adding a numeral to " + name);
    for (int numeral = 2;; ++numeral) {
        std::string candidate = name + " " + RomanNumeral(numeral);
        if (!taken.contains(candidate)) return candidate;
    }
}

std::string ApplicantContent::GetRandomImageFileName(bool isFemale, const std::vector<ResumeData>& generatedResume) {
    const std::string folder = "portrait/" + GenderWord(isFemale);
    const std::vector<std::string>& portraits = DrawablePortraits(folder);
    if (portraits.empty()) throw GameError("No portraits in " + folder);

    auto drawAny = [&portraits]() {
        return FileNameOf(portraits[static_cast<std::size_t>(Random::Range(0, static_cast<int>(portraits.size())))]);
    };

    const auto taken = TakenBy(generatedResume, &UnitData::ImageFileName);
    if (LoadUtility::GetUnitCapacity() > UNIQUE_PORTRAIT_CAPACITY) {
        Log::Error("Unable to get unique image. Not enough image to meet capactiy.");
        return drawAny();
    }

    const bool anyFree = std::any_of(portraits.begin(), portraits.end(),
                                     [&taken](const std::string& path) { return !taken.contains(FileNameOf(path)); });
    if (!anyFree) {
        // Every drawable portrait of this gender is in use: two adventurers share a face rather
        // than the draw never ending.
        Log::Warning("Every portrait of " + folder + " is in use; reusing one");
        return drawAny();
    }

    std::string fileName;
    do {
        fileName = drawAny();
    } while (taken.contains(fileName));
    return fileName;
}
