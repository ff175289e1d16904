#include "core/FileDataHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <string>

#include "StateFixture.h"
#include "core/JsonLimits.h"
#include "platform/Log.h"
#include "records/Utf16Text.h"

namespace fs = std::filesystem;

namespace {
// These are compared literally with the log, so the spelling must stay as the loader and saver
// write it. The file's path follows straight after the final space.
const std::string LOAD_ERROR = "Error occured when trying to load data from file: ";
const std::string SAVE_ERROR = "Error occured when trying to save data to file: ";
const std::string NO_DATA = "No data was found. Init data to defaults.";
} // namespace

TEST(ScramblerTest, ScramblingTwiceGivesTheTextBackWithTheSameLength) {
    const std::string texts[] = {
        "",
        "{\n    \"gold\": 1000\n}",
        "Élodie 中文 \xF0\x9F\x90\x89 dragon",           // two-byte, three-byte and a surrogate pair
        std::string("nul\0inside", 10),
        "\xED\x9F\xBF\xEE\x80\x80",                       // U+D7FF and U+E000, either side of the surrogates
    };
    for (const auto& text : texts) {
        const std::string scrambled = FileDataHandler::EncryptDecrypt(text);
        // Equal unit counts show that no UTF-16 unit is lost or added. Equal byte counts ask for
        // more: an ASCII unit pushed past 0x7F would need two bytes in UTF-8, and half a surrogate
        // pair pushed out of its range would break the pair.
        EXPECT_EQ(Utf8ToUtf16(scrambled).size(), Utf8ToUtf16(text).size());
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(FileDataHandler::EncryptDecrypt(scrambled), text);
        // A text without units has nothing to change and scrambles to itself, so very short texts
        // are left out of the inequality.
        if (text.size() > 3) {
            EXPECT_NE(scrambled, text);
        }
    }
    EXPECT_EQ(FileDataHandler::encryptionCodeWord.size(), 7u);
    // The first unit is XORed with the code word's first letter.
    EXPECT_EQ(FileDataHandler::EncryptDecrypt("\x01")[0], static_cast<char>(FileDataHandler::encryptionCodeWord[0] ^ 1));
}

TEST(ScramblerTest, RefusesTextThatIsNotUtf8) {
    // In order: a byte UTF-8 never uses, a lead byte with nothing after it, an overlong form of
    // the slash, the lone surrogate U+D800, U+110000 just past the last code point, and a
    // continuation byte without a lead.
    for (const std::string bad : {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\x80"}) {
        EXPECT_THROW(FileDataHandler::EncryptDecrypt(bad), std::runtime_error);
    }
}

using SaveFileTest = StateFixture;

TEST_F(SaveFileTest, NoFileGivesANewGameInMemoryAndWritesNothing) {
    // Loading happens inside Start, so the capture has to exist before it.
    ScopedLogCapture log;
    Start();
    EXPECT_EQ(log.Count(NO_DATA), 1);
    EXPECT_EQ(log.Count(LOAD_ERROR), 0);
    EXPECT_FALSE(fs::exists(SaveFile()));
    EXPECT_EQ(LoadUtility::GetGameData(), GameData{});
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), 0);
}

TEST_F(SaveFileTest, StateWrittenByTheGameIsReadBackEqual) {
    for (const bool scramble : {false, true}) {
        SCOPED_TRACE(scramble);
        // The second pass must not find the file of the first, which was written with the other
        // scramble setting.
        fs::remove_all(dir);
        Start(scramble);
        SaveUtility::AddUnitToSave(MakeUnit("U1"));
        SaveUtility::SetTutorialComplete(true);
        SaveUtility::SavePaperDecisions(std::vector<PaperDecision>{RequestData{}});
        // Taken by value before the restart, so the comparison below is with the state from before
        // the reload and not with the reloaded state itself.
        const GameData written = LoadUtility::GetGameData();
        ScopedLogCapture log;
        Restart(scramble);
        // An empty log rules out both a load error and a silent fall back to a new game, which
        // would log its own message.
        EXPECT_EQ(log.Lines().size(), 0u);
        EXPECT_EQ(LoadUtility::GetGameData(), written);
        EXPECT_EQ(FileText().starts_with("{\n"), !scramble);
        Stop();
    }
}

