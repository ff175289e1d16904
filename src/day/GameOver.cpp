#include "day/GameOver.h"

#include "core/LoadUtility.h"
#include "platform/Log.h"
#include "ui/ParchmentPanel.h"
#include "ui/Style.h"

GameOver::GameOver()
    : root_("GameOver.tint"),
      tint(*root_),
      panel(tint.Add<Image>("GameOver.panel")),
      titleText(panel.Add<Label>("GameOver.titleText", "Out of business")),
      text(panel.Add<Label>("GameOver.text", "The guild could not pay its fee.")) {
    tint.Stretch();
    tint.coversWindow = true;
    tint.SetFill(Color{12, 8, 5, 225});
    tint.blocksInput = true;
    // The end of a run is not left with the back key.
    tint.onBack = [] {};

    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 460.0f});
    StyleParchmentPanel(panel);

    titleText.StretchHorizontally(0.0f, 150.0f, 140.0f, Style::SpaceXL, Style::SpaceXL);
    titleText.face = FontFace::Display;
    titleText.fontSize = Style::FontTitle;
    titleText.bold = true;
    titleText.color = Style::WaxRedDark;
    titleText.wrap = false;
    titleText.minFontSize = Style::FontHeading;

    text.StretchHorizontally(0.0f, 300.0f, 120.0f, Style::SpaceXL, Style::SpaceXL);
    text.fontSize = Style::FontBody;
    text.color = Style::InkSoft;

    ToggleVisibility(false);
}

void GameOver::Build(Node& parent) { root_.AttachTo(parent); }

void GameOver::GameOverInit() {
    Log::Info("The guild is out of business on day " + std::to_string(LoadUtility::GetDay()));
    if (current != nullptr) current->ToggleVisibility(true);
}

bool GameOver::IsShown() { return current != nullptr && current->tint.visible; }

void GameOver::ToggleVisibility(bool shown) { tint.visible = shown; }
