#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "platform/ScrollList.h"
#include "records/UnitData.h"
#include "ui/ScreenPart.h"

// One adventurer's row of the roster list: portrait, name, class, level, motivation and
// whether they are free to go out. A touch on the row opens their details; a touch on the
// portrait shows it enlarged.
//
// Screen parts, for the adventurer's Id I:
//   UnitsListPopup.row.I                 the row (a touch opens the details)
//   UnitsListPopup.row.I.portrait        the portrait (a touch zooms it)
//   UnitsListPopup.row.I.name, .class (icon), .level ("LVL 3"), .motivation (icon)
//   UnitsListPopup.row.I.availability    "Available", "Fatigued" or "Questing"
class UnitListRowFooter {
public:
    UnitListRowFooter(Node& content, const UnitData& unit);

    void SetUnitData(const UnitData& unit);
    const UnitData& GetUnitData() const { return unit_; }
    void OnClickUnit();
    void OnClickUnitImage();
    bool IsQuesting() const;
    bool IsFatgued() const { return unit_.Fatigued; }
    bool IsAvailable() const { return !IsQuesting() && !IsFatgued(); }

    Button& row;
    Button& portrait;
    Label& name;
    Image& classIcon;
    Label& level;
    Image& motivation;
    Label& availability;

private:
    UnitData unit_;
};

// The footer of the roster list: starting a brand-new guild. Everything is wiped (achievements
// and the finished tutorial too) after a confirmation that says so.
//
// Screen parts:
//   Footer.resetButton          "New guild"
//   Footer.resetWarning         the confirmation (hidden until asked), Footer.resetWarningText,
//                               Footer.resetConfirmButton, Footer.resetCancelButton
class Footer : public Manager<Footer> {
public:
    explicit Footer(Node& parent);
    // The full reset: a brand-new guild starts on day 1 (the tutorial plays at the next launch).
    void ResetGame();
    void OpenResetWarning() { warningDim.visible = true; }
    void CloseResetWarning() { warningDim.visible = false; }
    bool IsWarningShown() const { return warningDim.IsVisibleInHierarchy(); }

    Button& resetButton;
    Image& warningDim;
    Button& resetConfirmButton;
    Button& resetCancelButton;
};

// The roster list, opened from the main screen's roster button and from the full roster's
// manage button: every adventurer, those free to go out first, and the roster's places.
//
// Screen parts:
//   UnitsListPopup.screen         whole screen (hidden when closed)
//   UnitsListPopup.panel, UnitsListPopup.title "Adventurers"
//   UnitsListPopup.capacityText   "roster/capacity", for example "2/3"
//   UnitsListPopup.emptyText      said while the roster is empty
//   UnitsListPopup.list           the rows (see UnitListRowFooter)
//   UnitsListPopup.closeButton    closes it; so does the back key
//   Footer.*                      the footer (see Footer)
class UnitsListPopup : public Manager<UnitsListPopup> {
    ScreenPart<Node> root_;

public:
    // The full reset the footer's start-over asks for: a brand-new game, day 1 begun (the day
    // cycle's, which lies above; wired at start-up).
    static inline std::function<void()> startOver;

    UnitsListPopup();
    ~UnitsListPopup();
    void Build(Node& parent);

    static void OpenUnitList();
    void ToggleUnitList(bool show);
    static bool IsActive() { return current != nullptr && current->screen.visible; }
    static void InitialScrollViewPopulate();
    static void RemoveUnitFromScrollview(const std::string& unitId);
    // Removes every row, last first, and ends when none is left.
    static RoutineHandle ClearScrollView();
    // Brings the rows in line with the roster, orders them and shows the capacity.
    void LoadDataIntoScrollView();

    // The rows in their shown order.
    std::vector<const UnitListRowFooter*> Rows() const;
    UnitListRowFooter* Row(const std::string& unitId) const;

    Node& screen;
    Image& panel;
    Label& capacityText;
    Label& emptyText;
    ScrollList& list;
    Button& closeButton;
    Footer footer;

private:
    void UpdateEmptyText();
    Routine ClearRoutine();
    std::vector<std::unique_ptr<UnitListRowFooter>> rows_;
    RoutineHandle clearing_;
};
