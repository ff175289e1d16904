#include "ui/Cutscene.h"

#include "ui/Assistant.h"
#include "ui/ParchmentPanel.h"
#include "ui/ReadableInk.h"
#include "ui/RequestReplyToast.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "ui/ToastMessage.h"
#include "ui/Typewriter.h"

namespace {

// Both tables follow the order of AssistantExpressionType. The constructor fills expressions from
// them by position and NextDialogue picks by enum value, so a changed order would show the wrong
// face.
constexpr const char* ExpressionNames[] = {"Talk", "Neutral", "Happy", "Sad"};
constexpr const char* ExpressionFiles[] = {"talk", "neutral", "happy", "sad"};

// The text box across the lower part of the screen, the portrait standing above it.
constexpr float BoxHeight = 620.0f;
constexpr float BoxBottom = 150.0f;
constexpr float PortraitSize = 820.0f;
// Beside the box, over its top right corner, when the scene leaves the screen behind in view.
constexpr float AsidePortraitSize = 340.0f;
constexpr Color OverlayFill{12, 8, 5, 200};
constexpr Color AsideOverlayFill{12, 8, 5, 90};
constexpr Vec2 ContinueSize{380.0f, 120.0f};

} // namespace

Cutscene::Cutscene()
    : root_("Cutscene.overlay"),
      overlay(*root_),
      portrait(overlay.Add<Node>("Cutscene.portrait")),
      textBox(overlay.Add<Image>("Cutscene.textBox")),
      nameText(textBox.Add<Label>("Cutscene.nameText", Assistant::Unit().Name)),
      text(textBox.Add<Label>("Cutscene.text")),
      continueButton(AddStyledButton(overlay, "Cutscene.continueButton", "Continue", true)) {
    overlay.Stretch();
    overlay.coversWindow = true;
    overlay.SetFill(OverlayFill);
    overlay.blocksInput = true;
    // The back key is the continue button, once there is something to continue (while the
    // scene waits for a toast there is not); either way it does not leave the scene.
    overlay.onBack = [this] {
        if (continueButton.IsVisibleInHierarchy()) OnClickContinue();
    };

    PlacePortrait(false);
    for (std::size_t i = 0; i < expressions.size(); ++i) {
        auto& face = portrait.Add<Image>(std::string("Cutscene.expression") + ExpressionNames[i]);
        face.Stretch();
        face.SetImage(std::string("portrait/npc/npc0_") + ExpressionFiles[i] + ".png");
        face.preserveAspect = true;
        expressions[i] = &face;
    }

    textBox.pivot = {0.5f, 1.0f};

    textBox.StretchHorizontally(1.0f, -BoxBottom, BoxHeight, Style::ScreenMargin, Style::ScreenMargin);
    StyleParchmentPanel(textBox);

    nameText.pivot = {0.5f, 0.0f};

    nameText.StretchHorizontally(0.0f, Style::SpaceL, 70.0f, Style::SpaceXL, Style::SpaceXL);
    nameText.face = FontFace::Display;
    nameText.fontSize = Style::FontHeading;
    nameText.bold = true;
    nameText.color = Style::WaxRedDark;
    nameText.hAlign = HAlign::Left;

    text.Stretch(Style::SpaceXL, Style::SpaceL + 100.0f, Style::SpaceXL, ContinueSize.y + Style::SpaceL);
    text.fontSize = Style::FontBody + 4.0f;
    text.minFontSize = Style::FontSmall;
    text.color = Style::Ink;
    text.hAlign = HAlign::Left;
    text.vAlign = VAlign::Top;
    text.wrap = true;
    text.lineSpacing = 1.12f;

    // On the foot of the text box, to the right, where the thumb rests.
    continueButton.Place({1.0f, 1.0f}, {-(Style::ScreenMargin + Style::SpaceL), -(BoxBottom + Style::SpaceM)},
                         ContinueSize, {1.0f, 1.0f});
    continueButton.onClick = [this] { OnClickContinue(); };
    continueButton.confirmsWithEnter = true;
    continueButton.visible = false;

    DisableExpressionVisibility();
    ToggleVisibility(false);
}

