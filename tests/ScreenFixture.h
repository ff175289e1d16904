#pragma once
#include <memory>

#include "TestFrames.h"
#include "core/StateFixture.h"
#include "platform/ClockAudio.h"
#include "platform/Input.h"
#include "platform/PackageFiles.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "progression/Objective.h"
#include "ui/BackgroundMusic.h"
#include "ui/Confetti.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/Header.h"
#include "ui/HelpPopup.h"
#include "ui/MainScreen.h"
#include "ui/NoInteraction.h"
#include "ui/RequestReplyToast.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "ui/ToastMessage.h"

// The main screen with its header, overlays, settings, audio and day overlay on a temporary
// data folder, the packed content and the simulated clock: what the game's start-up builds,
// without the start-up sequence itself. Audio is the silent clock audio, which keeps the real
// lengths of the clips.
class ScreenFixture : public StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        TestFrames::ResetClock();
        PackageFiles::SetRoot(GUILDHALL_CONTENT_DIR);
    }

    void TearDown() override {
        StopScreens();
        StateFixture::TearDown();
    }

    // The state layer (loading whatever save file is in the folder) and every screen.
    void StartScreens() {
        Start();
        scene = std::make_unique<Scene>(1080, 1920);
        input = std::make_unique<Input>();
        preferences = std::make_unique<Preferences>(dir);
        audio = std::make_unique<ClockAudio>();
        sound = std::make_unique<SoundEffect>(*audio);
        music = std::make_unique<BackgroundMusic>(*audio);
        objective = std::make_unique<Objective>();
        cutscene = std::make_unique<Cutscene>();
        replyToast = std::make_unique<RequestReplyToast>();
        mainScreen = std::make_unique<MainScreen>();
        header = std::make_unique<Header>();
        settings = std::make_unique<SettingsPopup>();
        help = std::make_unique<HelpPopup>();
        noInteraction = std::make_unique<NoInteraction>();
        toast = std::make_unique<ToastMessage>();
        confetti = std::make_unique<Confetti>();
        fade = std::make_unique<FadeTransition>();

        mainScreen->Build(*scene);
        header->Build(mainScreen->HeaderArea());
        settings->Build(mainScreen->Popups());
        help->Build(mainScreen->Popups());
        cutscene->Build(mainScreen->Popups());
        noInteraction->Build(mainScreen->Overlays());
        toast->Build(mainScreen->Overlays());
        confetti->Build(mainScreen->Overlays());
        fade->Build(mainScreen->Top());
    }

    // Routines first: they work on the managers and their screen parts.
    void StopScreens() {
        TestFrames::ResetClock();
        fade.reset();
        confetti.reset();
        toast.reset();
        noInteraction.reset();
        help.reset();
        settings.reset();
        header.reset();
        mainScreen.reset();
        replyToast.reset();
        cutscene.reset();
        objective.reset();
        music.reset();
        sound.reset();
        audio.reset();
        preferences.reset();
        input.reset();
        scene.reset();
    }

    // Everything made again on the same folder, as a new launch of the game.
    void RestartScreens() {
        StopScreens();
        Stop();
        StartScreens();
    }

    void Run(double seconds) { TestFrames::RunSeconds(seconds, scene.get()); }
    void Frames(int count) { TestFrames::RunFrames(count, scene.get()); }
    void Tap(const Node& node) { TestFrames::Tap(*scene, node); }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<Input> input;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<ClockAudio> audio;
    std::unique_ptr<SoundEffect> sound;
    std::unique_ptr<BackgroundMusic> music;
    std::unique_ptr<Objective> objective;
    std::unique_ptr<Cutscene> cutscene;
    std::unique_ptr<RequestReplyToast> replyToast;
    std::unique_ptr<MainScreen> mainScreen;
    std::unique_ptr<Header> header;
    std::unique_ptr<SettingsPopup> settings;
    std::unique_ptr<HelpPopup> help;
    std::unique_ptr<NoInteraction> noInteraction;
    std::unique_ptr<ToastMessage> toast;
    std::unique_ptr<Confetti> confetti;
    std::unique_ptr<FadeTransition> fade;
};
