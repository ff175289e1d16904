// Export files: what a file must be to be imported, and how an import replaces the folder's run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/FileDataHandler.h"
#include "core/SaveTransfer.h"
#include "platform/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// SampleSaveWith's callers search the written save for these very numbers, such as "gold": 3450.
// Change one here and the search texts must change with it.
GameData SampleRun() {
    GameData state;
    state.tutorialComplete = true;
    state.day = 12;
    state.gold = 3450;
    return state;
}

// Holds two window settings on purpose, so that the tests can show they stay out of an export.
nlohmann::json SampleSettings() {
    return {{"PREF_FirstPlay", -1}, {"PREF_BgmPref", 0.25}, {"PREF_SeMuted", 1}, {"PREF_WindowX", 40}, {"PREF_WindowY", 50}};
}

std::string SampleExport() { return SaveTransfer::MakeExport(SampleRun(), SampleSettings(), "9.9.9"); }

// The sample export with one of its members replaced (null: removed).
std::string ExportWith(const std::string& key, const nlohmann::json& value) {
    // The ordered kind of document keeps the members in the order the export wrote them, so the
    // result differs from a real export in the one member alone.
    auto document = nlohmann::ordered_json::parse(SampleExport());
    // Null stands for removal, so this helper cannot make an export whose member is present but
    // null.
    if (value.is_null()) {
        document.erase(key);
    } else {
        document[key] = value;
    }
    return document.dump(2);
}

// Swaps the first match of a piece of the written save, spaces included. If the piece is not
// found, the expectation names it and replace then throws std::out_of_range, so a case cannot
// quietly run on an unchanged save.
std::string SampleSaveWith(const std::string& from, const std::string& to) {
    std::string save = GameDataToJson(SampleRun());
    const auto at = save.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return save.replace(at, from.size(), to);
}

class SaveTransferFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("guildhall-transfer-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids come round again, so a folder left by an interrupted run may already have
        // this name.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path Data() const { return dir / "data"; }
    // Binary mode keeps the bytes as given. The stream is a temporary, closed at the end of the
    // statement, so the file is complete when this returns.
    static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    fs::path dir;
};

} // namespace

TEST(SaveTransferTest, AnExportReadsBackAsTheRunAndTheSettingsWithoutTheWindowPlace) {
    const ImportedSave imported = SaveTransfer::ReadExport(SampleExport());
    EXPECT_EQ(imported.state, SampleRun());
    EXPECT_EQ(imported.version, "9.9.9");
    EXPECT_TRUE(imported.repairs.empty());
    // Five settings go in and three come back. The outer parentheses keep the macro from splitting
    // the braced list at its commas.
    EXPECT_EQ(imported.preferences, (nlohmann::json{{"PREF_FirstPlay", -1}, {"PREF_BgmPref", 0.25}, {"PREF_SeMuted", 1}}));
    // The export itself leaves this computer's window place out.
    EXPECT_EQ(SampleExport().find("PREF_Window"), std::string::npos);
}

