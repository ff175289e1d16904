/*
 * Builds the roster popup: a scrolling list with a row per adventurer, a count of places taken,
 * and a footer button that starts a new guild after a warning. Opening it goes through
 * ToggleUnitList, which reloads the roster into the rows before the screen shows; a row then leads
 * on to the details panel or the enlarged portrait. Rows outlive a closing of the popup, so later
 * loads refill the known ones and append the new. A load never takes a row away: departures go
 * through RemoveUnitFromScrollview or ClearScrollView. The static entry points work on the current
 * popup and do nothing when there is none.
 */
#include "units/UnitsListPopup.h"

#include <algorithm>

#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "platform/GameError.h"
#include "ui/BackKey.h"
#include "ui/GameLook.h"
#include "ui/ListRow.h"
#include "ui/MainScreen.h"
#include "ui/ParchmentPanel.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "units/MaxSlotPopup.h"
#include "units/UnitDetailsSingle.h"

namespace {
constexpr Vec2 PanelSize{980.0f, 1640.0f};
constexpr float RowHeight = 170.0f;
// Centred in a row 170 high, the portrait leaves 15 above and below.
constexpr float PortraitSize = 140.0f;
constexpr Color QuestingColor{204, 102, 0, 255};
constexpr Color FatiguedColor{128, 128, 128, 255};
constexpr Color AvailableColor{0, 102, 0, 255};

// The unit's id keeps the node names of different rows apart, and the parts add their own suffix:
// id "u7" gives "UnitsListPopup.row.u7.portrait".
std::string RowName(const std::string& id) { return "UnitsListPopup.row." + id; }

// The screens in front of the roster list take the back key first.
bool SomethingInFront() { return UnitDetailsSingle::IsShown() || UnitImageZoom::IsShown(); }
} // namespace

// --- A row ------------------------------------------------------------------------------

UnitListRowFooter::UnitListRowFooter(Node& content, const UnitData& unit)
    : row(content.Add<Button>(RowName(unit.Id))),
      portrait(row.Add<Button>(RowName(unit.Id) + ".portrait")),
      name(AddRowLabel(row, RowName(unit.Id) + ".name", {200.0f, 20.0f}, {440.0f, 64.0f}, Style::FontBody)),
      classIcon(row.Add<Image>(RowName(unit.Id) + ".class")),
      level(AddRowLabel(row, RowName(unit.Id) + ".level", {280.0f, 94.0f}, {200.0f, 56.0f}, Style::FontSmall)),
      motivation(row.Add<Image>(RowName(unit.Id) + ".motivation")),
      availability(AddRowLabel(row, RowName(unit.Id) + ".availability", {620.0f, 50.0f}, {250.0f, 64.0f}, Style::FontSmall)) {
    StyleListRow(row, RowHeight);
    row.pressedScale = 0.98f;
    // The handlers capture this, so the row object must keep its address. The list holds rows
    // through unique_ptr, and growing or sorting it moves the pointers, not the rows.
    row.onClick = [this] { OnClickUnit(); };
    portrait.Place({0.0f, 0.5f}, {Style::SpaceM, 0.0f}, {PortraitSize, PortraitSize}, {0.0f, 0.5f});
    portrait.preserveAspect = true;
    portrait.onClick = [this] { OnClickUnitImage(); };
    name.bold = true;
    classIcon.Place({0.0f, 0.0f}, {200.0f, 92.0f}, {60.0f, 60.0f}, {0.0f, 0.0f});
    classIcon.preserveAspect = true;
    // The lower line of the row runs from the class icon (200 to 260) over the level (280 to 480)
    // to this icon (500 to 564), so a wider level text needs both its neighbours checked.
    motivation.Place({0.0f, 0.0f}, {500.0f, 88.0f}, {64.0f, 64.0f}, {0.0f, 0.0f});
    motivation.preserveAspect = true;
    availability.bold = true;
    availability.hAlign = HAlign::Right;
    SetUnitData(unit);
}

