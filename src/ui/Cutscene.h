#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// The assistant's four faces while she speaks.
enum class AssistantExpressionType { Talk = 0, Neutral = 1, Happy = 2, Sad = 3 };

// One line of the assistant's dialogue and her face while it shows.
struct CutsceneDialogue {
    AssistantExpressionType Expression = AssistantExpressionType::Talk;
    std::string Text;

    bool operator==(const CutsceneDialogue&) const = default;
};

// The assistant's dialogue scene: a full-screen overlay with her picture, a text box in which
// each line is typed word by word (the "word" sound on channel 2, a longer breath after a
// clause), and a continue button. A tap on continue while a line is typed shows it whole; a
// tap on a whole line moves on; after the last line the scene closes. The back key is the
// continue button. Typing waits while a toast or a speech toast shows.
//
// A scene opened while another still shows is queued: its lines follow the showing ones.
//
// Screen parts:
//   Cutscene.overlay          full-screen dark layer that takes every touch; hidden when idle
//   Cutscene.portrait         the assistant's picture: Cutscene.expressionTalk,
//                             Cutscene.expressionNeutral, Cutscene.expressionHappy,
//                             Cutscene.expressionSad (one shows at a time)
//   Cutscene.textBox          the parchment box holding Cutscene.nameText (her name) and
//                             Cutscene.text (the line, typed)
//   Cutscene.continueButton   Cutscene.continueButtonText "Continue"; hidden until typing starts
class Cutscene : public Manager<Cutscene> {
    // Made first: the parts below hang under it.
    ScreenPart<Image> root_;

public:
    static constexpr int WORD_SOUND_CHANNEL = 2;

    Cutscene();
    ~Cutscene();
    // Hangs the scene into the scene tree, above the popups and below the toasts.
    void Build(Node& parent);

    // Opens a scene of these lines (or queues them behind the scene that shows). No lines,
    // no scene.
    // With portraitAside the assistant speaks about a screen she leaves in view: her picture
    // small beside the box's top edge, the screen behind only lightly dimmed (queued lines keep
    // the layout of the scene that shows).
    static void ShowCutscene(const std::vector<CutsceneDialogue>& lines, bool portraitAside = false);
    // True while the scene's overlay is shown; false when there is no scene at all.
    static bool IsActive() { return current != nullptr && current->active; }

    // The continue button: finishes the line being typed, or goes to the next one.
    void OnClickContinue();
    // Shows the line at the index, or closes the scene after the last one.
    void NextDialogue();
    // Shows the whole line at once and moves the index past it; nothing when no line was ever
    // typed.
    void SkipTextAnimation();
    void DisableExpressionVisibility();
    void ToggleVisibility(bool shown);
    // Where the portrait stands and how dark the overlay is: the large picture above the box,
    // or the small one beside it.
    void PlacePortrait(bool aside);

    bool IsTyping() const { return isTyping; }
    std::size_t LineIndex() const { return index; }

    bool active = false;
    std::vector<CutsceneDialogue> lines;
    std::size_t index = 0;
    bool isTyping = false;

    Image& overlay;
    Node& portrait;
    std::array<Image*, 4> expressions{};
    Image& textBox;
    Label& nameText;
    Label& text;
    Button& continueButton;

private:
    Routine TextAnimation();
    static bool IsToastInTheWay();

    bool typingStarted_ = false;
    RoutineHandle typing_;
};
