#pragma once
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "ui/ScreenPart.h"

// The end of a run: the guild could not pay its fee. For now a dark screen with the news; the
// assistant's dialogue, the emergency fund and the New Game Plus store join this class when the
// game over is built. The state is left as the failed day end stored it (gold 0, the day's
// breakdown and the used-up deck kept).
//
// Screen parts:
//   GameOver.tint       full-screen dark layer that takes every touch; hidden when idle
//   GameOver.panel      the parchment panel in the middle
//   GameOver.titleText  "Out of business"
//   GameOver.text       a line under the title
class GameOver : public Manager<GameOver> {
    // Made first: the parts below hang under it.
    ScreenPart<Image> root_;

public:
    GameOver();
    // Hangs the screen into the scene, above the day-end screen.
    void Build(Node& parent);

    // Starts the game over; without a game-over screen it is only logged.
    static void GameOverInit();
    // Whether the game-over screen shows.
    static bool IsShown();
    void ToggleVisibility(bool shown);

    Image& tint;
    Image& panel;
    Label& titleText;
    Label& text;
};
