#include "ui/MainScreen.h"

#include "platform/GameError.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {
constexpr float BottomBarHeight = 220.0f;
constexpr Vec2 BarButtonSize{236.0f, 124.0f};
constexpr int BarSlots = 4;
// The cork board of the background, where the day's cards are pinned.
constexpr float DeckCentreY = 1000.0f;
constexpr Vec2 BadgeSize{220.0f, 92.0f};

// On a window taller than the frame the beam grows, but its brass edge keeps its width.
void SliceBeam(Image& beam) {
    beam.sliceTop = 8.0f;
    beam.sliceBottom = 36.0f;
}
} // namespace

void MainScreen::Build(Scene& scene) {
    if (screen != nullptr) throw GameError("The main screen is built twice");

    background = &scene.Backdrop().Add<Image>("MainScreen.background");
    background->Stretch();
    background->SetImage("ui/background.png");
    // Cropped, not stretched: the wood keeps its grain on every window shape.
    background->cropToFill = true;

    // The beams behind the header and the bottom bar span the whole window, whatever its
    // shape: they hang on the backdrop, lined up with the top and bottom of the screen's frame
    // and reaching out to the window's edges.
    constexpr float halfHeight = Scene::ReferenceHeight / 2.0f;
    auto& headerBand = scene.Backdrop().Add<Image>("MainScreen.headerBand");
    headerBand.anchorMin = {0.0f, 0.0f};
    headerBand.anchorMax = {1.0f, 0.5f};
    headerBand.offsetMin = {0.0f, 0.0f};
    headerBand.offsetMax = {0.0f, -halfHeight + Style::HeaderHeight};
    headerBand.SetImage("ui/header.png");
    SliceBeam(headerBand);
    headerBand.shadowColor = Style::Shadow;
    headerBand.shadowOffset = {0.0f, 6.0f};
    headerBand.shadowBlur = 18.0f;
    // The header's beam, turned over: its brass edge faces the board above.
    auto& bottomBand = scene.Backdrop().Add<Image>("MainScreen.bottomBand");
    bottomBand.anchorMin = {0.0f, 0.5f};
    bottomBand.anchorMax = {1.0f, 1.0f};
    bottomBand.offsetMin = {0.0f, halfHeight - BottomBarHeight};
    bottomBand.offsetMax = {0.0f, 0.0f};
    bottomBand.SetImage("ui/header.png");
    SliceBeam(bottomBand);
    bottomBand.rotation = 180.0f;
    bottomBand.shadowColor = Style::Shadow;
    bottomBand.shadowOffset = {0.0f, 6.0f};
    bottomBand.shadowBlur = 18.0f;

    Node& root = scene.Root();
    screen = &root.Add<Node>("MainScreen.screen");
    screen->Stretch();

    headerArea = &screen->Add<Node>("MainScreen.headerArea");
    headerArea->anchorMin = {0.0f, 0.0f};
    headerArea->anchorMax = {1.0f, 0.0f};
    headerArea->offsetMin = {0.0f, 0.0f};
    headerArea->offsetMax = {0.0f, Style::HeaderHeight};

    deck = &screen->Add<Node>("PaperDecisionManager.deck");
    deck->Place({0.5f, 0.0f}, {0.0f, DeckCentreY}, Style::CardSize);

    // The number of cards left, on a small brass plate at the foot of the board.
    auto& badge = screen->Add<Image>("MainScreen.remainingBadge");
    badge.Place({0.5f, 1.0f}, {0.0f, -BottomBarHeight - Style::SpaceM}, BadgeSize, {0.5f, 1.0f});
    badge.SetFill(Style::Brass, BadgeSize.y / 2.0f);
    // Darkening only so far that the ink reads on all of it.
    badge.gradientBottom = Color{182, 137, 46, 255};
    badge.outlineWidth = 3.0f;
    badge.outlineColor = Style::WoodDark;
    badge.shadowColor = Style::Shadow;
    badge.shadowOffset = {0.0f, 5.0f};
    badge.shadowBlur = 12.0f;
    remainingText = &badge.Add<Label>("PaperDecisionManager.remainingText");
    remainingText->Stretch(Style::SpaceS, 0.0f, Style::SpaceS, 0.0f);
    remainingText->fontSize = Style::FontLarge;
    remainingText->face = FontFace::Display;
    remainingText->bold = true;
    remainingText->color = Style::Ink;
    remainingText->wrap = false;

    bottomBar = &screen->Add<Node>("MainScreen.bottomBar");
    bottomBar->anchorMin = {0.0f, 1.0f};
    bottomBar->anchorMax = {1.0f, 1.0f};
    bottomBar->offsetMin = {0.0f, -BottomBarHeight};
    bottomBar->offsetMax = {0.0f, 0.0f};
    // Four places along the bar: roster, quests, achievements, settings.
    const float spacing = (Scene::ReferenceWidth - static_cast<float>(BarSlots) * BarButtonSize.x) / static_cast<float>(BarSlots + 1);
    const auto place = [&](Button& button, int slot) {
        const float x = spacing + static_cast<float>(slot) * (BarButtonSize.x + spacing);
        button.Place({0.0f, 0.5f}, {x, Style::SpaceXS / 2.0f}, BarButtonSize, {0.0f, 0.5f});
    };
    rosterButton = &AddStyledButton(*bottomBar, "MainScreen.rosterButton", "Roster", false);
    place(*rosterButton, 0);
    rosterButton->visible = false;
    questsButton = &AddStyledButton(*bottomBar, "MainScreen.questsButton", "Quests", false);
    place(*questsButton, 1);
    questsButton->visible = false;
    achievementsButton = &AddStyledButton(*bottomBar, "MainScreen.achievementsButton", "Achievements", false);
    place(*achievementsButton, 2);
    achievementsButton->visible = false;
    settingsButton = &AddStyledButton(*bottomBar, "MainScreen.settingsButton", "Settings", false);
    place(*settingsButton, 3);
    settingsButton->onClick = [] {
        SoundEffect::PlaySound("button");
        if (SettingsPopup::current != nullptr) SettingsPopup::current->OpenPopup();
    };

    popups = &root.Add<Node>("MainScreen.popups");
    popups->Stretch();
    overlays = &root.Add<Node>("MainScreen.overlays");
    overlays->Stretch();
    top = &root.Add<Node>("MainScreen.top");
    top->Stretch();
}