TEST_F(SaveFileTest, AScrambledFileIsUnreadableWithoutTheScramblerAndTheReverse) {
    // The first pass reads scrambled text as plain, the second unscrambles plain text. Either way
    // the result is not a readable save, so the stored gold of 5 gives way to the new game's 1000.
    for (const bool scrambleWhenWritten : {true, false}) {
        fs::remove_all(dir);
        Start(scrambleWhenWritten);
        SaveUtility::SetGold(5);
        ScopedLogCapture log;
        Restart(!scrambleWhenWritten);
        EXPECT_EQ(log.Count(LOAD_ERROR), 1);
        EXPECT_EQ(LoadUtility::GetGold(), 1000);
        EXPECT_EQ(KeptAside().size(), 1u);
        Stop();
    }
}

TEST_F(SaveFileTest, UnreadableFileIsLoggedOnceKeptAsideAndANewGameStarts) {
    const std::string garbage = "this is not a save file {";
    WriteFile(garbage);
    ScopedLogCapture log;
    Start();
    ASSERT_EQ(log.Count(LOAD_ERROR), 1);
    // The same single message, now with the exact path and the line break after it, which shows
    // that nothing is appended to the path.
    EXPECT_EQ(log.Count(LOAD_ERROR + SaveFile().string() + "\n"), 1);
    EXPECT_EQ(log.Count(NO_DATA), 1);
    EXPECT_EQ(LoadUtility::GetDay(), 1);
    EXPECT_EQ(LoadUtility::GetGold(), 1000);

    auto kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadWholeFile(kept[0]), garbage);
    // The next save writes a fresh file and leaves the kept one alone.
    SaveUtility::SetGold(10);
    EXPECT_EQ(FileState().gold, 10);
    EXPECT_EQ(ReadWholeFile(kept[0]), garbage);

    // A second damaged file in the same second gets its own name.
    WriteFile("second damage");
    Restart();
    kept = KeptAside();
    ASSERT_EQ(kept.size(), 2u);
    // A set compares the two contents without relying on the order in which the kept files are
    // listed.
    std::set<std::string> contents{ReadWholeFile(kept[0]), ReadWholeFile(kept[1])};
    EXPECT_EQ(contents, (std::set<std::string>{garbage, "second damage"}));
}

TEST_F(SaveFileTest, APipeOrFolderInPlaceOfTheFileIsKeptAsideWithoutBlocking) {
    // Opening a pipe for reading normally waits for a writer, and this one has none, so a loader
    // that simply opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0644), 0);
    ScopedLogCapture log;
    Start();
    EXPECT_EQ(log.Count(LOAD_ERROR), 1);
    ASSERT_EQ(KeptAside().size(), 1u);
    // The pipe itself was moved, not read and copied. That frees the path, so the next save can
    // create an ordinary file there.
    EXPECT_TRUE(fs::is_fifo(KeptAside()[0]));
    SaveUtility::SetGold(9);
    EXPECT_EQ(FileState().gold, 9);
}

TEST_F(SaveFileTest, AWriteFailureIsLoggedAndPlayGoesOnWithTheStateInMemory) {
    // Starting without a save writes no file, so the path is still free for the folder below, and
    // the load does not meet the obstacle.
    Start();
    // A folder where the file should be: the atomic rename cannot replace it.
    fs::create_directories(SaveFile() / "blocker");
    ScopedLogCapture log;
    SaveUtility::SetGold(77);
    EXPECT_EQ(log.Count(SAVE_ERROR + SaveFile().string() + "\n"), 1);
    EXPECT_EQ(LoadUtility::GetGold(), 77);
    EXPECT_TRUE(DataPersistenceManager::HasUnsavedChanges());
    // The failed attempt is not counted, so the counter stands for files really written.
    EXPECT_EQ(DataPersistenceManager::FileWriteCount(), 0);
    // Once the obstacle is gone the next save writes the whole state.
    fs::remove_all(SaveFile());
    // A different field is changed on purpose of the check: gold 77 can reach the file here just
    // because a save writes the whole state, not the one change.
    SaveUtility::SetDailyBonusRewarded(true);
    EXPECT_EQ(FileState().gold, 77);
    EXPECT_FALSE(DataPersistenceManager::HasUnsavedChanges());
}

