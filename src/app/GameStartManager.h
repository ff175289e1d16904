#pragma once
#include "platform/Manager.h"

// Starts the game once the scene's objects all exist: opens the save file, applies the
// stored preferences, builds the screens from the state, resumes the run where the player
// left it (or starts over while the tutorial was never finished) and finally lifts the
// opening day curtain. One of the persistent singletons.
class GameStartManager : public PersistentManager<GameStartManager> {
public:
    GameStartManager() = default;

    // The start-up sequence. Run once per launch, after every manager has registered.
    static void Start();

    // A brand-new guild starts past the tutorial (a launch option for checks of the regular day).
    bool newGuildSkipsTutorial = false;
};