void UnitListRowFooter::SetUnitData(const UnitData& unit) {
    // Stored first because IsQuesting below reads unit_, not the argument; set later, the label
    // would be chosen for the previous data.
    unit_ = unit;
    portrait.SetImage(GameLook::GetUnitImageAsSprite(unit));
    name.SetText(unit.Name);
    classIcon.SetImage(GameLook::GetClassSprite(unit.Class));
    level.SetText("LVL " + std::to_string(unit.Level));
    motivation.SetImage(GameLook::GetMotivationSpriteForUnit(unit));
    // The quest is tested before fatigue, so an adventurer who is both away and fatigued reads
    // "Questing".
    if (IsQuesting()) {
        availability.SetText("Questing");
        availability.color = QuestingColor;
    } else if (unit.Fatigued) {
        availability.SetText("Fatigued");
        availability.color = FatiguedColor;
    } else {
        availability.SetText("Available");
        availability.color = AvailableColor;
    }
}

// Asks the quests afresh on each call, so the answer can change while the label still shows what
// the last SetUnitData found.
bool UnitListRowFooter::IsQuesting() const { return RosterQueries::IsUnitInQuest(unit_); }

// Passes on the data of the last fill, so a row must be refilled after its unit changes or the
// panel opens with old values.
void UnitListRowFooter::OnClickUnit() {
    SoundEffect::PlaySound("button");
    UnitDetailsSingle::DisplayUnitDetails(unit_);
}

void UnitListRowFooter::OnClickUnitImage() {
    SoundEffect::PlaySound("button");
    UnitImageZoom::DisplayUnitImage(unit_);
}

// --- The footer -------------------------------------------------------------------------

Footer::Footer(Node& parent)
    : resetButton(AddStyledButton(parent, "Footer.resetButton", "New guild", false)),
      warningDim([&]() -> Image& {
          // Attached to the parent's parent, beside the panel instead of inside it, so the parent
          // handed to the footer must already have a parent of its own.
          auto& dim = AddPopupDim(*parent.Parent(), "Footer.resetDim");
          dim.visible = false;
          return dim;
      }()),
      resetConfirmButton([&]() -> Button& {
          // The warning is built inside this initialiser, and the cancel button later finds it
          // through resetConfirmButton.Parent(). Members initialise in declaration order, so the
          // dim, the confirm button and the cancel button must stay declared in that order.
          auto& warning = warningDim.Add<Image>("Footer.resetWarning");
          warning.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {860.0f, 640.0f});
          StyleParchmentPanel(warning);
          auto& title = warning.Add<Label>("Footer.resetWarningTitle", "Start a brand-new guild?");
          title.StretchHorizontally(0.0f, 70.0f, 90.0f, Style::SpaceXL, Style::SpaceXL);
          title.face = FontFace::Display;
          title.fontSize = Style::FontHeading;
          title.minFontSize = Style::FontBody;
          title.bold = true;
          title.color = Style::Ink;
          title.wrap = false;
          auto& text = warning.Add<Label>(
              "Footer.resetWarningText",
              "Everything is wiped: the adventurers, the gold, the day, every achievement and its points, and "
              "the finished tutorial. Day 1 begins at once with 1000 gold.");
          text.StretchHorizontally(0.0f, 190.0f, 230.0f, Style::SpaceXL, Style::SpaceXL);
          text.fontSize = Style::FontSmall;
          text.color = Style::InkSoft;
          auto& confirm = AddStyledButton(warning, "Footer.resetConfirmButton", "Wipe all", true);
          confirm.Place({1.0f, 1.0f}, {-Style::SpaceXL, -56.0f}, {340.0f, 120.0f}, {1.0f, 1.0f});
          return confirm;
      }()),
      resetCancelButton(AddStyledButton(*resetConfirmButton.Parent(), "Footer.resetCancelButton", "Cancel", false)) {
    resetCancelButton.Place({0.0f, 1.0f}, {Style::SpaceXL, -56.0f}, {340.0f, 120.0f}, {0.0f, 1.0f});
    resetButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        OpenResetWarning();
    };
    resetCancelButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        CloseResetWarning();
    };
    resetConfirmButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        ResetGame();
    };
}

// Closes the warning and the list before calling startOver, so neither is left open over the new
// guild. The direct CloseResetWarning covers the case without a current popup; with one,
// ToggleUnitList closes the warning again, harmlessly. With no startOver set, nothing is wiped.
void Footer::ResetGame() {
    CloseResetWarning();
    if (UnitsListPopup::current != nullptr) UnitsListPopup::current->ToggleUnitList(false);
    if (UnitsListPopup::startOver) UnitsListPopup::startOver();
}

