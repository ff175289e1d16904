/*
 * Exercises a store of int and float settings kept in one file in a given folder. Most tests
 * change a store and then open a second one on the same folder, which has only the file to go by
 * and so shows what really reached the disk. Sets and deletes are written at once unless a Batch
 * is open, and a write that fails leaves the value in memory for a later set or Save. A file that
 * cannot be used is renamed with ".damaged" at the end, logged, and replaced at the next write.
 */
#include "platform/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>

#include "platform/AtomicFile.h"
#include "platform/GameError.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
// Gives each test a folder of its own, named after the process and the test, so that test runs
// going on at the same time do not meet in the same files.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("guildhall-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of this name behind, and its
        // files would be read as settings.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path File() const { return dir / Preferences::FILE_NAME; }
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    fs::path dir;
};
}  // namespace

TEST_F(PreferencesTest, MissingKeysReadAsTheirDefaults) {
    Preferences prefs(dir);
    EXPECT_EQ(prefs.GetInt("PREF_FirstPlay"), 0);
    EXPECT_EQ(prefs.GetInt("PREF_WarningFire", 1), 1);
    EXPECT_EQ(prefs.GetFloat("PREF_BgmPref"), 0.0f);
    EXPECT_EQ(prefs.GetFloat("PREF_BgmPref", 0.75f), 0.75f);
    EXPECT_FALSE(prefs.HasKey("PREF_FirstPlay"));
    EXPECT_FALSE(fs::exists(File()));  // reading writes nothing
}

TEST_F(PreferencesTest, EverySetReachesTheFileAndAFreshStoreReadsItBack) {
    {
        Preferences prefs(dir);
        prefs.SetInt("PREF_FirstPlay", -1);
        prefs.SetFloat("PREF_BgmPref", 0.1f);
        prefs.SetFloat("PREF_SePref", 1.0f);
        prefs.SetInt("PREF_SeMuted", 1);
        prefs.SetInt("PREF_SeMuted", 0);
    }  // no Save: each set was written at once
    Preferences again(dir);
    EXPECT_EQ(again.GetInt("PREF_FirstPlay"), -1);
    EXPECT_EQ(again.GetFloat("PREF_BgmPref"), 0.1f);  // exactly the float that was set
    EXPECT_EQ(again.GetFloat("PREF_SePref"), 1.0f);  // a whole float stays a float
    // The default of 7 differs from the stored 0, so a key that had been lost would show.
    EXPECT_EQ(again.GetInt("PREF_SeMuted", 7), 0);
    EXPECT_TRUE(again.HasKey("PREF_SeMuted"));
}

TEST_F(PreferencesTest, AKeyReadAsTheOtherKindGivesTheDefault) {
    Preferences prefs(dir);
    prefs.SetInt("PREF_BgmMuted", 1);
    prefs.SetFloat("PREF_BgmPref", 0.5f);
    // The defaults here are values nobody stored, so a converted 1.0 or a cut-off 0 could not pass
    // for them.
    EXPECT_EQ(prefs.GetFloat("PREF_BgmMuted", -2.0f), -2.0f);
    EXPECT_EQ(prefs.GetInt("PREF_BgmPref", -3), -3);
    prefs.SetFloat("PREF_BgmMuted", 0.25f);  // a set may change a key's kind
    // The second store is opened while the first is still alive, so the change must already be in
    // the file by then.
    EXPECT_EQ(Preferences(dir).GetFloat("PREF_BgmMuted"), 0.25f);
}

TEST_F(PreferencesTest, DeletingKeysIsKeptAcrossStores) {
    Preferences prefs(dir);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.DeleteKey("a");
    EXPECT_FALSE(Preferences(dir).HasKey("a"));
    EXPECT_TRUE(Preferences(dir).HasKey("b"));
    prefs.DeleteAll();
    EXPECT_FALSE(Preferences(dir).HasKey("b"));
}