TEST_F(SaveFileTest, FailuresInARowAreLoggedOnceAndTheFirstSuccessSaysSo) {
    // The handler is used directly, without starting the game. Its file name has to match the one
    // in SaveFile(), or the folder below would not stand in its way.
    FileDataHandler handler(dir, "data.game", false);
    // A folder where the file should be: the atomic rename cannot replace it.
    fs::create_directories(SaveFile() / "blocker");
    ScopedLogCapture log;
    // Each attempt reports failure to its caller, while the log gets one line for the three of
    // them.
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(handler.Save(GameData{}));
    EXPECT_TRUE(handler.SaveFailing());
    EXPECT_EQ(log.Count(SAVE_ERROR), 1);

    fs::remove_all(SaveFile());
    EXPECT_TRUE(handler.Save(GameData{}));
    EXPECT_FALSE(handler.SaveFailing());
    EXPECT_EQ(log.Count("is written again"), 1);

    // A new failure is a new episode.
    fs::remove(SaveFile());
    fs::create_directories(SaveFile() / "blocker");
    EXPECT_FALSE(handler.Save(GameData{}));
    // The capture still holds the line of the first episode, so two means one new line.
    EXPECT_EQ(log.Count(SAVE_ERROR), 2);
}

TEST_F(SaveFileTest, AStateWhoseBytesCannotBeMadeIsAFailedWriteThatLeavesTheFileAsItWas) {
    FileDataHandler handler(dir, "data.game", false);
    GameData kept;
    kept.gold = 12;
    ASSERT_TRUE(handler.Save(kept));
    ScopedLogCapture log;
    GameData unwritable;
    UnitData unit;
    unit.Name = "\xff";  // not UTF-8: the writer thread cannot make the file's bytes
    unwritable.units = {unit};
    EXPECT_TRUE(handler.SaveInBackground(unwritable)) << "handed over: the bytes are made on the writer thread";
    EXPECT_EQ(handler.LastSaveText(), "") << "no bytes were made";
    EXPECT_TRUE(handler.WaitForWrites()) << "the newest state failed to reach the disk";
    EXPECT_TRUE(handler.SaveFailing());
    EXPECT_EQ(log.Count(SAVE_ERROR + SaveFile().string() + "\n"), 1);
    EXPECT_EQ(GameDataFromJson(ReadWholeFile(SaveFile())).gold, 12);
    kept.gold = 13;
    EXPECT_TRUE(handler.Save(kept));
    EXPECT_EQ(handler.LastSaveText(), ReadWholeFile(SaveFile()));
    EXPECT_FALSE(handler.SaveFailing());
}

TEST_F(SaveFileTest, AnUnreadableSaveWithANameTooLongToExtendIsStillKeptAside) {
    // 240 bytes fit a folder's limit of 255; the kept name, 30 bytes longer, would not.
    const std::string name(240, 'g');
    WriteFileAtomically(dir / name, "damaged {");
    FileDataHandler handler(dir, name, false);
    ScopedLogCapture log;
    std::optional<GameData> loaded;
    // The file system's error for an overlong name must not escape from Load. The result is
    // declared beforehand because the macro puts the statement in a block of its own.
    ASSERT_NO_THROW(loaded = handler.Load());
    EXPECT_FALSE(loaded.has_value());
    ASSERT_EQ(handler.UnreadableKeptAs().size(), 1u);
    const fs::path kept = handler.UnreadableKeptAs().front();
    EXPECT_LE(kept.filename().string().size(), 255u);
    // The marker has to survive the shortening, so the letters to drop must come from the original
    // name.
    EXPECT_NE(kept.filename().string().find(".unreadable-"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(kept), "damaged {");
    EXPECT_FALSE(fs::exists(dir / name));
}

// A save kept as a link. The data folder is the fixture's; `elsewhere` is a folder beside it
// that stands for someone else's files.
class LinkedSaveTest : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        elsewhere = dir.parent_path() / (dir.filename().string() + "-elsewhere");
        fs::remove_all(elsewhere);
        fs::create_directories(elsewhere);
    }
    void TearDown() override {
        StateFixture::TearDown();
        fs::remove_all(elsewhere);
    }

    static std::string SaveText(int gold) {
        GameData data;
        data.gold = gold;
        return GameDataToJson(data);
    }

    // Every entry under `folder` with what it holds, to see that nothing there changed.
    static std::map<std::string, std::string> Contents(const fs::path& folder) {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const auto status = entry.symlink_status();
            std::string& what = contents[entry.path().lexically_relative(folder).string()];
            if (fs::is_symlink(status)) {
                what = "-> " + fs::read_symlink(entry.path()).string();
            } else if (fs::is_regular_file(status)) {
                what = ReadWholeFile(entry.path());
            } else {
                what = "(" + std::to_string(static_cast<int>(status.type())) + ")";
            }
        }
        return contents;
    }

    fs::path elsewhere;
};

