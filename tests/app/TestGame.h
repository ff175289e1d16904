#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameData.h"
#include "core/GameDataText.h"
#include "platform/WidgetDump.h"
#include "platform/headless/HeadlessBackend.h"

// The whole game, headless, on a temporary data folder with a seeded random source and the
// packed content: what `guildhall --headless` runs, driven from the test through the same
// driver the scripts use. Each test gets a fresh folder and a fresh game.
class TestGame : public ::testing::Test {
protected:
    static constexpr std::uint64_t SEED = 20240611;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (auto& c : name) {
            if (c == '/') c = '_';
        }
        dir = std::filesystem::temp_directory_path() / ("guildhall-game-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    void TearDown() override {
        Stop();
        std::filesystem::remove_all(dir);
    }

    // Launches the game on the folder (with whatever files are in it). A brand-new guild
    // starts past the tutorial unless the test plays it (`playsTutorial`).
    void Start(std::uint64_t seed = SEED, HeadlessOptions screen = {}) {
        game = std::make_unique<Game>(
            GameOptions{dir, GUILDHALL_CONTENT_DIR, seed, CreateHeadlessBackend(screen), !playsTutorial});
        driver = std::make_unique<HeadlessDriver>(*game);
    }
    // The game goes away without the quit save (as a killed app would).
    void Stop() {
        driver.reset();
        game.reset();
    }
    // The player quits and launches the game again.
    void Relaunch() {
        game->Quit();
        Stop();
        Start();
    }

    void Run(double seconds) { driver->Wait(seconds); }
    void Frames(long long count) { driver->Frames(count); }
    void Tap(std::string_view name) { driver->Tap(name); }
    void Swipe(bool right) { driver->Swipe(right ? 1 : -1); }
    void Quit() { game->Quit(); }

    std::vector<nlohmann::ordered_json> Widgets() const { return WidgetDump(game->GetScene()); }
    // The shown screen part of that name as the widgets dump gives it; null when not shown.
    nlohmann::ordered_json Widget(std::string_view name) const {
        nlohmann::ordered_json found;
        for (auto& line : Widgets()) {
            if (line["name"] == name) found = line;
        }
        return found;
    }
    std::string Text(std::string_view name) const {
        const auto line = Widget(name);
        return line.is_null() ? std::string("<not shown>") : line["text"].get<std::string>();
    }

    std::filesystem::path SaveFile() const { return dir / "data.game"; }
    // The file once the writes the game has handed over are on disk.
    std::string SaveText() const {
        DataPersistenceManager::WaitUntilWritten();
        return ReadFile(SaveFile());
    }
    // The state the save file holds (unscrambled when the build scrambles it).
    GameData SavedState() const { return FileDataHandler::ReadSaveText(SaveText(), SCRAMBLE_SAVE_BY_DEFAULT); }
    // The save file's values as the file holds them.
    GameDataText SavedTexts() const {
        const std::string text = SaveText();
        return GameDataTextFromJson(SCRAMBLE_SAVE_BY_DEFAULT ? FileDataHandler::EncryptDecrypt(text) : text);
    }
    nlohmann::json PreferencesFile() const { return nlohmann::json::parse(ReadFile(dir / "preferences.json")); }

    static std::string ReadFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool playsTutorial = false;
    std::filesystem::path dir;
    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessDriver> driver;
};
