#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "platform/ScrollList.h"
#include "quests/PartySlot.h"
#include "quests/QuestUnitRow.h"
#include "records/UnitData.h"
#include "ui/ScreenPart.h"

class Quest;

// The party screen, opened from a slot of the front quest card: every adventurer of the roster
// as a row, the quest's slots and requirements above them and the success chance at the foot.
// A row tap puts the adventurer into the first free slot, a slot tap (or the row's "ASSIGNED"
// overlay) takes them out again, and every change goes to the card at once, which works out
// the chance, the days and the ticks again; the screen mirrors what the card shows. Closing
// keeps the party on the card; quick start closes and sends the party off. The rows stay
// between openings and are brought up to date each time the screen opens.
//
// Screen parts:
//   QuestUnitList.screen           the whole screen (hidden when closed)
//   QuestUnitList.dim              darkening behind the panel; swallows touches
//   QuestUnitList.panel            the parchment panel
//   QuestUnitList.titleText        "Assign Party", over QuestUnitList.questText (the quest's title)
//   QuestUnitList.slot1 ... slot4  the party slots (slot N while the party limit is at least N):
//                                  QuestUnitList.slotNText ("+" while empty),
//                                  QuestUnitList.slotNPortrait, QuestUnitList.slotNShade and
//                                  QuestUnitList.slotNName (a filled slot; see PartySlot)
//   QuestUnitList.classReq1 ... 4  the classes asked for, tinted as on the card;
//                                  QuestUnitList.anyClassText ("Any class") when none is
//   QuestUnitList.element1, element2
//                                  the elements asked for: QuestUnitList.elementNIcon,
//                                  QuestUnitList.elementNText (what the party lacks, "x2"),
//                                  QuestUnitList.elementNName, QuestUnitList.elementNTick
//   QuestUnitList.sortButton       opens the sort window
//   QuestUnitList.list             the rows (QuestUnitList.row.<adventurer Id>, see QuestUnitRow)
//   QuestUnitList.footer           QuestUnitList.successCaption ("Success Chance"),
//                                  QuestUnitList.successChanceText ("85%", in the card's colour),
//                                  QuestUnitList.closeButton, QuestUnitList.quickStartButton
//   QuestUnitList.sortWindow       QuestUnitList.sortDim (a tap closes the window),
//                                  QuestUnitList.sortPanel with QuestUnitList.sortTitle,
//                                  QuestUnitList.sortByName, sortByMotivation, sortByWarrior,
//                                  sortByArcher, sortByMage, sortByRogue, sortByEarth,
//                                  sortByFire, sortByWater and QuestUnitList.sortCloseButton
// A button's caption is its name + "Text" (QuestUnitList.closeButtonText).
// The back key closes the sort window when it is open, otherwise the screen.
class QuestUnitList : public Manager<QuestUnitList> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    static constexpr const char* NO_ADVENTURERS_TEXT = "Cannot start quest with no adventurers";
    // The fields the sort window sorts by, in the window's order.
    static constexpr std::array<const char*, 9> SORT_FIELDS{"Name",    "Motivation", "Warrior", "Archer", "Mage",
                                                            "Rogue",   "Earth",      "Fire",    "Water"};

    QuestUnitList();
    ~QuestUnitList();
    // Hangs the screen into the popup layer of the main screen and starts listening for the
    // back key.
    void Build(Node& parent);

    // ---- Class-level operations (on `current`)
    // Start-up: the rows of the roster.
    static void InitialScrollViewPopulate();
    // Opens the screen for the front quest card.
    static void OpenUnitList();
    // The assigned overlay's tap: the first slot holding this adventurer is emptied.
    static void RemoveUnitViaUnitData(const UnitData& unit);
    // An adventurer has left the roster: their row goes.
    static void RemoveUnitFromScrollview(const std::string& unitId);
    // An adventurer has left the guild: every party not yet sent lets them go, the screen's
    // slots and those of the quest cards on the board, so that no card names someone who is
    // not there.
    static void RemoveUnitFromParties(const std::string& unitId);
    // The run starts over: every row goes (they are made again at the next opening).
    static RoutineHandle ClearScrollView();
    static bool IsOpen() { return current != nullptr && current->screen.visible; }

    // ---- The party
    void SetUnitsAsQuestUnits();
    // Brings the rows up to date with the roster and the quests under way, and orders them:
    // assigned first, then the available, the fatigued and those away on a quest.
    void LoadDataIntoScrollView();
    void UpdateSlots();
    void AddUnitToQuest(const UnitData& unit);
    void RemoveUnitViaSlotNum(int index);
    void UpdateQuestUnits();
    void UpdateAssignedUnits();
    void UpdateRequirements();
    void CloseUnitList();
    // The back key.
    void CloseCurrentWindow();
    void OnClickQuickStart();

    // ---- Sorting
    void ToggleSortWindowChildrenActive(bool activeStatus);
    void SortByField(const std::string& fieldName);
    void SortUnavailableUnitsToTheBottom();
    void ToggleUnitsInQuest();
    void ToggleFatiguedUnits();

    // The rows in list order.
    std::vector<QuestUnitRow*> Rows() const;
    QuestUnitRow* FindRow(const std::string& unitId) const;
    bool IsSortWindowOpen() const { return sortWindow.visible; }

    // The screen's slots; the card is told of every change.
    std::array<std::optional<UnitData>, 4> units;

    struct ElementDisplay {
        Node* box = nullptr;
        Image* icon = nullptr;
        Label* value = nullptr;
        Label* name = nullptr;
        Node* tick = nullptr;
    };

    Node& screen;
    Image& panel;
    Label& questText;
    ScrollList& list;
    Label& successChanceText;
    Button& closeButton;
    Button& quickStartButton;
    Button& sortButton;
    Node& sortWindow;
    std::array<PartySlot, 4> slots{};
    std::array<Image*, 4> classImages{};
    Label* anyClassText = nullptr;
    std::array<ElementDisplay, 2> elements{};

private:
    void BuildSlots();
    void BuildRequirements();
    void BuildFooter();
    void BuildSortWindow();
    int ShownSlotCount() const;
    void DrawSlots();
    void ReorderRows(std::vector<QuestUnitRow*> rows);
    Routine QuickStart();
    Routine WatchBackKey();
    Routine ClearRows();

    RoutineHandle backKey_;
    RoutineHandle quickStart_;
    RoutineHandle clear_;
};
