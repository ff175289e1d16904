/*
 * Builds the settings popup as a tree of named nodes and keeps its controls in step with the
 * preference store. The constructor creates the whole tree hidden, places it and wires the
 * callbacks; Build then hands it to the scene. OpenPopup copies the stored values into the
 * controls and shows the screen. From then on each change goes through a small handler that writes
 * its key at once and, where the setting acts immediately, tells the music, the sound effects or
 * the presentation code to read it again. Closing therefore has nothing to save. Resetting,
 * skipping the tutorial and the device queries go through static hooks that other parts set.
 */
#include "ui/SettingsPopup.h"

#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/WindowPlace.h"
#include "ui/BackgroundMusic.h"
#include "ui/HelpPopup.h"
#include "ui/Pace.h"
#include "ui/ParchmentPanel.h"
#include "ui/PopupDim.h"
#include "ui/SaveTransferPopup.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {

constexpr Vec2 PanelSize{900.0f, 1378.0f};
constexpr float RowLeft = 80.0f;
// 900 - 2 * 80 = 740 units between the side margins. The rows and the button pairs below are all
// measured from this.
constexpr float RowWidth = PanelSize.x - 2.0f * RowLeft;
constexpr Vec2 ToggleSize{136.0f, 72.0f};
constexpr Vec2 WarningSize{820.0f, 600.0f};

// Raises an error when no store is open, so a handler fails loudly instead of losing the player's
// change. ApplyPresentationPrefs makes its own check because it may run without a store.
Preferences& Prefs() {
    if (Preferences::current == nullptr) throw GameError("The preference store is not open");
    return *Preferences::current;
}

// The width leaves room for the switch on the same row: 740 - 136 - 24 = 580. A longer text stays
// on one line and may shrink to the small font.
Label& AddRowLabel(Node& parent, const std::string& name, const std::string& text, float y) {
    auto& label = parent.Add<Label>(name, text);
    label.Place({0.0f, 0.0f}, {RowLeft, y}, {RowWidth - ToggleSize.x - Style::SpaceM, 72.0f}, {0.0f, 0.0f});
    label.hAlign = HAlign::Left;
    label.fontSize = Style::FontBody;
    label.bold = true;
    label.color = Style::Ink;
    label.wrap = false;
    label.minFontSize = Style::FontSmall;
    return label;
}

// Anchored to the panel's right edge, so the switch ends 80 units from it and lines up with the
// right end of the sliders.
Toggle& AddRowToggle(Node& parent, const std::string& name, float y) {
    auto& toggle = parent.Add<Toggle>(name);
    toggle.Place({1.0f, 0.0f}, {-RowLeft, y}, ToggleSize, {1.0f, 0.0f});
    toggle.trackOff = Style::ToggleOff;
    toggle.trackOn = Style::ToggleOn;
    toggle.knob = Style::Knob;
    return toggle;
}

// Takes the full row width, so it needs a line of its own below its label: the music label covers
// 200 to 272 and its slider starts at 280.
Slider& AddRowSlider(Node& parent, const std::string& name, float y) {
    auto& slider = parent.Add<Slider>(name);
    slider.Place({0.0f, 0.0f}, {RowLeft, y}, {RowWidth, 72.0f}, {0.0f, 0.0f});
    slider.track = Style::SliderTrack;
    slider.fill = Style::SliderFill;
    slider.knob = Style::Knob;
    slider.trackHeight = 18.0f;
    slider.knobRadius = 32.0f;
    return slider;
}

void StylePanel(Image& panel) {
    panel.SetImage("ui/panel.png");
    panel.shadowColor = Style::Shadow;
    panel.shadowOffset = Style::ShadowOffset;
    panel.shadowBlur = Style::ShadowBlur;
}

