#pragma once
#include <functional>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "ui/ConfirmPanel.h"
#include "ui/ScreenPart.h"

// The settings screen: music and sound volumes, their mutes, the reminder before dismissing
// an adventurer, recording the session for a bug report, and the reset of the run. The
// settings live in the preference store.
//
// Screen parts:
//   SettingsPopup.screen            whole popup (hidden when closed)
//   SettingsPopup.dim               darkening behind the panel; swallows touches
//   SettingsPopup.panel             the parchment panel
//   SettingsPopup.title             "Settings"
//   SettingsPopup.bgmLabel / SettingsPopup.bgmSlider / SettingsPopup.bgmMuteToggle
//   SettingsPopup.seLabel  / SettingsPopup.seSlider  / SettingsPopup.seMuteToggle
//   SettingsPopup.warningLabel / SettingsPopup.warningToggle
//   SettingsPopup.largeTextLabel / SettingsPopup.largeTextToggle     "Large text"
//   SettingsPopup.fastLabel / SettingsPopup.fastToggle               "Fast animations"
//   SettingsPopup.recordLabel / SettingsPopup.recordToggle   "Record this session"
//   SettingsPopup.fullScreenLabel / SettingsPopup.fullScreenToggle   "Full screen" (the desktop
//                                   window fills the screen; F11 switches it too)
//   SettingsPopup.vibrationLabel / SettingsPopup.vibrationToggle   "Vibrate on a decision" (where
//                                   the device can buzz: the page on a phone)
//   SettingsPopup.storageText       whether the browser keeps the save (the page only)
//   SettingsPopup.helpButton, SettingsPopup.resetButton, SettingsPopup.closeButton
//   SettingsPopup.exportButton "Export save", SettingsPopup.importButton "Import save" (moving a
//                                   run to another copy of the game: ui/SaveTransferPopup.h)
//   SettingsPopup.bgmMuteLabel, SettingsPopup.seMuteLabel   "Mute" over the switches
//   SettingsPopup.resetDim          darkening behind the reset confirmation (hidden until asked)
//   SettingsPopup.resetWarning      the reset confirmation's panel, SettingsPopup.resetWarningTitle
//   SettingsPopup.resetWarningText, SettingsPopup.resetConfirmButton, SettingsPopup.resetCancelButton
//   SettingsPopup.skipTutorialButton   "Skip the tutorial", in the reset button's place while the
//                                      tutorial runs (a reset means nothing before the guild exists)
//   SettingsPopup.skipTutorialDim / SettingsPopup.skipTutorialWarning and the rest of its
//   confirmation (ui/ConfirmPanel.h): SettingsPopup.skipTutorialConfirmButton ("Skip"),
//   SettingsPopup.skipTutorialCancelButton
// A button's caption is its name + "Text" (SettingsPopup.closeButtonText).
class SettingsPopup : public Manager<SettingsPopup> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    static constexpr const char* PREF_FirstPlay = "PREF_FirstPlay";
    static constexpr const char* PREF_BgmPref = "PREF_BgmPref";
    static constexpr const char* PREF_SePref = "PREF_SePref";
    static constexpr const char* PREF_BgmMuted = "PREF_BgmMuted";
    static constexpr const char* PREF_SeMuted = "PREF_SeMuted";
    static constexpr const char* PREF_WarningFire = "PREF_WarningFire";
    // The player's presentation choices; a missing key reads 0, the game's own look and pace.
    static constexpr const char* PREF_LargeText = "PREF_LargeText";
    static constexpr const char* PREF_FastAnimations = "PREF_FastAnimations";
    // The large text size, times the normal one.
    static constexpr float LARGE_TEXT_SCALE = 1.2f;
    // 1 = the window records every session, from its start, into the data folder's
    // "recordings" folder (off unless the player switches it on; never written at first start).
    static constexpr const char* PREF_RecordSession = "PREF_RecordSession";
    // 1 = a decided card does not buzz (a missing key, or any other value: it buzzes where the
    // device can).
    static constexpr const char* PREF_VibrationOff = "PREF_VibrationOff";

    SettingsPopup();
    // The text size and the pace go back to the game's own with the settings.
    ~SettingsPopup();
    SettingsPopup(const SettingsPopup&) = delete;
    SettingsPopup& operator=(const SettingsPopup&) = delete;
    // Hangs the popup into the scene and applies the stored text size and pace.
    void Build(Node& parent);
    // The stored text size and pace, applied to the whole game.
    static void ApplyPresentationPrefs();

    // Writes the first-start defaults when PREF_FirstPlay reads 0; otherwise nothing.
    static void InitialPrefSetup();

    void OpenPopup();
    void ClosePopup();
    bool IsOpen() const { return screen.visible; }

    void OnChangeBgmVolume();
    void OnChangeSeVolume();
    void MuteBGM();
    void MuteSE();
    void WarningFire();
    void LargeText();
    void FastAnimations();
    void RecordSession();
    void Vibration();
    void OpenResetWarning();
    void CloseResetWarning();
    // The reset confirmation's button: hides the settings and starts the game over the player
    // asked for.
    void Reset();
    void Help();
    // The tutorial's skip, asked for and then confirmed (the settings close first).
    void OpenSkipTutorialWarning();
    void CloseSkipTutorialWarning();
    void SkipTutorial();

    // The game-over flow the reset starts (marking it as asked for by the player first). Set by
    // the game-over screen; while unset, the reset only closes the settings and logs.
    static inline std::function<void()> startPlayerResetGameOver;
    // Set by the tutorial: whether it can be skipped now, and the skip itself. While unset the
    // settings offer no skip.
    static inline std::function<bool()> tutorialSkippable;
    // What skipping does, as both of the skip's confirmations say it.
    static constexpr const char* SKIP_TUTORIAL_TEXT =
        "The guild starts on its second morning, as the tutorial leaves it: Silvia as your assistant, Lance hired and "
        "the boar hunt's 200 gold earned.";
    static inline std::function<void()> skipTutorial;
    // Set by the page: whether the device can buzz (the vibration switch shows only then), and
    // whether the browser keeps the game's storage (the line shows only while it is set).
    static inline std::function<bool()> deviceCanBuzz;
    enum class StorageKeeping { Unknown, Kept, MayBeCleared };
    static inline std::function<StorageKeeping()> storageKeeping;
    static constexpr const char* STORAGE_KEPT_TEXT = "This browser keeps the save";
    static constexpr const char* STORAGE_MAY_BE_CLEARED_TEXT = "This browser may clear the save when space runs low";
    static constexpr const char* STORAGE_UNKNOWN_TEXT = "This browser does not say whether it keeps the save";

    Node& screen;
    Image& panel;
    Slider& bgmSlider;
    Slider& seSlider;
    Toggle& bgmMuteToggle;
    Toggle& seMuteToggle;
    Toggle& warningToggle;
    Toggle& largeTextToggle;
    Toggle& fastToggle;
    Toggle& recordToggle;
    Toggle& fullScreenToggle;
    Button& helpButton;
    Button& resetButton;
    Button& closeButton;
    Image& resetWarning;
    Button& resetConfirmButton;
    Button& resetCancelButton;
    Button& skipTutorialButton;
    ConfirmPanel skipTutorialWarning;
    Button& exportButton;
    Button& importButton;
    Toggle& vibrationToggle;
    Label& storageText;
};