TEST_F(PreferencesTest, DamagedFileIsLoggedKeptAsideAndTheStoreStartsEmpty) {
    // In order: an object cut off before its end, valid JSON that is no object, an empty file,
    // bytes that are no text, and a bare number. The fourth needs its length of 9 given, because a
    // string built from a plain literal would end at the leading zero byte.
    const std::string damaged[] = {"{\"PREF_FirstPlay\": -1", "[1, 2]", "", std::string("\0\x01garbage", 9), "42"};
    for (const std::string& text : damaged) {
        // The file set aside in the round before has to go first, or this round's would get a
        // numbered name and the comparison below would read the old one.
        fs::remove(fs::path(File()).concat(".damaged"));
        WriteFile(text);
        ScopedLogCapture log;
        Preferences prefs(dir);
        EXPECT_FALSE(prefs.HasKey("PREF_FirstPlay"));
        EXPECT_EQ(log.Count("Damaged preference file"), 1);
        EXPECT_EQ(ReadWholeFile(fs::path(File()).concat(".damaged")), text);
        prefs.SetInt("PREF_FirstPlay", -1);
        EXPECT_EQ(Preferences(dir).GetInt("PREF_FirstPlay"), -1);
    }
}

TEST_F(PreferencesTest, ASecondDamagedFileIsKeptBesideTheFirstNotOverIt) {
    const fs::path first = fs::path(File()).concat(".damaged");
    // Each round overwrites the good file the previous store wrote, so every new store meets
    // damage again while the earlier files set aside are still there. The second and third get
    // "-2" and "-3" after the name.
    for (const std::string text : {"first damage", "second damage", "third damage"}) {
        WriteFile(text);
        Preferences prefs(dir);
        prefs.SetInt("PREF_FirstPlay", -1);
    }
    EXPECT_EQ(ReadWholeFile(first), "first damage");
    EXPECT_EQ(ReadWholeFile(fs::path(first).concat("-2")), "second damage");
    EXPECT_EQ(ReadWholeFile(fs::path(first).concat("-3")), "third damage");
}

// Whatever stands where the file belongs is set aside without the start waiting on it or
// reading it without end, and the store starts empty and writes a file of its own.
TEST_F(PreferencesTest, APipeADeviceOrAnOversizedFileIsKeptAsideUnread) {
    // One thing that can stand at the file's path: make puts it there, and keptAsIs tells whether
    // what was set aside is still that same thing.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> keptAsIs;
    };
    // Opening a pipe to read waits for a writer, and reading /dev/zero never ends, so the store
    // has to look at the kind and size before it reads. The checks for the pipe and the link use
    // symlink_status, because following the link would report the device instead of the link.
    const Case cases[]{
        {"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"LinkToADevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }},
        {"Folder", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(p); }},
        {"Oversized",
         [](const fs::path& p) {
             // This is well-formed JSON with a valid setting in it, so its size alone is the
             // reason to refuse it. The padding by itself fills the limit, and the text around it
             // goes past.
             std::ofstream(p) << "{\"PREF_FirstPlay\": -1, \"pad\": \"" << std::string(Preferences::MAX_FILE_BYTES, 'x')
                              << "\"}";
         },
         [](const fs::path& p) { return fs::file_size(p) > Preferences::MAX_FILE_BYTES; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty folder for each case keeps the name it is set aside under free of a number.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(File());
        ScopedLogCapture log;
        Preferences prefs(dir);
        EXPECT_FALSE(prefs.HasKey("PREF_FirstPlay"));
        EXPECT_EQ(log.Count("Damaged preference file"), 1);
        EXPECT_TRUE(c.keptAsIs(fs::path(File()).concat(".damaged")));
        prefs.SetInt("PREF_FirstPlay", -1);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
        EXPECT_EQ(Preferences(dir).GetInt("PREF_FirstPlay"), -1);
    }
}

