#pragma once
#include <string>
#include <vector>

#include "platform/Manager.h"

// The assistant's four faces while she speaks.
enum class AssistantExpressionType { Talk = 0, Neutral = 1, Happy = 2, Sad = 3 };

// One line of the assistant's dialogue and her face while it shows.
struct CutsceneDialogue {
    AssistantExpressionType Expression = AssistantExpressionType::Talk;
    std::string Text;

    bool operator==(const CutsceneDialogue&) const = default;
};

// The assistant's dialogue scene. For now only its gate and its lines are here: routines that
// must not run while the assistant speaks (the daily bonus, quest results, objectives) wait on
// IsActive. The scene's screen and typewriter join this class when the dialogue is built.
class Cutscene : public Manager<Cutscene> {
public:
    Cutscene() = default;

    static void ShowCutscene(const std::vector<CutsceneDialogue>& lines) {
        if (current == nullptr || lines.empty()) return;
        current->lines = lines;
        current->active = true;
    }
    // True while the scene's overlay is shown; false when there is no scene at all.
    static bool IsActive() { return current != nullptr && current->active; }

    bool active = false;
    std::vector<CutsceneDialogue> lines;
};