// A link to a save in the data folder is read, and written through: the file it points to
// holds the guild, and the link stays.
TEST_F(LinkedSaveTest, ALinkToASaveInTheDataFolderIsReadAndWrittenThrough) {
    fs::create_directories(dir / "slots");
    WriteFileAtomically(dir / "slots" / "guild.game", SaveText(640));
    fs::create_symlink(fs::path("slots") / "guild.game", SaveFile());
    ScopedLogCapture log;
    Start();
    EXPECT_EQ(log.Count(LOAD_ERROR), 0);
    EXPECT_EQ(LoadUtility::GetGold(), 640);
    SaveUtility::SetGold(12);
    EXPECT_TRUE(fs::is_symlink(SaveFile()));
    EXPECT_EQ(GameDataFromJson(ReadWholeFile(dir / "slots" / "guild.game")).gold, 12);
    Restart();
    EXPECT_EQ(LoadUtility::GetGold(), 12);
    EXPECT_TRUE(KeptAside().empty());
}

// A link that does not lead to a readable save in the data folder is never followed to read,
// move or write what it points to (someone's notes, a save in another folder, a pipe, a
// device): the link itself is kept aside in the data folder as an unreadable save, pointing
// where it did, and the new guild's save is a file of its own. Nothing outside the folder
// changes, and nothing waits on a pipe or reads a device without end.
TEST_F(LinkedSaveTest, ALinkThatIsNoReadableSaveInTheFolderIsItselfKeptAsideAndItsTargetStaysAsItWas) {
    WriteFileAtomically(elsewhere / "notes.txt", "Shopping: bread, candles.\n");
    WriteFileAtomically(elsewhere / "guild.game", SaveText(900));
    ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0644), 0);
    // A device of the test's own, where the system lets one be made: never the real ones.
    const bool device = ::mknod((elsewhere / "zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0;
    struct Case {
        const char* what;
        std::function<fs::path()> target;  // made in the data folder when it is to be in there
    };
    const Case cases[] = {
        {"someone's notes in another folder", [&] { return elsewhere / "notes.txt"; }},
        {"a save in another folder", [&] { return elsewhere / "guild.game"; }},
        {"a relative link to another folder", [&] { return fs::path("..") / elsewhere.filename() / "guild.game"; }},
        {"nowhere in another folder", [&] { return elsewhere / "missing.game"; }},
        {"a pipe in another folder", [&] { return elsewhere / "pipe"; }},
        {"a device in another folder", [&] { return device ? elsewhere / "zero" : elsewhere / "pipe"; }},
        {"nowhere in the data folder", [&] { return dir / "missing.game"; }},
        {"a folder", [&] { return elsewhere; }},
        {"notes in the data folder", [&] {
             WriteFileAtomically(dir / "notes.txt", "not a save");
             return dir / "notes.txt";
         }},
        {"a pipe in the data folder", [&] {
             EXPECT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
             return dir / "pipe";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stop();
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path target = c.target();
        fs::create_symlink(target, SaveFile());
        const auto elsewhereBefore = Contents(elsewhere);
        auto dataBefore = Contents(dir);
        dataBefore.erase("data.game");

        ScopedLogCapture log;
        Start();
        EXPECT_EQ(log.Count(LOAD_ERROR), 1);
        EXPECT_EQ(LoadUtility::GetGameData(), GameData{});
        const auto kept = DataPersistenceManager::UnreadableSavesKeptAs();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].parent_path(), dir);
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(kept[0])));
        EXPECT_EQ(fs::read_symlink(kept[0]), target);

        SaveUtility::SetGold(12);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveFile())));
        EXPECT_EQ(Contents(elsewhere), elsewhereBefore);
        auto dataAfter = Contents(dir);
        dataAfter.erase("data.game");
        dataAfter.erase(kept[0].filename().string());
        EXPECT_EQ(dataAfter, dataBefore);
        Restart();
        EXPECT_EQ(LoadUtility::GetGold(), 12);
    }
}