// --- The list ---------------------------------------------------------------------------

UnitsListPopup::UnitsListPopup()
    : root_("UnitsListPopup.screen"),
      screen(*root_),
      panel([this]() -> Image& {
          AddPopupDim(screen, "UnitsListPopup.dim");
          return screen.Add<Image>("UnitsListPopup.panel");
      }()),
      capacityText(panel.Add<Label>("UnitsListPopup.capacityText")),
      emptyText(panel.Add<Label>("UnitsListPopup.emptyText", "No adventurers yet. Swipe an applicant right to hire.")),
      list(panel.Add<ScrollList>("UnitsListPopup.list")),
      closeButton(AddStyledButton(panel, "UnitsListPopup.closeButton", "Close", false)),
      footer(panel) {
    screen.Stretch();
    panel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, PanelSize);
    StyleParchmentPanel(panel);
    auto& title = panel.Add<Label>("UnitsListPopup.title", "Adventurers");
    title.Place({0.0f, 0.0f}, {Style::SpaceXL, 60.0f}, {600.0f, 96.0f}, {0.0f, 0.0f});
    title.hAlign = HAlign::Left;
    title.face = FontFace::Display;
    title.fontSize = Style::FontHeading;
    title.bold = true;
    title.color = Style::Ink;
    capacityText.Place({1.0f, 0.0f}, {-Style::SpaceXL, 60.0f}, {260.0f, 96.0f}, {1.0f, 0.0f});
    capacityText.hAlign = HAlign::Right;
    capacityText.face = FontFace::Display;
    capacityText.fontSize = Style::FontLarge;
    capacityText.bold = true;
    capacityText.color = Style::InkSoft;
    capacityText.wrap = false;
    emptyText.StretchHorizontally(0.0f, 400.0f, 200.0f, Style::SpaceXL, Style::SpaceXL);
    emptyText.fontSize = Style::FontBody;
    emptyText.color = Style::InkFaint;

    // The 190 clears the title, which ends at 60 + 96 = 156, and the 200 clears the bottom
    // buttons, which reach up to 40 + 128 = 168.
    list.Stretch(Style::SpaceM, 190.0f, Style::SpaceM, 200.0f);
    list.spacing = Style::SpaceS;
    // Two buttons of this width, a SpaceXL margin at either side and a SpaceM gap between them add
    // up to the panel's 980.
    const Vec2 half{(PanelSize.x - 2.0f * Style::SpaceXL - Style::SpaceM) / 2.0f, 128.0f};
    footer.resetButton.Place({0.0f, 1.0f}, {Style::SpaceXL, -40.0f}, half, {0.0f, 1.0f});
    closeButton.Place({1.0f, 1.0f}, {-Style::SpaceXL, -40.0f}, half, {1.0f, 1.0f});
    closeButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        ToggleUnitList(false);
    };
    auto& back = screen.Add<BackKey>("UnitsListPopup.back");
    // One press closes one layer: first the reset warning, then the list. Returning false leaves
    // the press to the screen in front.
    back.onBack = [this] {
        if (SomethingInFront()) return false;
        if (footer.IsWarningShown()) {
            footer.CloseResetWarning();
        } else {
            ToggleUnitList(false);
        }
        return true;
    };
    screen.visible = false;

    // Captures nothing and goes through current, so the hook holds no pointer to this popup; the
    // destructor clears it.
    MaxSlotPopup::openUnitList = [] { OpenUnitList(); };
}

// ClearRoutine works on this object's rows and list, so it must not resume once they are gone.
UnitsListPopup::~UnitsListPopup() {
    clearing_.Stop();
    MaxSlotPopup::openUnitList = nullptr;
}

void UnitsListPopup::Build(Node& parent) {
    root_.AttachTo(parent);
    // The roster button is wired once, here, so the main screen must already have its button when
    // this runs; otherwise the list has to be opened another way.
    if (MainScreen::current != nullptr && MainScreen::current->rosterButton != nullptr) {
        Button& roster = *MainScreen::current->rosterButton;
        roster.visible = true;
        roster.onClick = [] {
            SoundEffect::PlaySound("button");
            OpenUnitList();
        };
    }
}

void UnitsListPopup::OpenUnitList() {
    if (current != nullptr) current->ToggleUnitList(true);
}

