#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "platform/ScrollList.h"
#include "progression/NGPStoreItemInfoSystem.h"
#include "ui/ScreenPart.h"

class NewGamePlusPopup;

// One perk of the store: a touch ticks it (paying its cost from the visit's balance) or
// unticks it (paying it back). A locked perk lies under its lock cover, which takes the touch.
//
// Screen parts, for the perk's enumeration name N:
//   NewGamePlusPopup.row.N               the row (a touch selects)
//   NewGamePlusPopup.row.N.picture       the perk's picture
//   NewGamePlusPopup.row.N.name / .description
//   NewGamePlusPopup.row.N.cost          the price in points, hidden while ticked
//   NewGamePlusPopup.row.N.tick          shown while ticked
//   NewGamePlusPopup.row.N.lock          the lock cover, NewGamePlusPopup.row.N.lockText
//                                        "Requires\nDay D"
class NGPRow {
public:
    NGPRow(NewGamePlusPopup& store, Node& content, NGPStoreItem item);

    void SetNGPStoreItemInfo(const NGPStoreItemInfo& info);
    void Lock();
    void Unlock();
    void OnClickItem();
    void ClearTick();

    const NGPStoreItemInfo& ItemInfo() const { return itemInfo; }
    bool IsTicked() const { return tick.visible; }
    bool IsLocked() const { return lock.visible; }

    NGPStoreItemInfo itemInfo;
    Button& row;
    Label& name;
    Label& description;
    Image& picture;
    Label& cost;
    Image& tick;
    Image& lock;
    Label& lockText;

private:
    NewGamePlusPopup& store_;
};

// The New Game Plus store, between a run's game over and the next run: perks for the next run
// bought with the achievement points. Closing it starts the next run; points left unspent turn
// into gold.
//
// Screen parts:
//   NewGamePlusPopup.screen        whole screen (hidden when closed)
//   NewGamePlusPopup.panel, NewGamePlusPopup.title "New Game Plus"
//   NewGamePlusPopup.balanceText   the points left to spend on this visit
//   NewGamePlusPopup.list          the perk rows (see NGPRow)
//   NewGamePlusPopup.closeButton   "Start next run"; the back key does the same
class NewGamePlusPopup : public Manager<NewGamePlusPopup> {
    ScreenPart<Node> root_;

public:
    // The run reset with the perks bought and the points left, once the player leaves the
    // store (the day cycle's, which lies above; wired at start-up).
    static inline std::function<void(std::vector<NGPStoreItem> bought, int pointsLeft)> resetRun;

    NewGamePlusPopup();
    ~NewGamePlusPopup();
    void Build(Node& parent);

    // Start-up: one row per perk in value order.
    static void InitNewGamePlusStore();
    // The game over's end, and start-up while the store is pending. The first visit of a save
    // is preceded by the assistant's introduction.
    static void OpenNewGamePlusStore();
    static bool IsActive() { return current != nullptr && current->screen.visible; }

    void AddAchievementPoints(int value);
    int GetAchievementPoints() const { return achievementPoints; }
    void UpdateRowsCostText();
    void CloseNewGamePlusStore();

    // The rows in their shown order.
    const std::vector<NGPRow*>& Rows() const { return order_; }
    NGPRow* Row(NGPStoreItem item) const;

    int achievementPoints = 0;
    bool closeButtonIsActive = false;

    Node& screen;
    Image& panel;
    Label& balanceText;
    ScrollList& list;
    Button& closeButton;

private:
    void Open();
    Routine Introduction();
    Routine CloseSequence();
    std::vector<std::unique_ptr<NGPRow>> rows_;
    std::vector<NGPRow*> order_;
    RoutineHandle introduction_;
    RoutineHandle closing_;
};