TEST(SaveTransferTest, AFileThatIsNotAWholeExportIsRefusedWithWhatIsWrong) {
    const std::string whole = SampleExport();
    // Text that does not parse and an export that lacks a part give NOT_WHOLE. Sound JSON without
    // the right format mark gives NOT_A_SAVE, and format version 2 gives TOO_NEW. When the export
    // is in order but the save text inside it cannot be read, the answer is SAVE_DAMAGED. The
    // deeply nested list is well-formed JSON, yet it counts as NOT_WHOLE, unlike the short list.
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", SaveTransfer::NOT_WHOLE},
        {"cut short", whole.substr(0, whole.size() / 2), SaveTransfer::NOT_WHOLE},
        {"cut before its last brace", whole.substr(0, whole.rfind('}')), SaveTransfer::NOT_WHOLE},
        {"not JSON", "Guildhall save, honest", SaveTransfer::NOT_WHOLE},
        {"another program's JSON", R"({"name": "my notes", "items": [1, 2, 3]})", SaveTransfer::NOT_A_SAVE},
        {"a JSON list", "[1, 2]", SaveTransfer::NOT_A_SAVE},
        {"another format", ExportWith("format", "guildhall-replay"), SaveTransfer::NOT_A_SAVE},
        {"a bare save file", GameDataToJson(SampleRun()), SaveTransfer::NOT_A_SAVE},
        {"a newer format", ExportWith("formatVersion", 2), SaveTransfer::TOO_NEW},
        {"no format version", ExportWith("formatVersion", nullptr), SaveTransfer::NOT_WHOLE},
        {"no save", ExportWith("save", nullptr), SaveTransfer::NOT_WHOLE},
        {"no settings", ExportWith("preferences", nullptr), SaveTransfer::NOT_WHOLE},
        {"settings that are a list", ExportWith("preferences", nlohmann::json::array()), SaveTransfer::NOT_WHOLE},
        {"no version", ExportWith("version", nullptr), SaveTransfer::NOT_WHOLE},
        {"a save that is not JSON", ExportWith("save", "day 12, 3450 gold"), SaveTransfer::SAVE_DAMAGED},
        {"a save that is a list", ExportWith("save", "[12, 3450]"), SaveTransfer::SAVE_DAMAGED},
        {"a save with a fractional capacity", ExportWith("save", SampleSaveWith("\"unitCapacity\": 3", "\"unitCapacity\": 3.5")),
         SaveTransfer::SAVE_DAMAGED},
        {"a save of the wrong kind", ExportWith("save", SampleSaveWith("\"day\": 12", "\"day\": \"twelve\"")),
         SaveTransfer::SAVE_DAMAGED},
        {"a save with a broken roster", ExportWith("save", SampleSaveWith("\"units\": \"[]\"", "\"units\": \"[{\\\"Id\\\"\"")),
         SaveTransfer::SAVE_DAMAGED},
        {"nested past any save", std::string(100000, '[') + std::string(100000, ']'), SaveTransfer::NOT_WHOLE},
    };
    for (const auto& c : cases) {
        try {
            SaveTransfer::ReadExport(c.bytes);
            // Reached only if ReadExport returned. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << c.what << " was imported";
        } catch (const ImportRefused& refused) {
            // Compares the characters, not the pointers. The detail is printed only to explain a
            // failure.
            EXPECT_STREQ(refused.what(), c.message) << c.what << " (" << refused.detail << ")";
        }
    }
}

TEST(SaveTransferTest, ASaveWithValuesOutOfRangeIsRepairedAsALoadedSaveIs) {
    const auto text = ExportWith("save", SampleSaveWith("\"gold\": 3450", "\"gold\": -20"));
    std::vector<std::string> loaded;
    // The same damaged save, with gold at -20, read the way a saved file is. Its state and list of
    // repairs are the measure for the import.
    const GameData asLoaded = FileDataHandler::ReadSaveText(SampleSaveWith("\"gold\": 3450", "\"gold\": -20"), false, &loaded);
    const ImportedSave imported = SaveTransfer::ReadExport(text);
    EXPECT_EQ(imported.state, asLoaded);
    EXPECT_EQ(imported.repairs, loaded);
    // Without this, two empty lists would be equal and the test would pass with nothing repaired.
    EXPECT_FALSE(imported.repairs.empty());
}

TEST_F(SaveTransferFolder, OnlyARegularFileOfBoundedSizeIsRead) {
    // Opening a pipe for reading normally waits until someone writes to it. Nobody does here, so
    // an import that simply opened it would hang the test.
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir / "huge.json";
    Write(huge, "{");
    // One byte over the limit, the smallest size that must be refused.
    fs::resize_file(huge, MAX_EXPORT_FILE_BYTES + 1);  // sparse: costs no disk
    const fs::path good = dir / "good.json";
    Write(good, SampleExport());
    const fs::path link = dir / "link.json";
    fs::create_symlink(good, link);
    // The first of these never runs out of bytes, so a read up to the end would not finish. The
    // directory and the missing file must raise the same ImportRefused as the others.
    for (const fs::path& file : {fs::path("/dev/zero"), fifo, huge, dir, dir / "missing.json"}) {
        EXPECT_THROW(SaveTransfer::ReadExportFile(file), ImportRefused) << file;
    }
    // A link to a regular file is read: the player's own files are the player's to link.
    EXPECT_EQ(SaveTransfer::ReadExportFile(link).state, SampleRun());
}

