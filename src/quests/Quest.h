#pragma once
#include "day/PaperCard.h"
#include "quests/QuestData.h"

// The quest card: title, difficulty, duration, gold, experience, requirements and the success
// chance of the assigned party with its explanation lines.
class Quest : public PaperCard {
public:
    // Builds a quest card for `data` under `parent` (the deck area) and returns it.
    static Quest& Create(Node& parent, const QuestData& data);

    explicit Quest(std::string name) : PaperCard(std::move(name)) {}

    void SetQuestData(const QuestData& data);
    PaperDecision GetPaperData() const override { return questData; }
    SwipeManager& GetSwipeManager() const override;

    QuestData questData;
};
