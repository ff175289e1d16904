/*
 * Gives each test its own content folder with known name lists and portraits, on top of the saved
 * state of the base fixture. SetUp writes the files, points the package root at them, starts the
 * state layer and seeds the random source; TearDown puts the old root back. The helpers then
 * change either the files or the save, so a test can set up exactly which names and portraits
 * exist and which are in use.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../core/StateFixture.h"
#include "platform/PackageFiles.h"
#include "platform/Random.h"
#include "records/GuildData.h"
#include "records/NGPStoreItem.h"
#include "records/RecordJson.h"

// The state layer on a temporary data folder, a seeded random source and a small content folder
// of name lists and portraits written by the test. The package root is put back afterwards.
class ApplicantFixture : public StateFixture {
protected:
    static inline const std::vector<std::string> FEMALE_NAMES = {"Ada", "Brynn", "Cora", "Dagny", "Elin", "Freya", "Greta", "Hild"};
    static inline const std::vector<std::string> MALE_NAMES = {"Aldric", "Bram", "Cedric", "Dain", "Eamon", "Finn", "Gareth", "Hugo"};

    void SetUp() override {
        // Must come first: the content folder is placed under the base fixture's dir.
        StateFixture::SetUp();
        previousRoot = PackageFiles::Root();
        content = dir / "content";
        std::filesystem::create_directories(content);
        WriteNames(true, FEMALE_NAMES);
        WriteNames(false, MALE_NAMES);
        for (int i = 1; i <= 8; ++i) {
            WritePortrait("female/female" + std::to_string(i) + ".png");
            WritePortrait("male/male" + std::to_string(i) + ".png");
        }
        // The fixed adventurers' portraits are never drawn.
        WritePortrait("male/male1001.png");
        WritePortrait("female/female1001.png");
        // The root is switched before Start, so anything read from there on comes from the test's
        // files. Seeding comes last, so draws made during Start cannot shift the test's own
        // sequence.
        PackageFiles::SetRoot(content);
        Start();
        Random::Seed(20240601);
    }

    void TearDown() override {
        PackageFiles::SetRoot(previousRoot);
        StateFixture::TearDown();
    }

    void WriteNames(bool isFemale, const std::vector<std::string>& lines, const std::string& lineEnd = "\n") const {
        // Binary mode keeps the line ends exactly as given on every platform, and truncation
        // replaces the earlier list. The last line gets a line end too.
        std::ofstream file(content / (isFemale ? "female_names.txt" : "male_names.txt"), std::ios::binary | std::ios::trunc);
        for (const auto& line : lines) file << line << lineEnd;
    }

    void WritePortrait(const std::string& pathUnderPortrait) const {
        const auto path = content / "portrait" / pathUnderPortrait;
        // Creates missing folders, so nested paths such as male/older/male7.png work, also after
        // RemovePortraits.
        std::filesystem::create_directories(path.parent_path());
        // The content is not a real image; these files serve only by name and place.
        std::ofstream(path, std::ios::binary) << "png";
    }

    void RemovePortraits(bool isFemale) const {
        // Deletes the folder itself with its subfolders, including the portrait numbered 1001.
        std::filesystem::remove_all(content / "portrait" / (isFemale ? "female" : "male"));
    }

    // Replaces the roster in one save.
    static void SetRoster(const std::vector<UnitData>& units) {
        // Loads the whole save and swaps only the units, so the other saved fields stay as they
        // were.
        GameData data = LoadUtility::GetGameData();
        data.units = units;
        SaveUtility::SaveGameData(data);
    }

    static void SetGuildLevel(int level) {
        // Starts from a default record, so the guild's other fields go back to their defaults.
        GuildData guild;
        guild.Level = level;
        SaveUtility::SaveGuildData(guild);
    }

    static void SetPerks(const std::vector<NGPStoreItem>& perks) { SaveUtility::SaveNGPBoughtItems(perks); }

    // A roster adventurer who wears this portrait and name.
    static UnitData RosterUnit(const std::string& id, const std::string& name, const std::string& image) {
        UnitData unit = MakeUnit(id);
        unit.Name = name;
        unit.ImageFileName = image;
        return unit;
    }

    std::filesystem::path content;
    std::filesystem::path previousRoot;
};
