#pragma once
#include <vector>

#include "platform/Log.h"
#include "platform/Manager.h"
#include "ui/CutsceneDialogue.h"

// The assistant's dialogue scene. For now only its gate is here: routines that must not run
// while the assistant speaks (the daily bonus, quest results, objectives) wait on IsActive.
// The scene's screen, lines and typewriter join this class when the dialogue is built.
class Cutscene : public Manager<Cutscene> {
public:
    Cutscene() = default;

    // True while the scene's overlay is shown; false when there is no scene at all.
    static bool IsActive() { return current != nullptr && current->active; }

    // Until the scene's screen exists the lines are only written to the log.
    static void ShowCutscene(const std::vector<CutsceneDialogue>& lines) {
        for (const auto& line : lines) Log::Info("The assistant says: " + line.Text);
    }

    bool active = false;
};