Label& AddHeading(Node& parent, const std::string& name, const std::string& text, float y) {
    auto& heading = parent.Add<Label>(name, text);
    heading.StretchHorizontally(0.0f, y, 96.0f, RowLeft, RowLeft);
    heading.fontSize = Style::FontHeading;
    heading.face = FontFace::Display;
    heading.bold = true;
    heading.color = Style::Ink;
    return heading;
}

} // namespace

// The members are references to nodes that root_ owns, so they are initialised in the order the
// class declares them: root_, then screen, then panel, then what hangs under those. Moving a
// declaration in the header above its parent would use that parent before it exists. The lambdas
// let a member add its label or heading just before its own control.
SettingsPopup::SettingsPopup()
    : root_("SettingsPopup.screen"),
      screen(*root_),
      panel([this]() -> Image& {
          // Added before the panel, so that the panel is drawn over the darkening.
          AddPopupDim(screen, "SettingsPopup.dim");
          return screen.Add<Image>("SettingsPopup.panel");
      }()),
      bgmSlider([this]() -> Slider& {
          AddHeading(panel, "SettingsPopup.title", "Settings", 92.0f);
          AddRowLabel(panel, "SettingsPopup.bgmLabel", "Music", 200.0f);
          return AddRowSlider(panel, "SettingsPopup.bgmSlider", 280.0f);
      }()),
      seSlider([this]() -> Slider& {
          AddRowLabel(panel, "SettingsPopup.seLabel", "Sound effects", 380.0f);
          return AddRowSlider(panel, "SettingsPopup.seSlider", 460.0f);
      }()),
      bgmMuteToggle(AddRowToggle(panel, "SettingsPopup.bgmMuteToggle", 200.0f)),
      seMuteToggle(AddRowToggle(panel, "SettingsPopup.seMuteToggle", 380.0f)),
      warningToggle([this]() -> Toggle& {
          AddRowLabel(panel, "SettingsPopup.warningLabel", "Ask before dismissing", 560.0f);
          return AddRowToggle(panel, "SettingsPopup.warningToggle", 560.0f);
      }()),
      largeTextToggle([this]() -> Toggle& {
          AddRowLabel(panel, "SettingsPopup.largeTextLabel", "Large text", 636.0f);
          return AddRowToggle(panel, "SettingsPopup.largeTextToggle", 636.0f);
      }()),
      fastToggle([this]() -> Toggle& {
          AddRowLabel(panel, "SettingsPopup.fastLabel", "Fast animations", 712.0f);
          return AddRowToggle(panel, "SettingsPopup.fastToggle", 712.0f);
      }()),
      recordToggle([this]() -> Toggle& {
          AddRowLabel(panel, "SettingsPopup.recordLabel", "Record this session", 788.0f);
          return AddRowToggle(panel, "SettingsPopup.recordToggle", 788.0f);
      }()),
      fullScreenToggle([this]() -> Toggle& {
          AddRowLabel(panel, "SettingsPopup.fullScreenLabel", "Full screen", 864.0f);
          return AddRowToggle(panel, "SettingsPopup.fullScreenToggle", 864.0f);
      }()),
      helpButton(AddStyledButton(panel, "SettingsPopup.helpButton", "Help", false)),
      resetButton(AddStyledButton(panel, "SettingsPopup.resetButton", "Reset", true)),
      closeButton(AddStyledButton(panel, "SettingsPopup.closeButton", "Close", false)),
      resetWarning([this]() -> Image& {
          // The confirmation's panel is a child of its own darkening, which is added to the screen
          // after the settings panel and so lies above it. Showing or hiding this one parent
          // switches both, which is why later code works on resetWarning.Parent().
          auto& dim = AddPopupDim(screen, "SettingsPopup.resetDim");
          dim.visible = false;
          return dim.Add<Image>("SettingsPopup.resetWarning");
      }()),
      resetConfirmButton(AddStyledButton(resetWarning, "SettingsPopup.resetConfirmButton", "Reset", true)),
      resetCancelButton(AddStyledButton(resetWarning, "SettingsPopup.resetCancelButton", "Cancel", false)),
      skipTutorialButton(AddStyledButton(panel, "SettingsPopup.skipTutorialButton", "Skip the tutorial", true)),
      skipTutorialWarning(AddConfirmPanel(screen, "SettingsPopup.skipTutorial", "Skip the tutorial?", SKIP_TUTORIAL_TEXT, "Skip")),
      exportButton(AddStyledButton(panel, "SettingsPopup.exportButton", "Export save", false)),
      importButton(AddStyledButton(panel, "SettingsPopup.importButton", "Import save", false)),
      // The page has neither the window's full screen nor its recordings: its own two rows take
      // their places.
      vibrationToggle([this]() -> Toggle& {
          AddRowLabel(panel, "SettingsPopup.vibrationLabel", "Vibrate on a decision", 864.0f);
          return AddRowToggle(panel, "SettingsPopup.vibrationToggle", 864.0f);
      }()),
      storageText([this]() -> Label& {
          auto& line = AddRowLabel(panel, "SettingsPopup.storageText", "", 788.0f);
          // AddRowLabel left room for a switch; this line has none, so it is placed again over the
          // full 740 units.
          line.Place({0.0f, 0.0f}, {RowLeft, 788.0f}, {RowWidth, 72.0f}, {0.0f, 0.0f});
          line.bold = false;
          line.color = Style::InkSoft;
          // The longest of its lines takes two on a phone.
          line.wrap = true;
          return line;
      }()) {
    screen.Stretch();
    screen.visible = false;

    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, PanelSize);
    StylePanel(panel);

    // Captions over the two mute switches.
    for (auto [name, y] : {std::pair{"SettingsPopup.bgmMuteLabel", 200.0f}, std::pair{"SettingsPopup.seMuteLabel", 380.0f}}) {
        auto& caption = panel.Add<Label>(name, "Mute");
        // The right edge lies 80 + 136 + 16 = 232 units in from the panel's, which puts the
        // caption 16 units to the left of its switch.
        caption.Place({1.0f, 0.0f}, {-RowLeft - ToggleSize.x - Style::SpaceS, y}, {140.0f, 72.0f}, {1.0f, 0.0f});
        caption.hAlign = HAlign::Right;
        caption.fontSize = Style::FontSmall;
        caption.color = Style::InkSoft;
        caption.wrap = false;
    }

    auto& rule = panel.Add<Image>("SettingsPopup.rule");
    rule.StretchHorizontally(0.0f, 948.0f, 4.0f, RowLeft, RowLeft);
    rule.SetFill(Style::ParchmentEdge, 2.0f);

    // (740 - 24) / 2 = 358, so two buttons and the gap between them fill the row exactly.
    const Vec2 halfButton{(RowWidth - Style::SpaceM) / 2.0f, 104.0f};
    // The run carried to another copy of the game, on its own row above the help and the reset.
    exportButton.Place({0.0f, 0.0f}, {RowLeft, 972.0f}, halfButton, {0.0f, 0.0f});
    importButton.Place({1.0f, 0.0f}, {-RowLeft, 972.0f}, halfButton, {1.0f, 0.0f});
    helpButton.Place({0.0f, 0.0f}, {RowLeft, 1092.0f}, halfButton, {0.0f, 0.0f});
    resetButton.Place({1.0f, 0.0f}, {-RowLeft, 1092.0f}, halfButton, {1.0f, 0.0f});
    // Shares the reset button's place. OpenPopup shows one of the two and hides the other, so they
    // must not both be made visible.
    skipTutorialButton.Place({1.0f, 0.0f}, {-RowLeft, 1092.0f}, halfButton, {1.0f, 0.0f});
    skipTutorialButton.visible = false;
    closeButton.Place({0.5f, 0.0f}, {0.0f, 1212.0f}, {RowWidth, 104.0f}, {0.5f, 0.0f});

    resetWarning.Place({0.5f, 0.5f}, {0.0f, 0.0f}, WarningSize);
    StyleParchmentPanel(resetWarning);
    AddHeading(resetWarning, "SettingsPopup.resetWarningTitle", "Reset the guild?", 76.0f);
    auto& warningText = resetWarning.Add<Label>("SettingsPopup.resetWarningText",
                                                "This run ends here. Its records count towards the achievements, and the New Game Plus store opens before the next run.");
    // Four lines between the heading and the buttons, smaller rather than over either.
    warningText.StretchHorizontally(0.0f, 274.0f, 260.0f, RowLeft, RowLeft);
    warningText.fontSize = Style::FontBody;
    warningText.minFontSize = Style::FontSmall;
    warningText.color = Style::InkSoft;
    const Vec2 warningButton{(WarningSize.x - 2.0f * RowLeft - Style::SpaceM) / 2.0f, 120.0f};
    resetCancelButton.Place({0.0f, 1.0f}, {RowLeft, -56.0f}, warningButton, {0.0f, 1.0f});
    resetConfirmButton.Place({1.0f, 1.0f}, {-RowLeft, -56.0f}, warningButton, {1.0f, 1.0f});

    // The handlers ignore the value passed in and read the control itself, so they can also be
    // called directly. The callbacks capture this, so the popup must still exist whenever a
    // control fires.
    bgmSlider.onValueChanged = [this](float) { OnChangeBgmVolume(); };
    seSlider.onValueChanged = [this](float) { OnChangeSeVolume(); };
    bgmMuteToggle.onValueChanged = [this](bool) { MuteBGM(); };
    seMuteToggle.onValueChanged = [this](bool) { MuteSE(); };
    warningToggle.onValueChanged = [this](bool) { WarningFire(); };
    largeTextToggle.onValueChanged = [this](bool) { LargeText(); };
    fastToggle.onValueChanged = [this](bool) { FastAnimations(); };
    recordToggle.onValueChanged = [this](bool) { RecordSession(); };
    vibrationToggle.onValueChanged = [this](bool) { Vibration(); };
    fullScreenToggle.onValueChanged = [this](bool) { SetFullScreenSetting(Prefs(), fullScreenToggle.IsOn()); };
