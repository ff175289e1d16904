#pragma once

// The day's deck as one value of the file: the cards or none, and how none is written.
template <class Cards, class PutAway>
struct DeckValue {
    Cards& cards;
    PutAway& putAway;
};

template <class Cards, class PutAway>
DeckValue<Cards, PutAway> DeckOf(Cards& cards, PutAway& putAway) {
    return {cards, putAway};
}

// Every value of the save file, in the order of its keys: visit(key, the field in the state,
// the field in the file's texts). The one list from which the file is written and read.
// Data is GameData or const GameData, Text GameDataText or const GameDataText.
template <class Data, class Text, class Visit>
void ForEachField(Data& data, Text& text, Visit&& visit) {
    auto deck = DeckOf(data.paperDecisionData, data.paperDecisionDataPutAway);
    visit("achievements", data.achievements, text.achievements);
    visit("tutorialComplete", data.tutorialComplete, text.tutorialComplete);
    visit("tutorialGameOverComplete", data.tutorialGameOverComplete, text.tutorialGameOverComplete);
    visit("day", data.day, text.day);
    visit("gold", data.gold, text.gold);
    visit("units", data.units, text.units);
    visit("resumesData", data.resumesData, text.resumesData);
    visit("requestsData", data.requestsData, text.requestsData);
    visit("questsData", data.questsData, text.questsData);
    visit("questsInProgress", data.questsInProgress, text.questsInProgress);
    visit("questCompleteTracker", data.questCompleteTracker, text.questCompleteTracker);
    visit("paperDecisionData", deck, text.paperDecisionData);
    visit("dayEndData", data.dayEndData, text.dayEndData);
    visit("unitCapacity", data.unitCapacity, text.unitCapacity);
    visit("achievementData", data.achievementData, text.achievementData);
    visit("newGamePlusStore", data.newGamePlusStore, text.newGamePlusStore);
    visit("ngpBoughtItems", data.ngpBoughtItems, text.ngpBoughtItems);
    visit("guildData", data.guildData, text.guildData);
    visit("treasureChestData", data.treasureChestData, text.treasureChestData);
    visit("gameOverChanceUsed", data.gameOverChanceUsed, text.gameOverChanceUsed);
    visit("dailyBonusRewarded", data.dailyBonusRewarded, text.dailyBonusRewarded);
    visit("bonusSlotAvailable", data.bonusSlotAvailable, text.bonusSlotAvailable);
    visit("unitSlotsBought", data.unitSlotsBought, text.unitSlotsBought);
}