TEST_F(SaveTransferFolder, AnImportKeepsTheReplacedRunAndSettingsBesideTheNewOnesAndTheWindowPlace) {
    const std::string oldSave = GameDataToJson(GameData());
    Write(Data() / "data.game", oldSave);
    // These values differ from the export's 0.25 and 40, so the checks below can tell which side
    // each setting came from.
    Write(Data() / "preferences.json", R"({"PREF_BgmPref": 0.9, "PREF_WindowX": 7, "PREF_WindowWidth": 600})");

    const auto replaced = SaveTransfer::ReplaceRun(Data(), SaveTransfer::ReadExport(SampleExport()), false);

    // Both are dereferenced below, so the test has to stop here if either is missing.
    ASSERT_TRUE(replaced.save && replaced.preferences);
    EXPECT_EQ(replaced.save->parent_path(), Data());
    EXPECT_TRUE(replaced.save->filename().string().starts_with("data.game.replaced-")) << *replaced.save;
    EXPECT_EQ(ReadWholeFile(*replaced.save), oldSave);
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(*replaced.preferences))["PREF_BgmPref"], 0.9);
    EXPECT_EQ(FileDataHandler::ReadSaveText(ReadWholeFile(Data() / "data.game"), false), SampleRun());
    // The export's settings win, so 0.9 gives way to 0.25, but the window members stay the
    // folder's own: 7 and 600, not the 40 and 50 of the sample settings.
    EXPECT_EQ(nlohmann::json::parse(ReadWholeFile(Data() / "preferences.json")),
              (nlohmann::json{{"PREF_FirstPlay", -1}, {"PREF_BgmPref", 0.25}, {"PREF_SeMuted", 1}, {"PREF_WindowX", 7},
                              {"PREF_WindowWidth", 600}}));

    // A second import keeps the first import's run too, never over the earlier kept file.
    const auto again = SaveTransfer::ReplaceRun(Data(), SaveTransfer::ReadExport(SampleExport()), true);
    ASSERT_TRUE(again.save);
    EXPECT_NE(*again.save, *replaced.save);
    EXPECT_EQ(ReadWholeFile(*replaced.save), oldSave);
    EXPECT_EQ(FileDataHandler::ReadSaveText(ReadWholeFile(Data() / "data.game"), true), SampleRun());
}

TEST_F(SaveTransferFolder, AnImportIntoAnEmptyFolderKeepsNothingAside) {
    const auto replaced = SaveTransfer::ReplaceRun(Data(), SaveTransfer::ReadExport(SampleExport()), false);
    // With no earlier files there is nothing to keep, and the two results are empty. The new save
    // and settings are written all the same.
    EXPECT_FALSE(replaced.save);
    EXPECT_FALSE(replaced.preferences);
    EXPECT_EQ(FileDataHandler::ReadSaveText(ReadWholeFile(Data() / "data.game"), false), SampleRun());
    EXPECT_TRUE(fs::exists(Data() / "preferences.json"));
}

TEST_F(SaveTransferFolder, ExportsGoIntoTheDataFoldersOwnExportsFolderOnly) {
    const fs::path first = SaveTransfer::WriteExport(Data(), "one");
    const fs::path second = SaveTransfer::WriteExport(Data(), "two");
    // SetUp makes only the data folder, so the exports folder comes from WriteExport itself, which
    // returns an absolute path.
    EXPECT_EQ(first.parent_path(), fs::absolute(Data() / "exports"));
    EXPECT_NE(first, second);  // two exports in one second both stay
    EXPECT_EQ(ReadWholeFile(first), "one");
    EXPECT_EQ(ReadWholeFile(second), "two");

    // A link in the folder's place would lead the export elsewhere: refused, nothing written.
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    // A second data folder is needed because the first already has a real exports folder, where
    // the link could not be put.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    fs::create_directory_symlink(elsewhere, other / "exports");
    EXPECT_THROW(SaveTransfer::WriteExport(other, "three"), std::runtime_error);
    // The exception alone would not show this: the export could have been written through the link
    // before it was raised.
    EXPECT_TRUE(fs::is_empty(elsewhere));
}
