/*
 * Gives tests a real save file to work on, and builders for the records that go into it. SetUp
 * prepares only an empty folder, so a test or derived fixture must call Start before it touches
 * the state. From then on the state can be seen by two routes, the static calls of LoadUtility and
 * the text on disk through FileText. Restart drops the objects and loads the same folder again, as
 * a new launch would.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/DataPersistenceManager.h"
#include "core/GameData.h"
#include "core/GameDataText.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/AtomicFile.h"

// The state layer on a temporary data folder: the save-file manager, the state reader and the
// state writer, set up as the game's start-up does. Each test gets its own folder.
class StateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests carry slashes in their names, such as
        // Nights/OvernightMotivationTest. Left in, they would make nested folders, and TearDown
        // would remove only the innermost one.
        for (auto& c : name) {
            if (c == '/') c = '_';
        }
        dir = std::filesystem::temp_directory_path() / ("guildhall-state-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    void TearDown() override {
        // The state layer is shut down while its folder still exists, because tearing it down can
        // write the state it holds.
        Stop();
        std::filesystem::remove_all(dir);
    }

    // Starts the state layer on the folder, loading whatever save file is there.
    void Start(bool scramble = false) {
        persistence = std::make_unique<DataPersistenceManager>(dir, scramble);
        load = std::make_unique<LoadUtility>();
        save = std::make_unique<SaveUtility>();
        DataPersistenceManager::SetupDataPersistenceManager();
    }

    // Resetting an empty pointer does nothing, so this may run twice or without a Start.
    void Stop() {
        save.reset();
        load.reset();
        persistence.reset();
    }

    void Restart(bool scramble = false) {
        Stop();
        Start(scramble);
    }

    std::filesystem::path SaveFile() const { return dir / "data.game"; }
    // Waits for pending writes first, so that the text read is not one about to be replaced.
    std::string FileText() const {
        DataPersistenceManager::WaitUntilWritten();
        return ReadWholeFile(SaveFile());
    }
    GameData FileState() const { return GameDataFromJson(FileText()); }
    // The file's values as it holds them.
    GameDataText FileTexts() const { return GameDataTextFromJson(FileText()); }
    void WriteFile(const std::string& text) const { WriteFileAtomically(SaveFile(), text); }

    // The files kept aside as unreadable saves.
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().filename().string().starts_with("data.game.unreadable-")) kept.push_back(entry.path());
        }
        return kept;
    }

    static UnitData MakeUnit(const std::string& id, int motivation = 5, std::vector<Trait> traits = {},
                             bool fatigued = false) {
        UnitData unit;
        unit.Id = id;
        unit.Name = "Name " + id;
        unit.Class = UnitClass::Mage;
        unit.Traits = std::move(traits);
        unit.ImageFileName = "male1.png";
        unit.Level = 1;
        unit.Affinities = {{AffinityType::Earth, 3}, {AffinityType::Water, 2}};
        unit.Potential = 2;
        unit.Motivation = motivation;
        unit.Fatigued = fatigued;
        unit.HireCost = 100;
        return unit;
    }

    // The identifiers of the adventurers, in order.
    static std::vector<std::string> Ids(const std::vector<UnitData>& units) {
        std::vector<std::string> ids;
        for (const auto& unit : units) ids.push_back(unit.Id);
        return ids;
    }

    static QuestData MakeQuest(std::vector<std::string> party) {
        QuestData quest;
        // The quotation marks have to be escaped in JSON, so saving this quest exercises that too.
        quest.JobName = "Escort \"the\" merchant";
        quest.RewardGold = 250;
        quest.PartyLimit = 4;
        quest.Time = 3;
        // Gives the four separate fields an index. A party of two fills Unit1Id and Unit2Id and
        // leaves the others empty; identifiers past the fourth are dropped.
        std::optional<std::string>* slots[] = {&quest.Unit1Id, &quest.Unit2Id, &quest.Unit3Id, &quest.Unit4Id};
        for (size_t i = 0; i < party.size() && i < 4; ++i) *slots[i] = party[i];
        return quest;
    }

    static int Progress(Achievement achievement) {
        for (const auto& entry : LoadUtility::GetAchievementsData()) {
            if (entry.Achievement == achievement) return entry.Progress;
        }
        // Stands for an achievement with no entry.
        return -1;
    }

    std::filesystem::path dir;
    std::unique_ptr<DataPersistenceManager> persistence;
    std::unique_ptr<LoadUtility> load;
    std::unique_ptr<SaveUtility> save;
};