#ifdef __EMSCRIPTEN__
    // The page is as large as the browser makes it: the game has no full screen of its own there.
    fullScreenToggle.visible = false;
    // The row labels are not kept as members and are found by name. The name must match the one
    // given in the initialiser list; otherwise the label simply stays on screen without its
    // switch.
    if (Node* label = panel.FindChild("SettingsPopup.fullScreenLabel")) label->visible = false;
    // Nor does it record sessions.
    recordToggle.visible = false;
    if (Node* label = panel.FindChild("SettingsPopup.recordLabel")) label->visible = false;
#endif
    // Wraps an action so that the click sounds first. The action is copied into the returned
    // callback, which keeps it after this constructor has ended.
    const auto withClick = [](auto action) {
        return [action] {
            SoundEffect::PlaySound("button");
            action();
        };
    };
    // The back key closes the topmost of the two: the confirmation, then the settings.
    screen.onBack = [this] { ClosePopup(); };
    resetWarning.Parent()->onBack = [this] { CloseResetWarning(); };
    helpButton.onClick = withClick([this] { Help(); });
    resetButton.onClick = withClick([this] { OpenResetWarning(); });
    closeButton.onClick = withClick([this] { ClosePopup(); });
    resetConfirmButton.onClick = withClick([this] { Reset(); });
    resetCancelButton.onClick = withClick([this] { CloseResetWarning(); });
    skipTutorialButton.onClick = withClick([this] { OpenSkipTutorialWarning(); });
    skipTutorialWarning.confirm.onClick = withClick([this] { SkipTutorial(); });
    skipTutorialWarning.cancel.onClick = withClick([this] { CloseSkipTutorialWarning(); });
    exportButton.onClick = withClick([] {
        // Looked up at each click, not now, so the transfer popup may be made after the settings
        // or be absent, in which case the click only sounds.
        if (SaveTransferPopup::current != nullptr) SaveTransferPopup::current->Export();
    });
    importButton.onClick = withClick([] {
        if (SaveTransferPopup::current != nullptr) SaveTransferPopup::current->Import();
    });
}

