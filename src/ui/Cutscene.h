#pragma once
#include "platform/Manager.h"

// The assistant's dialogue scene. For now only its gate is here: routines that must not run
// while the assistant speaks (the daily bonus, quest results, objectives) wait on IsActive.
// The scene's screen, lines and typewriter join this class when the dialogue is built.
class Cutscene : public Manager<Cutscene> {
public:
    Cutscene() = default;

    // True while the scene's overlay is shown; false when there is no scene at all.
    static bool IsActive() { return current != nullptr && current->active; }

    bool active = false;
};
