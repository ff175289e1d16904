#include "quests/Quest.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "quests/QuestSwipeManager.h"
#include "ui/Style.h"

// A plain quest card: its title and rewards. The full card (requirements, party, success
// chance) is built on this.
Quest& Quest::Create(Node& parent, const QuestData& data) {
    auto& card = parent.Add<Quest>("Quest.card");
    card.Stretch();
    auto& paper = card.Add<Image>("Quest.paper");
    paper.Stretch();
    paper.SetFill(Style::Parchment, Style::RadiusCard);
    auto& title = card.Add<Label>("Quest.titleText");
    title.StretchHorizontally(0.0f, 120.0f, 120.0f, 0.08f, 0.08f);
    title.fontSize = Style::FontHeading;
    title.color = Style::Ink;
    auto& tint = card.Add<Image>("Quest.tint");
    tint.Stretch();
    tint.SetFill(Style::CardTint, Style::RadiusCard);
    tint.alpha = 0.0f;
    card.tint = &tint;
    card.SetQuestData(data);
    return card;
}

void Quest::SetQuestData(const QuestData& data) {
    questData = data;
    Node::As<Label>(GetChild("Quest.titleText")).SetText(questData.JobName);
}

SwipeManager& Quest::GetSwipeManager() const { return *QuestSwipeManager::current; }