// A link that leads out of the folder once the save is under way (put there during play) is
// not written through: the save fails, and the file it points to stays as it was.
TEST_F(LinkedSaveTest, ASaveIsNeverWrittenThroughALinkOutOfTheFolder) {
    Start();
    SaveUtility::SetGold(30);
    WriteFileAtomically(elsewhere / "notes.txt", "someone's notes");
    fs::remove(SaveFile());
    fs::create_symlink(elsewhere / "notes.txt", SaveFile());
    ScopedLogCapture log;
    SaveUtility::SetGold(31);
    EXPECT_EQ(log.Count(SAVE_ERROR), 1);
    EXPECT_TRUE(DataPersistenceManager::SaveFailing());
    EXPECT_EQ(ReadWholeFile(elsewhere / "notes.txt"), "someone's notes");
    EXPECT_EQ(Contents(elsewhere).size(), 1u);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(SaveFile())));
}

TEST_F(SaveFileTest, StartUpRemovesWhatASaveCutShortLeftBehind) {
    Start();
    SaveUtility::SetGold(40);
    Stop();
    // A kill between the temporary file's creation and its rename leaves it behind.
    std::ofstream(dir / ".data.game.tmp-999-1") << "{ \"gold\": ";
    ScopedLogCapture log;
    Start();
    // The half-written text is deleted and not taken for a save: gold is still 40, from the last
    // complete file.
    EXPECT_FALSE(fs::exists(dir / ".data.game.tmp-999-1"));
    EXPECT_EQ(log.Count("left by a save that was cut short"), 1);
    EXPECT_EQ(LoadUtility::GetGold(), 40);
}

// Damaged and hostile files: each is kept aside and the game starts afresh, without a crash.
struct HostileSave {
    // Becomes the last part of the test's name, so it may hold just letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    std::string text;
};

// The fixture already derives from the test base class, so the parameter comes through the bare
// interface; TestWithParam would bring in that base a second time.
class HostileSaveTest : public StateFixture, public ::testing::WithParamInterface<HostileSave> {};

TEST_P(HostileSaveTest, IsTreatedAsUnreadable) {
    WriteFile(GetParam().text);
    ScopedLogCapture log;
    Start();
    EXPECT_EQ(log.Count(LOAD_ERROR), 1);
    EXPECT_EQ(LoadUtility::GetGameData(), GameData{});
    const auto kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    // Equal sizes show that the file was moved whole, without being cut or rewritten.
    EXPECT_EQ(fs::file_size(kept[0]), GetParam().text.size());
    // The fresh state is fully usable.
    SaveUtility::AddUnitToSave(MakeUnit("A"));
    EXPECT_EQ(LoadUtility::GetUnitsData().size(), 1u);
}

