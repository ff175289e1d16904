#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "platform/ScrollList.h"
#include "records/QuestData.h"
#include "ui/ScreenPart.h"

// One quest under way in the list: its name, the days it still needs, its success chance, the
// gold it will bring and the adventurers away on it.
//
// Screen parts, for the row named R (QuestListPopup.row1 ...): R, R + "Name", R + "Days",
// R + "Success", R + "Gold", and per adventurer k (1 ... 4) R + "Border" + k holding
// R + "Portrait" + k, and R + "UnitName" + k
class QuestRow : public Image {
public:
    explicit QuestRow(std::string name);
    // Fills the row. A finished quest shows its whole duration, one under way the days left.
    void SetQuestData(const QuestData& quest, bool isQuestComplete);
    void ResetRow();

    QuestData questData;
    Label* nameText = nullptr;
    Label* daysText = nullptr;
    Label* successText = nullptr;
    Label* goldText = nullptr;
    std::array<Image*, 4> borders{};
    std::array<Image*, 4> portraits{};
    std::array<Label*, 4> unitNames{};
};

// The popup listing the quests under way, opened by the main screen's quests button and closed
// by its close button or the back key.
//
// Screen parts:
//   QuestListPopup.screen       the dark layer over the whole screen; hidden when closed
//   QuestListPopup.panel        the parchment panel: QuestListPopup.titleText, QuestListPopup.list
//                               (rows QuestListPopup.row1 ...), QuestListPopup.emptyText (no
//                               quest under way), QuestListPopup.closeButton
class QuestListPopup : public Manager<QuestListPopup> {
    // Made first: the parts below hang under it.
    ScreenPart<Image> root_;

public:
    static constexpr int INITIAL_ROWS = 20;

    QuestListPopup();
    ~QuestListPopup();
    // Hangs the popup into the scene and shows the main screen's quests button, which opens it.
    void Build(Node& parent, Button& questsButton);

    // The empty rows made at start-up.
    static void InitRows();
    // A new run: every row goes (with the quests of the ended run it may hold), and once the list
    // is empty the start-up rows are made again. An open popup then shows the new run's list.
    static RoutineHandle ClearScrollView();
    void ToggleQuest(bool activeStatus);
    bool IsActive() const { return screen.visible; }
    // Fills one row per quest under way (adding rows when there are more quests than rows).
    void LoadDataIntoScrollView();

    Image& screen;
    Image& panel;
    Label& titleText;
    ScrollList& list;
    Label& emptyText;
    Button& closeButton;
    std::vector<QuestRow*> rows;

private:
    void AddRow();
    Routine ClearRows();
    Routine WatchBackKey();
    RoutineHandle backKey_;
    RoutineHandle clearing_;
};
