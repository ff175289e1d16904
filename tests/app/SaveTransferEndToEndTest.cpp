// A run carried between games as a player carries it: exported from the settings, given to
// another game by dropping the file on its window, asked about, and opened.
#include <filesystem>
#include <string>

#include "TestGame.h"
#include "core/SaveTransfer.h"

namespace fs = std::filesystem;

namespace {

// The imported run. Day 9 and 4321 gold differ from the 1000 gold a started game shows in its
// header, so either number on screen or on disk tells which run is open. The roster stays empty,
// which is why the import question below reads "0 adventurers".
GameData FarAlongRun() {
    GameData state;
    state.tutorialComplete = true;
    state.day = 9;
    state.gold = 4321;
    return state;
}

class SaveTransferEndToEnd : public TestGame {
protected:
    void StartPlaying() {
        Start();
        Run(3.0);  // the opening curtain lifts
    }
    // Waits for the export button to appear, giving up after 5 seconds, so the tap that follows
    // finds the popup open.
    void OpenSettings() {
        Tap("MainScreen.settingsButton");
        driver->Until("SettingsPopup.exportButton", 5.0);
    }
    // Puts the file straight into the game's data folder. The stream is a temporary that closes at
    // the end of its statement, so all bytes are written before the path is handed out; binary
    // mode keeps them exactly as given.
    fs::path WriteFile(const std::string& name, const std::string& bytes) const {
        const fs::path file = dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // What lies in the data folder, name by name, with the bytes of each regular file.
    std::map<std::string, std::string> Folder() const {
        // Lets pending saves reach the disk first; otherwise a late write could make two snapshots
        // differ with no import to blame.
        DataPersistenceManager::WaitUntilWritten();
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(dir)) {
            // Files such as far.json and given.json are dropped here by the tests and would show
            // up as a change. preferences.json belongs to the game and an import writes to it, so
            // it stays in the comparison.
            if (entry.path().extension() == ".json" && entry.path().filename() != "preferences.json") continue;  // the test's own
            // The listing does not go into subfolders: a folder counts by its name alone, and a
            // change inside it goes unseen.
            files[entry.path().filename().string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<folder>";
        }
        return files;
    }
};

} // namespace

// Reads the exported file back through the importer's own reader and compares the whole state with
// the save on disk, not just a few fields, so a value lost on the way out shows up here.
TEST_F(SaveTransferEndToEnd, ExportWritesTheRunAndSettingsIntoTheExportsFolderAndSaysWhere) {
    StartPlaying();
    Swipe(true);  // a decision, so the run is not a brand-new one
    Run(2.0);
    OpenSettings();
    Tap("SettingsPopup.exportButton");

    EXPECT_EQ(Text("SaveTransferPopup.titleText"), "Save Exported");
    const fs::path shown = Text("SaveTransferPopup.fileText");
    EXPECT_EQ(shown.parent_path(), fs::absolute(dir / "exports"));
    // An assertion, since the lines after it read this file.
    ASSERT_TRUE(fs::is_regular_file(shown)) << shown;
    const ImportedSave exported = SaveTransfer::ReadExportFile(shown);
    EXPECT_EQ(exported.state, SavedState());
    EXPECT_EQ(exported.preferences["PREF_WarningFire"], 1);
    EXPECT_EQ(exported.version, "0.1.0");

    Tap("SaveTransferPopup.okButton");
    EXPECT_EQ(Text("SaveTransferPopup.titleText"), "<not shown>");
    EXPECT_NE(Text("SettingsPopup.exportButtonText"), "<not shown>");  // back to the settings
}

// The button opens no file chooser here: the popup shows the command line that imports a file, and
// the back key closes it as the OK button would.
TEST_F(SaveTransferEndToEnd, ImportButtonOnTheDesktopTellsHowToGiveTheGameAFile) {
    StartPlaying();
    OpenSettings();
    Tap("SettingsPopup.importButton");
    EXPECT_EQ(Text("SaveTransferPopup.titleText"), "Import Save");
    EXPECT_EQ(Text("SaveTransferPopup.fileText"), "guildhall --import-save FILE");
    driver->Back();
    EXPECT_EQ(Text("SaveTransferPopup.titleText"), "<not shown>");
}

// Follows one import through its order: the question, nothing written yet, the confirmation, then
// the new run on screen, the old save kept under another name and the preferences taken over.
TEST_F(SaveTransferEndToEnd, AConfirmedImportOpensTheImportedRunAtOnceAndKeepsTheReplacedOne) {
    StartPlaying();
    Swipe(true);
    Run(2.0);
    // The save's text before the drop serves twice: to show that asking writes nothing, and later
    // that the kept file holds the old run byte for byte.
    const std::string before = SaveText();
    const fs::path file = WriteFile("far.json", SaveTransfer::MakeExport(FarAlongRun(), {{"PREF_SeMuted", 1}}, "0.1.0"));

    driver->Drop(file);
    EXPECT_EQ(Text("SaveTransferPopup.importWarningTitle"), "Import this save?");
    EXPECT_NE(Text("SaveTransferPopup.importWarningText").find("Day 9, 4321 gold, 0 adventurers"), std::string::npos);
    EXPECT_EQ(SaveText(), before);  // nothing is written before the player says so

    Tap("SaveTransferPopup.importConfirmButton");
    // A single frame is all the header gets to show the imported gold.
    Frames(1);
    EXPECT_EQ(Text("Header.goldText"), "4321");
    EXPECT_EQ(Text("SaveTransferPopup.titleText"), "Save Imported");
    // Only the start of the kept file's name is fixed, so the name shown in the popup is what
    // leads to the file.
    const std::string kept = Text("SaveTransferPopup.fileText");
    EXPECT_TRUE(kept.starts_with("data.game.replaced-")) << kept;
    EXPECT_EQ(ReadFile(dir / kept), before);
    EXPECT_EQ(SavedState().day, 9);
    EXPECT_EQ(SavedState().gold, 4321);
    EXPECT_EQ(PreferencesFile()["PREF_SeMuted"], 1);

    // The imported run is the game's run from now on: played, quit and launched again.
    Tap("SaveTransferPopup.okButton");
    Run(3.0);
    // After a new launch the header can only come from what is on disk, so this would catch the
    // old run being written back over the imported one on quitting.
    Relaunch();
    Run(3.0);
    EXPECT_EQ(SavedState().day, 9);
    EXPECT_EQ(Text("Header.goldText"), "4321");
}

TEST_F(SaveTransferEndToEnd, ACancelledImportChangesNothing) {
    StartPlaying();
    const auto before = Folder();
    driver->Drop(WriteFile("far.json", SaveTransfer::MakeExport(FarAlongRun(), {}, "0.1.0")));
    Tap("SaveTransferPopup.importCancelButton");
    // A second of play gives a mistaken write time to happen before the folder is compared.
    Run(1.0);
    EXPECT_EQ(Text("SaveTransferPopup.importWarningTitle"), "<not shown>");
    EXPECT_EQ(Text("Header.goldText"), "1000");
    EXPECT_EQ(Folder(), before);

    // The back key is a cancel too.
    driver->Drop(WriteFile("far.json", SaveTransfer::MakeExport(FarAlongRun(), {}, "0.1.0")));
    driver->Back();
    Run(1.0);
    EXPECT_EQ(Text("SaveTransferPopup.importWarningTitle"), "<not shown>");
    EXPECT_EQ(Folder(), before);
}

TEST_F(SaveTransferEndToEnd, AFileThatIsNotAWholeExportIsRefusedWithAMessageAndChangesNothing) {
    const std::string good = SaveTransfer::MakeExport(FarAlongRun(), {}, "0.1.0");
    std::string damaged = good;
    // The export carries the save as JSON text inside a JSON string, so its quotes are escaped.
    // The 14 characters \"gold\": 4321 become \"gold\": \"a\": the outer file still parses, and
    // only the save within has text where a number belongs. Should the export's spacing change,
    // find gives npos and replace throws, so the case cannot pass on an undamaged file.
    damaged.replace(damaged.find("\\\"gold\\\": 4321"), 14, "\\\"gold\\\": \\\"a\\\"");
    const struct {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"truncated", good.substr(0, good.size() * 2 / 3), SaveTransfer::NOT_WHOLE},
        {"foreign JSON", R"({"title": "shopping", "items": ["bread"]})", SaveTransfer::NOT_A_SAVE},
        {"damaged save", damaged, SaveTransfer::SAVE_DAMAGED},
    };
    StartPlaying();
    const auto before = Folder();
    // All cases run in one game, so each popup is closed before the next drop, and every refusal
    // must leave the same folder as the first.
    for (const auto& c : cases) {
        driver->Drop(WriteFile("given.json", c.bytes));
        EXPECT_EQ(Text("SaveTransferPopup.titleText"), "Save Not Imported") << c.what;
        EXPECT_EQ(Text("SaveTransferPopup.messageText"), c.message) << c.what;
        EXPECT_EQ(Text("SaveTransferPopup.fileText"), "given.json") << c.what;
        EXPECT_EQ(Text("SaveTransferPopup.importWarningTitle"), "<not shown>") << c.what;
        Tap("SaveTransferPopup.okButton");
        EXPECT_EQ(Folder(), before) << c.what;
    }
    // A device that gives zero bytes without end: it has to be refused, not read to its end.
    driver->Drop("/dev/zero");
    EXPECT_EQ(Text("SaveTransferPopup.messageText"), SaveTransfer::UNREADABLE);
    EXPECT_EQ(Text("Header.goldText"), "1000");
}

TEST_F(SaveTransferEndToEnd, AFileDroppedWhileTheAssistantSpeaksIsAskedAboutOverHer) {
    playsTutorial = true;
    Start();
    Run(2.0);
    Swipe(true);  // the first practice card; the assistant speaks after it
    // Holds the drop back until the assistant's line is up, so the question has to open over her
    // cutscene and take the tap.
    driver->Until("Cutscene.continueButton", 30.0);
    driver->Drop(WriteFile("far.json", SaveTransfer::MakeExport(FarAlongRun(), {}, "0.1.0")));
    Tap("SaveTransferPopup.importConfirmButton");
    Frames(1);
    EXPECT_EQ(Text("SaveTransferPopup.titleText"), "Save Imported");
    EXPECT_EQ(SavedState().day, 9);
    // The imported guild is past the tutorial: its day begins, not the assistant's lines.
    Run(4.0);
    Tap("SaveTransferPopup.okButton");
    EXPECT_EQ(Text("Header.goldText"), "4321");
}
