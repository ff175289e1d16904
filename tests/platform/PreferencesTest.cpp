#include "platform/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/AtomicFile.h"
#include "platform/GameError.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("guildhall-prefs-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    EXPECT_EQ(again.GetInt("PREF_SeMuted", 7), 0);
    EXPECT_TRUE(again.HasKey("PREF_SeMuted"));
}

TEST_F(PreferencesTest, AKeyReadAsTheOtherKindGivesTheDefault) {
    Preferences prefs(dir);
    prefs.SetInt("PREF_BgmMuted", 1);
    prefs.SetFloat("PREF_BgmPref", 0.5f);
    EXPECT_EQ(prefs.GetFloat("PREF_BgmMuted", -2.0f), -2.0f);
    EXPECT_EQ(prefs.GetInt("PREF_BgmPref", -3), -3);
    prefs.SetFloat("PREF_BgmMuted", 0.25f);  // a set may change a key's kind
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
    const std::string damaged[] = {"{\"PREF_FirstPlay\": -1", "[1, 2]", "", std::string("\0\x01garbage", 9), "42"};
    for (const std::string& text : damaged) {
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

TEST_F(PreferencesTest, EntriesThatAreNoIntOrFloatAreIgnoredAndTheRestKept) {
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
    prefs.Save();
    EXPECT_EQ(Preferences(dir).GetInt("PREF_SeMuted"), 1);
}

TEST_F(PreferencesTest, NotANumberIsRefused) {
    Preferences prefs(dir);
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
