#pragma once
#include "platform/Manager.h"

// Starts the game once the scene's objects all exist: opens the save file, applies the
// stored preferences, builds the screens from the state, resumes the run where the player
// left it (or starts over while the tutorial was never finished) and finally lifts the
// opening day curtain. One of the persistent singletons.
// Stopgap until the tutorial exists: a new guild that starts without the tutorial counts as
// past it, so that a relaunch resumes the run instead of resetting it (the reset for an
// unfinished tutorial stays in place for the day the tutorial comes). The tutorial removes
// this switch, and the one place that reads it in Start.
inline constexpr bool NEW_GUILD_SKIPS_TUTORIAL = true;

class GameStartManager : public PersistentManager<GameStartManager> {
public:
    GameStartManager() = default;

    // The start-up sequence. Run once per launch, after every manager has registered.
    static void Start();
};
