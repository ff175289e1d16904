/*
 * Builds a fixed guide page once and afterwards only shows or hides it. The constructor lays out
 * one heading and one text for each entry of the Topics table, at an even distance down the panel.
 * Open reaches the live popup through current, while the close button and the back key both end in
 * ClosePopup.
 */
#include "ui/HelpPopup.h"

#include <array>

#include "ui/ParchmentPanel.h"
#include "ui/PopupDim.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {

constexpr Vec2 PanelSize{960.0f, 1640.0f};
constexpr float Side = 64.0f;
constexpr float FirstSection = 190.0f;
// Six sections end at 190 + 6 * 214 = 1474, less the SpaceS left free under the last text, and the
// close button begins at 1640 - 48 - 120 = 1472. A seventh topic would therefore need a taller
// panel or shorter sections.
constexpr float SectionHeight = 214.0f;
constexpr float HeadingHeight = 52.0f;

struct Topic {
    // Becomes part of the node names: "swiping" gives HelpPopup.swipingHeading and
    // HelpPopup.swipingText.
    const char* part;
    const char* heading;
    const char* text;
};

// The size must match the number of entries, as a missing one would hand null pointers to the
// strings built in the constructor. The figures in the texts are plain words, so they have to be
// edited by hand when the game's rules change.
constexpr std::array<Topic, 6> Topics{{
    {"swiping", "Swiping",
     "Drag the front card right to accept it, left to turn it down. The stamp on the card tells you "
     "which; let go before it lands fully and the card comes back."},
    {"hiring", "Hiring",
     "An applicant joins for the hiring cost if the roster has room. A trait with a \"?\" may be a "
     "lie: investigate before you hire to find out."},
    {"requests", "Requests",
     "Accepting a request pays what it asks, gold or motivation, for what it offers. Turning one "
     "down costs nothing, but the one who asked may take it badly."},
    {"quests", "Quests",
     "Send a party of up to four. The success chance is written on the card; a party is away for "
     "the quest's days and comes back with gold and experience if it wins."},
    {"motivation", "Motivation",
     "Every adventurer's mood runs from 0 to 5, and a happier one does better on quests. Press and "
     "hold a face, a trait or any part marked with a small i to read what it means."},
    {"fee", "The guild fee",
     "Every evening the guild pays its fee: 50 gold at first, 150 more every five days. A guild "
     "that cannot pay is out of business."},
}};

Label& AddText(Node& parent, const std::string& name, const std::string& text, float top, float height, float size,
               Color colour) {
    auto& label = parent.Add<Label>(name, text);
    label.pivot = {0.5f, 0.0f};
    label.StretchHorizontally(0.0f, top, height, Side, Side);
    label.hAlign = HAlign::Left;
    label.vAlign = VAlign::Top;
    label.fontSize = size;
    // Text too long for its box may shrink down to this size; the section texts start only 2 above
    // it.
    label.minFontSize = Style::FontCaption;
    label.color = colour;
    return label;
}

} // namespace

HelpPopup::HelpPopup()
    : root_("HelpPopup.screen"),
      screen(*root_),
      panel([this]() -> Image& {
          // The dim is added before the panel so that it lies behind it.
          AddPopupDim(screen, "HelpPopup.dim");
          return screen.Add<Image>("HelpPopup.panel");
      }()),
      closeButton(AddStyledButton(panel, "HelpPopup.closeButton", "Close", false)) {
    screen.Stretch();
    screen.visible = false;
    screen.onBack = [this] { ClosePopup(); };

    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, PanelSize);
    StyleParchmentPanel(panel);
    panel.blocksInput = true;

    auto& title = panel.Add<Label>("HelpPopup.title", "How to play");
    title.StretchHorizontally(0.0f, 96.0f, 100.0f, Side, Side);
    title.face = FontFace::Display;
    title.fontSize = Style::FontHeading;
    title.bold = true;
    title.color = Style::Ink;

    for (std::size_t i = 0; i < Topics.size(); ++i) {
        // The third topic, i = 2, starts at 190 + 2 * 214 = 618.
        const float top = FirstSection + static_cast<float>(i) * SectionHeight;
        auto& heading = AddText(panel, std::string("HelpPopup.") + Topics[i].part + "Heading", Topics[i].heading, top,
                                HeadingHeight, Style::FontSmall + 4.0f, Style::Ink);
        heading.bold = true;
        heading.face = FontFace::Display;
        heading.wrap = false;
        AddText(panel, std::string("HelpPopup.") + Topics[i].part + "Text", Topics[i].text, top + HeadingHeight,
                SectionHeight - HeadingHeight - Style::SpaceS, Style::FontCaption + 2.0f, Style::InkSoft);
    }

    closeButton.Place({0.5f, 1.0f}, {0.0f, -48.0f}, {PanelSize.x - 2.0f * Side, 120.0f}, {0.5f, 1.0f});
    closeButton.onClick = [this] {
        // The sound belongs to the button alone; the back key closes the page without it.
        SoundEffect::PlaySound("button");
        ClosePopup();
    };
}

void HelpPopup::Build(Node& parent) { root_.AttachTo(parent); }

void HelpPopup::Open() {
    // Does nothing when no popup exists, so callers need no check of their own.
    if (current != nullptr) current->OpenPopup();
}

void HelpPopup::OpenPopup() { screen.visible = true; }

void HelpPopup::ClosePopup() { screen.visible = false; }