namespace {
// Builds a file with a single key. Missing keys take their new-game values, so a refusal comes
// from this one. The value goes in raw and must already be JSON: gold with "\"1000\"" gives
// {"gold": "1000"}, a text where a number belongs.
std::string WithKey(const std::string& key, const std::string& jsonValue) {
    return "{\"" + key + "\": " + jsonValue + "}";
}

// Records are stored as JSON text inside a JSON string, so the nested text needs quotes and
// escapes of its own: [{"a":1}] becomes "[{\"a\":1}]".
std::string Quoted(const std::string& nested) { return nlohmann::json(nested).dump(); }

// A roster of one with three open places, each filled with raw JSON. The defaults are in range, so
// a case changes just what it is about.
std::string UnitText(const std::string& traits, const std::string& motivation = "5", const std::string& cls = "2") {
    return R"([{"Id":"A","Name":"B","Class":)" + cls + R"(,"Traits":)" + traits +
           R"(,"ImageFileName":"male1.png","Level":1,"Experience":0,"Affinities":[{"Type":1,"Value":3}],)"
           R"("Potential":1,"Motivation":)" + motivation + R"(,"Fatigued":false,"HireCost":5}])";
}

std::vector<HostileSave> HostileSaves() {
    const std::string valid = GameDataToJson(GameData{});
    return {
        {"Huge", std::string(MAX_SAVE_FILE_BYTES + 10, ' ') + "{}"},
        {"DeeplyNestedFile", WithKey("future", std::string(100000, '[') + std::string(100000, ']'))},
        {"DeeplyNestedRecordText", WithKey("units", Quoted(std::string(100000, '[') + std::string(100000, ']')))},
        {"DeeplyNestedDeck", WithKey("paperDecisionData", Quoted(std::string(5000, '{')))},
        {"TextWhereNumberBelongs", WithKey("gold", "\"1000\"")},
        {"NumberWhereTextBelongs", WithKey("units", "5")},
        {"ClassOutsideEnumeration", WithKey("units", Quoted(UnitText("[]", "5", "4")))},
        {"TruncatedFile", valid.substr(0, valid.size() / 2)},
        {"TruncatedRecordText", WithKey("units", Quoted(UnitText("[1]").substr(0, 40)))},
        {"GarbageRecordText", WithKey("questsInProgress", Quoted("[{\"JobName\":}]"))},
        {"WrongRecordShape", WithKey("dayEndData", Quoted("[1,2,3]"))},
        {"GarbageDeck", WithKey("paperDecisionData", Quoted(R"({"$type":"x","$values":[{"$type":"Dragon"}]})"))},
        {"InvalidUtf8", "{\"units\": \"\xFF\xFE\"}"},
        {"NotAnObject", "[1,2,3]"},
        {"Empty", ""},
    };
}
} // namespace

// The lambda replaces the running number in the test's name, giving for example
// Saves/HostileSaveTest.IsTreatedAsUnreadable/Huge, which can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Saves, HostileSaveTest, ::testing::ValuesIn(HostileSaves()),
                         [](const auto& info) { return std::string(info.param.name); });

// A perk or an achievement the game does not know, in the records kept across runs, costs the
// player nothing else: the entry is dropped with a warning and the rest of the save is loaded.
TEST_F(SaveFileTest, UnknownPerkOrAchievementIsDroppedAndTheSaveKept) {
    const std::pair<std::string, std::string> saves[] = {
        {"achievementData", R"([{"Achievement":29,"Progress":0,"IsComplete":false}])"},
        {"ngpBoughtItems", "[99]"},
    };
    for (const auto& [key, text] : saves) {
        SCOPED_TRACE(key);
        Stop();
        fs::remove_all(SaveFile());
        WriteFile("{\"gold\": 77, \"" + key + "\": " + Quoted(text) + "}");
        ScopedLogCapture log;
        Start();
        EXPECT_EQ(log.Count(LOAD_ERROR), 0);
        EXPECT_EQ(log.Count("was mended") + log.Count("bought perks held 99"), 1);
        EXPECT_TRUE(KeptAside().empty());
        EXPECT_EQ(LoadUtility::GetGold(), 77);
        EXPECT_EQ(LoadUtility::GetAchievementsData().size(), static_cast<std::size_t>(AchievementCount));
        EXPECT_EQ(LoadUtility::GetNGPBoughtItems().value_or(std::vector<NGPStoreItem>{}), std::vector<NGPStoreItem>{});
    }
}