// Loading comes before showing, so the list never appears with stale rows. The warning closes in
// both directions, so the popup always reopens on the plain list.
void UnitsListPopup::ToggleUnitList(bool show) {
    if (show) LoadDataIntoScrollView();
    footer.CloseResetWarning();
    screen.visible = show;
}

void UnitsListPopup::InitialScrollViewPopulate() {
    if (current != nullptr) current->LoadDataIntoScrollView();
}

void UnitsListPopup::LoadDataIntoScrollView() {
    // Held in a named local because roster is reached through it and is used until the count is
    // written.
    const LoadUtility::UnitsView rosterView = LoadUtility::GetUnitsView();
    const auto& roster = *rosterView;
    for (const auto& unit : roster) {
        if (auto* row = Row(unit.Id)) {
            // Availability depends on the quests under way too: every row is filled again.
            row->SetUnitData(unit);
        } else {
            rows_.push_back(std::make_unique<UnitListRowFooter>(list.Content(), unit));
        }
    }
    capacityText.SetText(std::to_string(roster.size()) + "/" + std::to_string(LoadUtility::GetUnitCapacity()));

    const auto rank = [](const UnitListRowFooter& row) {
        // Tuples compare left to right: available rows (0 first) lead, then among the rest a row
        // that is only questing {1, 0, 1} comes before one that is only fatigued {1, 1, 0}.
        return std::tuple{row.IsAvailable() ? 0 : 1, row.IsFatgued() ? 1 : 0, row.IsQuesting() ? 1 : 0};
    };
    // Stable, so rows of equal rank keep the order they had in rows_, which is that of the
    // previous load with newcomers at the end.
    std::ranges::stable_sort(rows_, [&](const auto& a, const auto& b) { return rank(*a) < rank(*b); });
    // Sorting moved just the pointers; this brings the nodes on screen into the same order.
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->row.SetSiblingIndex(i);
    UpdateEmptyText();
    list.ScrollToTop();
}

// Goes by the rows, not the roster, so it must run after each change to rows_.
void UnitsListPopup::UpdateEmptyText() { emptyText.visible = rows_.empty(); }

// The pointers are borrowed and dangle once their row is removed or the list cleared.
std::vector<const UnitListRowFooter*> UnitsListPopup::Rows() const {
    std::vector<const UnitListRowFooter*> rows;
    for (const auto& row : rows_) rows.push_back(row.get());
    return rows;
}

// A linear search by id; null means the unit has no row yet, which makes the load add one.
UnitListRowFooter* UnitsListPopup::Row(const std::string& unitId) const {
    for (const auto& row : rows_) {
        if (row->GetUnitData().Id == unitId) return row.get();
    }
    return nullptr;
}

void UnitsListPopup::RemoveUnitFromScrollview(const std::string& unitId) {
    if (current == nullptr) return;
    auto& self = *current;
    const auto found = std::ranges::find_if(self.rows_, [&](const auto& row) { return row->GetUnitData().Id == unitId; });
    if (found == self.rows_.end()) return;
    // The new count comes from the rows, so it holds whether or not the roster has already dropped
    // the unit: 5 rows become "4/" and the capacity.
    const std::size_t before = self.rows_.size();
    (*found)->row.Destroy();
    // Erasing frees the row object, so its node has to be destroyed beforehand, while it can still
    // be reached.
    self.rows_.erase(found);
    self.capacityText.SetText(std::to_string(before - 1) + "/" + std::to_string(LoadUtility::GetUnitCapacity()));
    self.UpdateEmptyText();
}

// Stops a clearing still under way before starting another. The caller can wait on the returned
// handle, which is empty when there is no popup.
RoutineHandle UnitsListPopup::ClearScrollView() {
    if (current == nullptr) return {};
    current->clearing_.Stop();
    current->clearing_ = Routines::Start(current->ClearRoutine());
    return current->clearing_;
}

Routine UnitsListPopup::ClearRoutine() {
    while (!rows_.empty()) {
        rows_.back()->row.Destroy();
        rows_.pop_back();
    }
    UpdateEmptyText();
    Node& content = list.Content();
    // Rows_ is already empty here, but the routine finishes only when the nodes have left the
    // content too, so whoever waits on it can refill an empty list.
    co_await Until([&content] { return content.ChildCount() == 0; });
}