// The text scale and the pace are static and outlive this object. Without this, a later game would
// start with the last player's choices until its own were applied.
SettingsPopup::~SettingsPopup() {
    Label::textScale = 1.0f;
    Pace::SetFast(false);
}

// Works once: a second call raises an error in AttachTo. The nodes do not move in memory when the
// scene takes them over, so the member references stay valid.
void SettingsPopup::Build(Node& parent) {
    root_.AttachTo(parent);
    ApplyPresentationPrefs();
}

void SettingsPopup::ApplyPresentationPrefs() {
    if (Preferences::current == nullptr) return;
    const Preferences& prefs = *Preferences::current;
    // Just the value 1 enlarges the text, to 1.2 times; a missing key gives 1.0.
    Label::textScale = prefs.GetInt(PREF_LargeText) == 1 ? LARGE_TEXT_SCALE : 1.0f;
    Pace::SetFast(prefs.GetInt(PREF_FastAnimations) == 1);
}

void SettingsPopup::InitialPrefSetup() {
    Preferences& prefs = Prefs();
    // The marker becomes -1 below, so later starts return here and keep what the player has
    // chosen.
    if (prefs.GetInt(PREF_FirstPlay) != 0) return;
    // The first start's settings reach the file in one write.
    Preferences::Batch together(prefs);
    prefs.SetInt(PREF_FirstPlay, -1);
    prefs.SetFloat(PREF_BgmPref, 0.75f);
    prefs.SetFloat(PREF_SePref, 0.75f);
    prefs.SetInt(PREF_BgmMuted, 0);
    prefs.SetInt(PREF_SeMuted, 0);
    // Has to be written as 1, because a missing key would read 0 and leave the reminder off. The
    // keys not listed here rely on that 0.
    prefs.SetInt(PREF_WarningFire, 1);
}