TEST_F(PreferencesTest, AHugeKeyOrValueIsNeverCopiedWholeIntoTheLog) {
    const std::string huge(50000, 'x');
    // Three ways to bring the long text into a message: as the key of a number too large for a
    // double, as a value of the wrong kind, and inside a string that never closes. Each may log
    // one line of under 1000 characters, out of 50000.
    for (const std::string& text : {"{\"" + huge + "\": 1.5e400}", "{\"name\": \"" + huge + "\"}",
                                     "{\"name\": \"" + huge}) {
        WriteFile(text);
        ScopedLogCapture log;
        Preferences prefs(dir);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_LT(log.Lines()[0].text.size(), 1000u) << log.Lines()[0].text.substr(0, 200);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

TEST_F(PreferencesTest, EntriesThatAreNoIntOrFloatAreIgnoredAndTheRestKept) {
    // Five entries fit neither kind: a string, two whole numbers beyond the 32-bit range, 1e300,
    // which is beyond the largest float of about 3.4e38, and a null. Each is logged once and
    // skipped, without the file counting as damaged.
    WriteFile(R"({"PREF_BgmPref": 0.5, "name": "Aldric", "huge": 5000000000, "tiny": -5000000000,
                  "far": 1e300, "nothing": null, "PREF_FirstPlay": -1})");
    ScopedLogCapture log;
    Preferences prefs(dir);
    EXPECT_EQ(prefs.GetFloat("PREF_BgmPref"), 0.5f);
    EXPECT_EQ(prefs.GetInt("PREF_FirstPlay"), -1);
    for (const char* key : {"name", "huge", "tiny", "far", "nothing"}) EXPECT_FALSE(prefs.HasKey(key)) << key;
    EXPECT_EQ(log.Count("neither an int nor a float"), 5);
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheValueAndTheNextSaveWritesIt) {
    Preferences prefs(dir);
    // The store is opened before the path is blocked, otherwise it would set the folder aside at
    // its start and the write would succeed. The folder has something in it so that a file cannot
    // be renamed over it either.
    fs::create_directories(File() / "blocker");  // a folder where the file should go
    ScopedLogCapture log;
    prefs.SetFloat("PREF_SePref", 0.3f);
    EXPECT_EQ(log.Count("Unable to write the preference file"), 1);
    EXPECT_EQ(prefs.GetFloat("PREF_SePref"), 0.3f);
    fs::remove_all(File());
    prefs.SetFloat("PREF_SePref", 0.3f);  // the same value again: still written, as it never was
    EXPECT_EQ(Preferences(dir).GetFloat("PREF_SePref"), 0.3f);

    fs::remove(File());
    fs::create_directories(File() / "blocker");
    prefs.SetInt("PREF_SeMuted", 1);
    fs::remove_all(File());
    // No value changes here, so Save has to remember by itself that the last write failed.
    prefs.Save();
    EXPECT_EQ(Preferences(dir).GetInt("PREF_SeMuted"), 1);
}

// A folder the settings cannot be written to (read-only, full) is said once, however many
// settings are changed meanwhile, and again only after a write has gone through.
TEST_F(PreferencesTest, AWriteThatKeepsFailingIsLoggedOnceUntilOneSucceeds) {
    Preferences prefs(dir);
    fs::create_directories(File() / "blocker");
    ScopedLogCapture log;
    prefs.SetInt("PREF_FirstPlay", 1);
    prefs.SetFloat("PREF_BgmPref", 0.5f);
    prefs.SetFloat("PREF_SePref", 0.5f);
    prefs.SetInt("PREF_BgmMuted", 0);
    prefs.SetInt("PREF_SeMuted", 0);
    prefs.SetInt("PREF_WarningFire", 1);
    prefs.Save();
    // Six sets and one Save have failed by now, and only the first of them was logged.
    EXPECT_EQ(log.Count("Unable to write the preference file"), 1);

    fs::remove_all(File());
    prefs.SetInt("PREF_SeMuted", 1);
    // This value was set while writing was blocked. It arrives with the later set of another key,
    // because a write carries the whole store and not just the changed key.
    EXPECT_EQ(Preferences(dir).GetInt("PREF_WarningFire"), 1);
    EXPECT_EQ(log.Count("Unable to write the preference file"), 1);

    fs::remove(File());
    fs::create_directories(File() / "blocker");
    prefs.SetInt("PREF_SeMuted", 0);
    prefs.SetInt("PREF_BgmMuted", 1);
    // The write that went through in between made failures worth logging again: the first of these
    // two sets adds a line, the second does not.
    EXPECT_EQ(log.Count("Unable to write the preference file"), 2);
}

TEST_F(PreferencesTest, NotANumberIsRefused) {
    Preferences prefs(dir);
    // JSON has no way to write these values. They are refused before anything is stored, so the
    // key does not exist afterwards.
    EXPECT_THROW(prefs.SetFloat("PREF_BgmPref", std::nanf("")), GameError);
    EXPECT_THROW(prefs.SetFloat("PREF_BgmPref", INFINITY), GameError);
    EXPECT_FALSE(prefs.HasKey("PREF_BgmPref"));
}

TEST_F(PreferencesTest, TheLiveStoreIsReachedAsCurrent) {
    {
        Preferences prefs(dir);
        EXPECT_EQ(Preferences::current, &prefs);
    }
    EXPECT_EQ(Preferences::current, nullptr);
}

// Several settings made at once (the first start's defaults) reach the file in one write, when
// the outermost batch closes; a folder that cannot take the file says so once.
TEST_F(PreferencesTest, SettingsMadeTogetherReachTheFileInOneWrite) {
    Preferences prefs(dir);
    {
        // Without an argument the batch applies to the current store, which is prefs here. The
        // inner batch names its store instead, and both have to count towards the same nesting.
        Preferences::Batch together;
        prefs.SetInt("PREF_FirstPlay", -1);
        prefs.SetFloat("PREF_BgmPref", 0.75f);
        {
            Preferences::Batch inner(prefs);
            prefs.SetFloat("PREF_SePref", 0.75f);
        }
        prefs.SetInt("PREF_SeMuted", 0);
        prefs.DeleteKey("PREF_SeMuted");
        // The inner batch has closed, but the outer one is still open, so nothing may have been
        // written yet.
        EXPECT_EQ(prefs.WriteCount(), 0);
        EXPECT_FALSE(fs::exists(File()));
    }
    EXPECT_EQ(prefs.WriteCount(), 1);
    const Preferences read(dir);
    EXPECT_EQ(read.GetInt("PREF_FirstPlay"), -1);
    EXPECT_EQ(read.GetFloat("PREF_SePref"), 0.75f);
    EXPECT_FALSE(read.HasKey("PREF_SeMuted"));
    // Nothing changed in a batch: nothing written.
    { Preferences::Batch idle(prefs); }
    EXPECT_EQ(prefs.WriteCount(), 1);

    fs::remove(File());
    fs::create_directories(File() / "blocker");
    ScopedLogCapture log;
    {
        Preferences::Batch together(prefs);
        for (const char* key : {"PREF_BgmMuted", "PREF_SeMuted", "PREF_WarningFire"}) prefs.SetInt(key, 1);
    }
    // The count goes up for the attempt, even though the write failed. Three keys make one attempt
    // and one logged line.
    EXPECT_EQ(prefs.WriteCount(), 2);
    EXPECT_EQ(log.Count("Unable to write the preference file"), 1);
    fs::remove_all(File());
    prefs.Save();
    EXPECT_EQ(Preferences(dir).GetInt("PREF_WarningFire"), 1);
}

// The settings are read through a link only as far as it stays in the data folder: a link out
// of it is kept aside as the link, what it points to is neither read nor written, and the
// settings go to a file of their own.
TEST_F(PreferencesTest, ALinkOutOfTheDataFolderIsKeptAsideUnreadAndNeverWrittenThrough) {
    // The folder lies beside the test's own and not in it, so TearDown does not remove it and the
    // test clears it at both ends.
    const fs::path elsewhere = dir.parent_path() / (dir.filename().string() + "-elsewhere");
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    // These are valid settings, so finding PREF_FirstPlay missing below can only mean that the
    // link was not followed.
    const std::string theirs = "{\"PREF_FirstPlay\": -1}\n";
    std::ofstream(elsewhere / "preferences.json") << theirs;
    fs::create_symlink(elsewhere / "preferences.json", File());
    {
        ScopedLogCapture log;
        Preferences prefs(dir);
        EXPECT_EQ(log.Count("Damaged preference file"), 1);
        EXPECT_FALSE(prefs.HasKey("PREF_FirstPlay"));
        prefs.SetInt("PREF_SeMuted", 1);
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(fs::path(File()).concat(".damaged"))));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File())));
    EXPECT_EQ(ReadWholeFile(elsewhere / "preferences.json"), theirs);
    // The other file is still alone in its folder, so no temporary file and none set aside was put
    // next to it.
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);

    // A link to a file in the folder is read and written through.
    fs::remove(File());
    std::ofstream(dir / "mine.json") << theirs;
    // The relative target is looked up from the link's own folder, so this link stays inside the
    // data folder.
    fs::create_symlink("mine.json", File());
    {
        Preferences prefs(dir);
        EXPECT_EQ(prefs.GetInt("PREF_FirstPlay"), -1);
        prefs.SetInt("PREF_SeMuted", 1);
    }
    // Renaming a new file over the link would have turned it into a plain file and left mine.json
    // with the old settings. The write therefore has to go to the link's target.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(File())));
    EXPECT_EQ(Preferences(dir).GetInt("PREF_SeMuted"), 1);
    EXPECT_NE(ReadWholeFile(dir / "mine.json").find("PREF_SeMuted"), std::string::npos);
    fs::remove_all(elsewhere);
}
