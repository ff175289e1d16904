#pragma once
#include <string>

// The assistant's four pictures.
enum class AssistantExpressionType { Talk = 0, Neutral = 1, Happy = 2, Sad = 3 };

// One line the assistant says, with her picture while it shows.
struct CutsceneDialogue {
    AssistantExpressionType Expression = AssistantExpressionType::Talk;
    std::string Text;
};