// Reads the store anew at each opening, since a setting can change while the popup is closed. The
// screen is shown last, once its controls are filled in.
void SettingsPopup::OpenPopup() {
    const Preferences& prefs = Prefs();
    bgmSlider.SetValue(prefs.GetFloat(PREF_BgmPref));
    seSlider.SetValue(prefs.GetFloat(PREF_SePref));
    bgmMuteToggle.SetOn(prefs.GetInt(PREF_BgmMuted) == 1);
    seMuteToggle.SetOn(prefs.GetInt(PREF_SeMuted) == 1);
    warningToggle.SetOn(prefs.GetInt(PREF_WarningFire) == 1);
    largeTextToggle.SetOn(prefs.GetInt(PREF_LargeText) == 1);
    fastToggle.SetOn(prefs.GetInt(PREF_FastAnimations) == 1);
    recordToggle.SetOn(prefs.GetInt(PREF_RecordSession) == 1);
    fullScreenToggle.SetOn(FullScreenSetting(prefs));
    // Calling an empty std::function throws, so the hook is tested before it is called. Unset
    // counts as a device that cannot buzz.
    const bool canBuzz = deviceCanBuzz && deviceCanBuzz();
    vibrationToggle.visible = canBuzz;
    if (Node* label = panel.FindChild("SettingsPopup.vibrationLabel")) label->visible = canBuzz;
    // The key stores "off", so the test is reversed: a missing key reads 0 and shows the switch
    // on.
    vibrationToggle.SetOn(prefs.GetInt(PREF_VibrationOff) != 1);
    storageText.visible = static_cast<bool>(storageKeeping);
    if (storageKeeping) {
        const StorageKeeping keeping = storageKeeping();
        storageText.SetText(keeping == StorageKeeping::Kept           ? STORAGE_KEPT_TEXT
                            : keeping == StorageKeeping::MayBeCleared ? STORAGE_MAY_BE_CLEARED_TEXT
                                                                      : STORAGE_UNKNOWN_TEXT);
    }
    // Reset and SkipTutorial hide just the screen and leave their confirmation marked visible.
    // Without these two lines it would reappear at the next opening.
    resetWarning.Parent()->visible = false;
    skipTutorialWarning.dim.visible = false;
    const bool skippable = tutorialSkippable && tutorialSkippable();
    skipTutorialButton.visible = skippable;
    resetButton.visible = !skippable;
    screen.visible = true;
}