Cutscene::~Cutscene() {
    // The typing works on this scene's parts: it may not outlive them.
    typing_.Stop();
}

void Cutscene::Build(Node& parent) { root_.AttachTo(parent); }

void Cutscene::PlacePortrait(bool aside) {
    if (aside) {
        portrait.Place({1.0f, 1.0f}, {-(Style::ScreenMargin + Style::SpaceL), -(BoxBottom + BoxHeight - 60.0f)},
                       {AsidePortraitSize, AsidePortraitSize}, {1.0f, 1.0f});
    } else {
        portrait.Place({0.5f, 1.0f}, {0.0f, -(BoxBottom + BoxHeight - 40.0f)}, {PortraitSize, PortraitSize},
                       {0.5f, 1.0f});
    }
    overlay.SetFill(aside ? AsideOverlayFill : OverlayFill);
}

void Cutscene::ShowCutscene(const std::vector<CutsceneDialogue>& newLines, bool portraitAside) {
    if (current == nullptr || newLines.empty()) return;
    Cutscene& self = *current;
    if (self.active) {
        // The assistant finishes what she is saying first.
        self.lines.insert(self.lines.end(), newLines.begin(), newLines.end());
        return;
    }
    self.lines = newLines;
    self.PlacePortrait(portraitAside);
    self.ToggleVisibility(true);
    self.continueButton.visible = false;
    self.text.SetText("");
    self.index = 0;
    self.DisableExpressionVisibility();
    self.NextDialogue();
}

void Cutscene::NextDialogue() {
    // With two lines the index goes 0, 1, 2 as each is finished; the tap after the second finds 2
    // >= 2 and closes the scene.
    if (index >= lines.size()) {
        lines.clear();
        index = 0;
        DisableExpressionVisibility();
        ToggleVisibility(false);
        return;
    }
    DisableExpressionVisibility();
    const auto face = static_cast<std::size_t>(lines[index].Expression);
    // A value beyond the four faces leaves the portrait empty instead of reading past the array.
    if (face < expressions.size()) expressions[face]->visible = true;
    // An earlier run must end first, or two routines would write into the same label. If that run
    // was still waiting for a toast, the index has not moved, so the same line simply starts
    // again.
    typing_.Stop();
    typingStarted_ = true;
    typing_ = Routines::Start(TextAnimation());
}

bool Cutscene::IsToastInTheWay() { return ToastMessage::IsToastShowing() || RequestReplyToast::IsToastShowing(); }

Routine Cutscene::TextAnimation() {
    co_await While([] { return IsToastInTheWay(); });
    continueButton.visible = true;
    isTyping = true;
    text.SetText("");
    std::string typed;
    for (const std::string& piece : Typewriter::SplitWords(lines[index].Text)) {
        typed += piece;
        typed += ' ';
        text.SetText(ReadableColourTags(typed));
        SoundEffect::PlaySoundOnChannel("word", WORD_SOUND_CHANNEL);
        co_await Seconds(Typewriter::WordDelay(piece));
    }
    // Finishing stops this very sequence: nothing may follow it here.
    SkipTextAnimation();
}

void Cutscene::SkipTextAnimation() {
    if (!typingStarted_) return;
    typing_.Stop();
    isTyping = false;
    // The assistant's stressed words ("gold", "Fatigued") in shades that read on her parchment.
    if (index < lines.size()) text.SetText(ReadableColourTags(lines[index].Text));
    ++index;
}

void Cutscene::OnClickContinue() {
    if (isTyping) {
        SkipTextAnimation();
    } else {
        NextDialogue();
    }
}

void Cutscene::DisableExpressionVisibility() {
    for (Image* face : expressions) face->visible = false;
}

// Sets both flags together: ShowCutscene decides by active whether to queue, so it has to agree
// with what is on the screen.
void Cutscene::ToggleVisibility(bool shown) {
    overlay.visible = shown;
    active = shown;
}
