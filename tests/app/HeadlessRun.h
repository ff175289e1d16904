#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"
#include "platform/Geometry.h"

// The real `guildhall --headless` on a fresh folder of its own, with a script, and what it
// printed read back: the widgets dumps one after the other, and the screenshots it wrote. The
// guild starts past the tutorial (these runs look at the regular day) unless a run plays it.
class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (auto& c : name) {
            if (c == '/') c = '_';
        }
        work = std::filesystem::temp_directory_path() / ("guildhall-run-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data");
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    ChildResult Headless(const std::string& script, int width = 1080, int height = 1920, const std::string& seed = "4242") {
        std::filesystem::remove_all(work / "data");
        std::filesystem::create_directories(work / "data");
        if (prepareData) prepareData(work / "data");
        const auto scriptFile = work / "script.txt";
        std::ofstream(scriptFile) << script;
        std::vector<std::string> arguments{"--headless", "--data-dir", (work / "data").string(), "--content-dir", GUILDHALL_CONTENT_DIR,
                                           "--seed", seed, "--width", std::to_string(width), "--height", std::to_string(height),
                                           "--script", scriptFile.string()};
        if (!playsTutorial) arguments.insert(arguments.begin() + 1, "--skip-tutorial");
        return RunGuildhall(arguments, work);
    }

    // How the next run starts: a new player's tutorial, and what is written into the fresh data
    // folder before the game opens it (a saved guild to start from).
    bool playsTutorial = false;
    std::function<void(const std::filesystem::path& data)> prepareData;

    // Each `widgets` dump of the output, by name (the last of a name wins: it is drawn on top).
    // A dump ends where the next begins with the first part of the scene again.
    using Dump = std::map<std::string, nlohmann::json>;
    static std::vector<Dump> Dumps(const std::string& out) {
        std::vector<Dump> dumps;
        std::istringstream lines(out);
        std::string line, first;
        while (std::getline(lines, line)) {
            if (line.empty() || line.front() != '{') continue;
            auto widget = nlohmann::json::parse(line);
            const std::string name = widget["name"].get<std::string>();
            if (dumps.empty() || name == first) {
                if (dumps.empty()) first = name;
                dumps.emplace_back();
            }
            dumps.back()[name] = widget;
        }
        return dumps;
    }
    // Every shown part of one dump in drawing order (names may repeat: front and second card).
    static std::vector<nlohmann::json> Sequence(const std::string& out, std::size_t dumpIndex) {
        std::vector<nlohmann::json> parts;
        std::istringstream lines(out);
        std::string line, first;
        std::size_t index = 0;
        bool started = false;
        while (std::getline(lines, line)) {
            if (line.empty() || line.front() != '{') continue;
            auto widget = nlohmann::json::parse(line);
            const std::string name = widget["name"].get<std::string>();
            if (!started) {
                first = name;
                started = true;
            } else if (name == first) {
                ++index;
            }
            if (index == dumpIndex) parts.push_back(widget);
        }
        return parts;
    }

    static Rect RectOf(const nlohmann::json& widget) {
        return {widget["x"].get<float>(), widget["y"].get<float>(), widget["w"].get<float>(), widget["h"].get<float>()};
    }

    std::filesystem::path work;
};