void SettingsPopup::ClosePopup() { screen.visible = false; }

// The mute key is left alone, so moving the slider while the music is muted changes just the
// stored volume.
void SettingsPopup::OnChangeBgmVolume() {
    Prefs().SetFloat(PREF_BgmPref, bgmSlider.Value());
    BackgroundMusic::UpdateVolume();
}

void SettingsPopup::OnChangeSeVolume() {
    // Stored first, because UpdateVolume takes its value from the store. It acts on channel 1; the
    // other channels pick the volume up when they next start a sound.
    Prefs().SetFloat(PREF_SePref, seSlider.Value());
    SoundEffect::UpdateVolume();
}

// The volume keeps its own key, so switching the mute off brings back the earlier level.
void SettingsPopup::MuteBGM() {
    Prefs().SetInt(PREF_BgmMuted, bgmMuteToggle.IsOn() ? 1 : 0);
    BackgroundMusic::UpdateVolume();
}

void SettingsPopup::MuteSE() {
    Prefs().SetInt(PREF_SeMuted, seMuteToggle.IsOn() ? 1 : 0);
    SoundEffect::UpdateVolume();
}

void SettingsPopup::WarningFire() { Prefs().SetInt(PREF_WarningFire, warningToggle.IsOn() ? 1 : 0); }

void SettingsPopup::LargeText() {
    Prefs().SetInt(PREF_LargeText, largeTextToggle.IsOn() ? 1 : 0);
    // Reads back the key just written, so the write has to come first.
    ApplyPresentationPrefs();
}

void SettingsPopup::FastAnimations() {
    Prefs().SetInt(PREF_FastAnimations, fastToggle.IsOn() ? 1 : 0);
    ApplyPresentationPrefs();
}
// Changes just the key; no recording is started or stopped here.
void SettingsPopup::RecordSession() { Prefs().SetInt(PREF_RecordSession, recordToggle.IsOn() ? 1 : 0); }

// Reversed like the key itself: switch on writes 0, switch off writes 1.
void SettingsPopup::Vibration() { Prefs().SetInt(PREF_VibrationOff, vibrationToggle.IsOn() ? 0 : 1); }

void SettingsPopup::OpenResetWarning() { resetWarning.Parent()->visible = true; }

void SettingsPopup::CloseResetWarning() { resetWarning.Parent()->visible = false; }

void SettingsPopup::Reset() {
    // The settings are hidden before the game-over flow starts, so they do not stay open over it.
    ClosePopup();
    if (startPlayerResetGameOver) {
        startPlayerResetGameOver();
    } else {
        Log::Warning("The player asked for a reset, but there is no game-over screen to run it");
    }
}

void SettingsPopup::OpenSkipTutorialWarning() { skipTutorialWarning.dim.visible = true; }

void SettingsPopup::CloseSkipTutorialWarning() { skipTutorialWarning.dim.visible = false; }

// Closes the settings before the hook runs, so whatever the skip shows is not covered by them.
// With no hook set, closing is all that happens.
void SettingsPopup::SkipTutorial() {
    ClosePopup();
    if (skipTutorial) skipTutorial();
}

// The "How to play" page, over the settings.
void SettingsPopup::Help() { HelpPopup::Open(); }
