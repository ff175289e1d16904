/*
 * Runs the screen on which a party is put together for the front quest card: roster rows to tap,
 * slots to empty, and what the quest asks for. OpenUnitList copies the card's party into units,
 * which is the working party from then on: a tap changes it, UpdateQuestUnits writes it to the
 * card, and slots, rows and requirements are redrawn. The static entry points reach the screen
 * through current. The card is looked up afresh rather than kept, since the deck can move on
 * meanwhile. Rows are reused between openings and reordered in place.
 */
#include "quests/QuestUnitList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cards/PaperCardParts.h"
#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "platform/GameError.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "quests/Quest.h"
#include "quests/QuestSwipeManager.h"
#include "ui/Cutscene.h"
#include "ui/ParchmentPanel.h"
#include "ui/PopupDim.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "ui/ToastMessage.h"

namespace {

using PaperCardParts::AddLabel;

// The panel's own frame, top-left origin: 1000 x 1800 reference units.
constexpr float PanelWidth = 1000.0f;
// Distances from the panel's top edge that keep the bands apart: the slots end at 366 before the
// classes at 392, the classes at 488 before the elements at 502, and those at 592 before the
// heading at 612. A taller band means moving the ones beneath it.
constexpr float SlotsTop = 196.0f;
constexpr float SlotSize = 170.0f;
constexpr float SlotGap = 28.0f;
constexpr float ClassTop = 392.0f;
constexpr float ClassSize = 96.0f;
constexpr float ClassGap = 20.0f;
constexpr float ElementsTop = 502.0f;
constexpr Vec2 ElementBox{330.0f, 90.0f};
constexpr float ElementGap = 24.0f;
constexpr float ListHeadingTop = 612.0f;
constexpr float ListTop = 700.0f;
constexpr float FooterHeight = 230.0f;
constexpr Vec2 FooterButton{270.0f, 120.0f};
constexpr Vec2 SortPanel{820.0f, 760.0f};
constexpr Vec2 SortButton{236.0f, 112.0f};
// Between the screen closing and the party setting off.
constexpr float QUICK_START_WAIT = 0.25f;

// Left edge of a centred row. Four slots of 170 with gaps of 28 take 764, so they start at 118.
// The count is tested against 0 because it is unsigned, and 0 - 1 would wrap to a huge number of
// gaps.
float CentredRowStart(std::size_t count, float width, float gap) {
    const float row = static_cast<float>(count) * width + static_cast<float>(count > 0 ? count - 1 : 0) * gap;
    return (PanelWidth - row) / 2.0f;
}

bool ByName(const QuestUnitRow* a, const QuestUnitRow* b) { return a->GetUnitData().Name < b->GetUnitData().Name; }

bool HasAffinity(const UnitData& unit, AffinityType type) {
    return std::ranges::find(unit.Affinities, type, &Affinity::Type) != unit.Affinities.end();
}

// The front quest card, or none (the screen is closed over a deck that moved on).
Quest* FrontQuest() { return dynamic_cast<Quest*>(PaperDecisionManager::GetFrontPaper()); }

} // namespace

// Members are initialised in the order the class declares them, whatever the order here, so screen
// has to be declared before panel, and panel before the parts added to it. The two lambdas slip in
// parts that have no member: the dim, added before the panel so that it lies beneath, and the
// title. The chance text and the footer's two buttons start as children of the panel; BuildFooter
// moves them.
QuestUnitList::QuestUnitList()
    : root_("QuestUnitList.screen"),
      screen(*root_),
      panel([this]() -> Image& {
          AddPopupDim(screen, "QuestUnitList.dim");
          return screen.Add<Image>("QuestUnitList.panel");
      }()),
      questText([this]() -> Label& {
          auto& title = AddLabel(panel, "QuestUnitList.titleText", "Assign Party", Style::FontHeading, Style::Ink);
          title.Place({0.0f, 0.0f}, {60.0f, 36.0f}, {PanelWidth - 120.0f, 84.0f}, {0.0f, 0.0f});
          title.face = FontFace::Display;
          title.bold = true;
          return AddLabel(panel, "QuestUnitList.questText", "", Style::FontSmall, Style::InkSoft);
      }()),
      list(panel.Add<ScrollList>("QuestUnitList.list")),
      successChanceText(AddLabel(panel, "QuestUnitList.successChanceText", "0%", Style::FontTitle, Style::Ink)),
      closeButton(AddStyledButton(panel, "QuestUnitList.closeButton", "Close", false)),
      quickStartButton(AddStyledButton(panel, "QuestUnitList.quickStartButton", "Start", true)),
      sortButton(AddStyledButton(panel, "QuestUnitList.sortButton", "Sort", false)),
      sortWindow(screen.Add<Node>("QuestUnitList.sortWindow")) {
    screen.Stretch();
    screen.visible = false;

    panel.Stretch(40.0f, 60.0f, 40.0f, 60.0f);
    StyleParchmentPanel(panel);
    panel.blocksInput = true;

    questText.Place({0.0f, 0.0f}, {60.0f, 120.0f}, {PanelWidth - 120.0f, 50.0f}, {0.0f, 0.0f});
    questText.bold = true;
    questText.wrap = false;
    questText.minFontSize = Style::FontCaption;

    BuildSlots();
    BuildRequirements();

    auto& heading = AddLabel(panel, "QuestUnitList.listHeading", "Adventurers", Style::FontBody, Style::Ink);
    heading.Place({0.0f, 0.0f}, {60.0f, ListHeadingTop}, {500.0f, 70.0f}, {0.0f, 0.0f});
    heading.hAlign = HAlign::Left;
    heading.face = FontFace::Display;
    heading.bold = true;
    sortButton.Place({1.0f, 0.0f}, {-60.0f, ListHeadingTop - 6.0f}, {220.0f, 84.0f}, {1.0f, 0.0f});
    sortButton.onClick = [this] { ToggleSortWindowChildrenActive(true); };

    // The list is tied to both the top and the bottom of the panel, so it takes whatever height is
    // left between 700 from the top and 230 from the bottom.
    list.anchorMin = {0.0f, 0.0f};
    list.anchorMax = {1.0f, 1.0f};
    list.offsetMin = {30.0f, ListTop};
    list.offsetMax = {-30.0f, -FooterHeight};
    list.spacing = 14.0f;

    BuildFooter();
    BuildSortWindow();
}

// The routines resume on this object's members, so they have to end before it does.
QuestUnitList::~QuestUnitList() {
    backKey_.Stop();
    quickStart_.Stop();
    clear_.Stop();
}

void QuestUnitList::BuildSlots() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = PartySlot::Add(panel, "QuestUnitList.slot" + std::to_string(i + 1), SlotsTop, SlotSize);
        // Slot numbers start at 1, as RemoveUnitViaSlotNum expects, and are captured by value
        // because the loop is long over when the button is tapped. The slots get their horizontal
        // places later, in UpdateSlots.
        const int slotNum = static_cast<int>(i) + 1;
        slots[i].button->onClick = [this, slotNum] { RemoveUnitViaSlotNum(slotNum); };
    }
}

void QuestUnitList::BuildRequirements() {
    anyClassText = &AddLabel(panel, "QuestUnitList.anyClassText", "Any class", Style::FontBody, Style::InkFaint);
    anyClassText->Place({0.0f, 0.0f}, {60.0f, ClassTop}, {PanelWidth - 120.0f, ClassSize}, {0.0f, 0.0f});
    anyClassText->face = FontFace::Display;
    anyClassText->bold = true;
    for (std::size_t i = 0; i < classImages.size(); ++i) {
        auto& image = panel.Add<Image>("QuestUnitList.classReq" + std::to_string(i + 1));
        image.Place({0.0f, 0.0f}, {0.0f, ClassTop}, {ClassSize, ClassSize}, {0.0f, 0.0f});
        image.preserveAspect = true;
        image.visible = false;
        classImages[i] = &image;
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const std::string name = "QuestUnitList.element" + std::to_string(i + 1);
        ElementDisplay& display = elements[i];
        auto& box = PaperCardParts::AddPlate(panel, name);
        box.Place({0.0f, 0.0f}, {0.0f, ElementsTop}, ElementBox, {0.0f, 0.0f});
        display.box = &box;
        display.icon = &box.Add<Image>(name + "Icon");
        display.icon->Place({0.0f, 0.5f}, {12.0f, 0.0f}, {70.0f, 70.0f}, {0.0f, 0.5f});
        display.icon->preserveAspect = true;
        display.value = &AddLabel(box, name + "Text", "", Style::FontBody + 6.0f, Style::Ink);
        display.value->Place({0.0f, 0.5f}, {92.0f, 0.0f}, {90.0f, 70.0f}, {0.0f, 0.5f});
        display.value->hAlign = HAlign::Left;
        display.value->face = FontFace::Display;
        display.value->bold = true;
        display.name = &AddLabel(box, name + "Name", "", Style::FontSmall, Style::Ink);
        display.name->Place({0.0f, 0.5f}, {180.0f, 0.0f}, {100.0f, 70.0f}, {0.0f, 0.5f});
        display.name->hAlign = HAlign::Left;
        display.name->bold = true;
        PaperCardParts::StyleElementLabel(*display.name);
        auto& tick = PaperCardParts::AddTick(box, name + "Tick", 52.0f);
        tick.Place({1.0f, 0.5f}, {-14.0f, 0.0f}, {52.0f, 52.0f}, {1.0f, 0.5f});
        tick.visible = false;
        display.tick = &tick;
    }
}

void QuestUnitList::BuildFooter() {
    auto& footer = panel.Add<Image>("QuestUnitList.footer");
    footer.anchorMin = {0.0f, 1.0f};
    footer.anchorMax = {1.0f, 1.0f};
    // Both vertical anchors are the panel's bottom edge, so the offsets give a band from 210 to 30
    // above it: 180 high, and 20 below the end of the list.
    footer.offsetMin = {30.0f, -FooterHeight + 20.0f};
    footer.offsetMax = {-30.0f, -30.0f};
    footer.SetFill(Style::ParchmentLight, Style::RadiusButton);
    footer.outlineWidth = 3.0f;
    footer.outlineColor = Style::BrassDark.WithAlpha(0.8f);

    auto& caption = AddLabel(footer, "QuestUnitList.successCaption", "Success Chance", Style::FontCaption, Style::InkSoft);
    caption.Place({0.0f, 0.0f}, {24.0f, 18.0f}, {300.0f, 40.0f}, {0.0f, 0.0f});
    caption.bold = true;
    // The chance's colour runs from red to olive to green; a dark shadow keeps each legible.
    successChanceText.SetParent(footer);
    successChanceText.Place({0.0f, 0.0f}, {24.0f, 58.0f}, {300.0f, 110.0f}, {0.0f, 0.0f});
    successChanceText.face = FontFace::Display;
    successChanceText.bold = true;
    successChanceText.shadowColor = Color{43, 29, 18, 150};
    successChanceText.shadowOffset = {0.0f, 2.0f};

    // Made in the constructor's initialisers, before there was a footer, hence the new parent.
    // Place follows the move because its anchor refers to the parent.
    closeButton.SetParent(footer);
    closeButton.Place({1.0f, 0.5f}, {-FooterButton.x - 48.0f, 0.0f}, FooterButton, {1.0f, 0.5f});
    closeButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        CloseUnitList();
    };
    quickStartButton.SetParent(footer);
    quickStartButton.Place({1.0f, 0.5f}, {-24.0f, 0.0f}, FooterButton, {1.0f, 0.5f});
    quickStartButton.onClick = [this] { OnClickQuickStart(); };
}

void QuestUnitList::BuildSortWindow() {
    sortWindow.Stretch();
    sortWindow.visible = false;
    auto& dim = sortWindow.Add<Image>("QuestUnitList.sortDim");
    dim.Stretch();
    dim.coversWindow = true;
    dim.SetFill(Style::Dim);
    dim.onClick = [this] { ToggleSortWindowChildrenActive(false); };

    auto& window = sortWindow.Add<Image>("QuestUnitList.sortPanel");
    window.Place({0.5f, 0.5f}, {0.0f, 0.0f}, SortPanel);
    StyleParchmentPanel(window);
    // Without this a tap on the window's bare parchment could reach the dim behind it, which
    // closes the window.
    window.blocksInput = true;
    auto& title = AddLabel(window, "QuestUnitList.sortTitle", "Sort by", Style::FontHeading, Style::Ink);
    title.Place({0.5f, 0.0f}, {0.0f, 50.0f}, {SortPanel.x - 80.0f, 90.0f}, {0.5f, 0.0f});
    title.face = FontFace::Display;
    title.bold = true;

    constexpr float gridTop = 180.0f;
    constexpr float gap = 24.0f;
    // Three buttons and two gaps take 756 of the 820, leaving 32 on either side. Index 4 of
    // SORT_FIELDS lands in the second column of the second row, at 292, 316.
    const float left = (SortPanel.x - 3.0f * SortButton.x - 2.0f * gap) / 2.0f;
    for (std::size_t i = 0; i < SORT_FIELDS.size(); ++i) {
        // The same word is the button's caption, part of its name and the key that SortByField
        // compares, so a new entry in SORT_FIELDS needs a branch there too. The lambda holds its
        // own copy.
        const std::string field = SORT_FIELDS[i];
        auto& button = AddStyledButton(window, "QuestUnitList.sortBy" + field, field, false);
        const float x = left + static_cast<float>(i % 3) * (SortButton.x + gap);
        const float y = gridTop + static_cast<float>(i / 3) * (SortButton.y + gap);
        button.Place({0.0f, 0.0f}, {x, y}, SortButton, {0.0f, 0.0f});
        button.GetChild<Label>("QuestUnitList.sortBy" + field + "Text").fontSize = Style::FontSmall;
        button.onClick = [this, field] { SortByField(field); };
    }
    auto& close = AddStyledButton(window, "QuestUnitList.sortCloseButton", "Close", true);
    close.Place({0.5f, 1.0f}, {0.0f, -50.0f}, {320.0f, 112.0f}, {0.5f, 1.0f});
    close.onClick = [this] { ToggleSortWindowChildrenActive(false); };
}

void QuestUnitList::Build(Node& parent) {
    root_.AttachTo(parent);
    // A second Build would otherwise leave two watchers, and one press could close two windows.
    backKey_.Stop();
    backKey_ = Routines::Start(WatchBackKey());
}

// Looks once a frame for as long as the routine runs. A GameError is caught inside the loop, since
// one that escaped would end the routine and leave the back key dead on this screen.
Routine QuestUnitList::WatchBackKey() {
    while (true) {
        co_await NextFrame();
        // The assistant's scene over the screen hears the back key first.
        if (!Input::BackPressed() || Cutscene::IsActive()) continue;
        try {
            CloseCurrentWindow();
        } catch (const GameError& error) {
            Log::Error(std::string("Back key on the party screen: ") + error.what());
        }
    }
}

// ---- Class-level operations ------------------------------------------------------------

void QuestUnitList::InitialScrollViewPopulate() {
    if (current == nullptr) return;
    // Start-up goes on without the rows: they are made again when the screen opens.
    try {
        current->LoadDataIntoScrollView();
    } catch (const GameError& error) {
        Log::Error(std::string("The party screen's rows: ") + error.what());
    }
}

void QuestUnitList::OpenUnitList() {
    if (current == nullptr) throw GameError("The party screen is not set up");
    QuestUnitList& self = *current;
    Quest& quest = QuestSwipeManager::GetCurrentQuest();
    self.questText.SetText(quest.questData.JobName);
    // The order counts: units is filled first because the slots and the assigned marks are drawn
    // from it, and the screen is shown after the rest, so a GameError on the way does not open a
    // half-filled one.
    self.SetUnitsAsQuestUnits();
    self.LoadDataIntoScrollView();
    self.UpdateSlots();
    self.UpdateRequirements();
    self.sortWindow.visible = false;
    self.screen.visible = true;
    self.list.ScrollToTop();
}

void QuestUnitList::RemoveUnitViaUnitData(const UnitData& unit) {
    if (current == nullptr) return;
    for (std::size_t i = 0; i < current->units.size(); ++i) {
        if (current->units[i] && current->units[i]->Id == unit.Id) {
            current->RemoveUnitViaSlotNum(static_cast<int>(i) + 1);
            return;
        }
    }
}

void QuestUnitList::RemoveUnitFromScrollview(const std::string& unitId) {
    if (current == nullptr) return;
    if (QuestUnitRow* row = current->FindRow(unitId)) row->Destroy();
}

void QuestUnitList::RemoveUnitFromParties(const std::string& unitId) {
    // The cards are changed directly and first, which works without a screen as well; a null card
    // or one of another kind drops out at the cast.
    for (PaperCard* card : {PaperDecisionManager::GetFrontPaper(), PaperDecisionManager::GetSecondPaper()}) {
        if (auto* quest = dynamic_cast<Quest*>(card)) quest->RemoveUnitFromParty(unitId);
    }
    if (current == nullptr) return;
    QuestUnitList& self = *current;
    for (std::size_t i = 0; i < self.units.size(); ++i) {
        // Cleared in place rather than through RemoveUnitViaSlotNum, which would write to the
        // front card and raise an error if that is no quest. A hidden screen needs no redraw,
        // since OpenUnitList reads the party afresh.
        if (self.units[i] && self.units[i]->Id == unitId) self.units[i].reset();
    }
    // The open screen shows the party the card now holds.
    if (self.screen.visible && FrontQuest() != nullptr) {
        self.DrawSlots();
        self.UpdateAssignedUnits();
        self.UpdateRequirements();
    }
}

RoutineHandle QuestUnitList::ClearScrollView() {
    if (current == nullptr) return {};
    current->clear_.Stop();
    current->clear_ = Routines::Start(current->ClearRows());
    return current->clear_;
}

Routine QuestUnitList::ClearRows() {
    Node& content = list.Content();
    content.DestroyChildren();
    co_await Until([&content] { return content.ChildCount() == 0; });
}

// ---- The rows --------------------------------------------------------------------------

std::vector<QuestUnitRow*> QuestUnitList::Rows() const {
    std::vector<QuestUnitRow*> rows;
    for (const auto& child : list.Content().Children()) {
        // A destroyed row can still be among the children for a while, which is also why ClearRows
        // waits for the count to reach 0. Without this test FindRow could return such a row, and
        // LoadDataIntoScrollView would refresh it instead of adding a new one.
        if (child->IsDestroyed()) continue;
        if (auto* row = dynamic_cast<QuestUnitRow*>(child.get())) rows.push_back(row);
    }
    return rows;
}

QuestUnitRow* QuestUnitList::FindRow(const std::string& unitId) const {
    for (QuestUnitRow* row : Rows()) {
        if (row->GetUnitData().Id == unitId) return row;
    }
    return nullptr;
}

void QuestUnitList::ReorderRows(std::vector<QuestUnitRow*> rows) {
    // Bringing a row to the front makes it the last child, so doing it for the rows in turn leaves
    // the children in the vector's order. Rows reads that same order back.
    for (QuestUnitRow* row : rows) row->BringToFront();
}

void QuestUnitList::LoadDataIntoScrollView() {
    // The view is kept in a variable because roster refers into it; it has to last until the final
    // use of roster.
    const LoadUtility::UnitsView rosterView = LoadUtility::GetUnitsView();
    const auto& roster = *rosterView;
    for (const UnitData& unit : roster) {
        QuestUnitRow* row = FindRow(unit.Id);
        try {
            // Rows are reused by id: a missing one is added, a changed one refilled and an equal
            // one left alone, so a second call does not double the list.
            if (row == nullptr) {
                row = &list.Content().Add<QuestUnitRow>(unit);
            } else if (!(row->GetUnitData() == unit)) {
                row->SetUnitData(unit);
            }
        } catch (const GameError& error) {
            // An adventurer the screen cannot show (a damaged record) is left off the list; the
            // others can still be sent.
            Log::Error("The party screen leaves out " + unit.Id + ": " + error.what());
            // row is still null when adding it failed. When refilling failed the old row goes, as
            // it no longer matches the record.
            if (row != nullptr) row->Destroy();
            continue;
        }
        // Clears the marks of the last visit. The passes for away and fatigued below just switch
        // marks on, so one not cleared here would stay.
        row->ToggleAll(false);
        row->onTap = [this](const UnitData& tapped) { AddUnitToQuest(tapped); };
    }
    // A row whose adventurer has left the guild would send someone who is not there.
    for (QuestUnitRow* row : Rows()) {
        if (std::ranges::find(roster, row->GetUnitData().Id, &UnitData::Id) == roster.end()) row->Destroy();
    }

    UpdateAssignedUnits();
    ToggleUnitsInQuest();
    ToggleFatiguedUnits();

    std::vector<QuestUnitRow*> rows = Rows();
    // Reads the marks set just above, so it must follow them. The order is assigned, free, away,
    // fatigued: with A fatigued, B away, C free and D assigned it gives D, C, B, A. Rows with the
    // same marks keep the order they had.
    std::ranges::stable_sort(rows, [](const QuestUnitRow* a, const QuestUnitRow* b) {
        if (a->IsAssigned() != b->IsAssigned()) return a->IsAssigned();
        if (a->IsFatigued() != b->IsFatigued()) return !a->IsFatigued();
        if (a->IsInQuest() != b->IsInQuest()) return !a->IsInQuest();
        return false;
    });
    ReorderRows(rows);
}

void QuestUnitList::UpdateAssignedUnits() {
    for (QuestUnitRow* row : Rows()) {
        // Sets the mark both ways, so it can run again after a change of party without clearing
        // first.
        const bool assigned = std::ranges::any_of(
            units, [row](const std::optional<UnitData>& unit) { return unit && unit->Id == row->GetUnitData().Id; });
        row->ToggleAssigned(assigned);
    }
}

void QuestUnitList::ToggleUnitsInQuest() {
    const std::vector<std::string> away = RosterQueries::GetIdsOfUnitsInQuest();
    for (QuestUnitRow* row : Rows()) {
        if (std::ranges::find(away, row->GetUnitData().Id) != away.end()) row->ToggleInQuest(true);
    }
}

void QuestUnitList::ToggleFatiguedUnits() {
    for (QuestUnitRow* row : Rows()) {
        if (row->GetUnitData().Fatigued) row->ToggleIsFatigued(true);
    }
}

// ---- The party -------------------------------------------------------------------------

int QuestUnitList::ShownSlotCount() const {
    const Quest* quest = FrontQuest();
    // A limit of 0 still shows one slot and a limit of 6 shows four. The upper bound may not
    // exceed the length of units, which AddUnitToQuest indexes up to this count.
    return quest != nullptr ? std::clamp(quest->questData.PartyLimit, 1, 4) : 1;
}

void QuestUnitList::SetUnitsAsQuestUnits() {
    // Emptied first, so nobody from the previous card's party stays in a slot this party does not
    // fill.
    units = {};
    const std::vector<UnitData> party = QuestSwipeManager::GetCurrentQuest().GetAllUnits();
    for (std::size_t i = 0; i < party.size() && i < units.size(); ++i) units[i] = party[i];
}

void QuestUnitList::UpdateSlots() {
    const auto shown = static_cast<std::size_t>(ShownSlotCount());
    const float start = CentredRowStart(shown, SlotSize, SlotGap);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Button& button = *slots[i].button;
        button.visible = i < shown;
        button.offsetMin.x = start + static_cast<float>(i) * (SlotSize + SlotGap);
        button.offsetMax.x = button.offsetMin.x + SlotSize;
    }
    DrawSlots();
}

void QuestUnitList::DrawSlots() {
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].Draw(units[i]);
}

void QuestUnitList::AddUnitToQuest(const UnitData& unit) {
    // Someone already in the party is not sent twice (the overlay over their row takes the tap;
    // this keeps a second tap in the same frame from doubling them).
    const bool inParty = std::ranges::any_of(units, [&unit](const auto& slot) { return slot && slot->Id == unit.Id; });
    const auto shown = static_cast<std::size_t>(ShownSlotCount());
    // The first gap is filled, so the others keep their slots after a removal. With no gap among
    // the shown slots the party stays as it is, and the tap has no message.
    for (std::size_t i = 0; i < shown && !inParty; ++i) {
        if (units[i]) continue;
        units[i] = unit;
        break;
    }
    UpdateQuestUnits();
}

void QuestUnitList::RemoveUnitViaSlotNum(int index) {
    if (index >= 1 && index <= static_cast<int>(units.size())) {
        const auto slot = static_cast<std::size_t>(index - 1);
        units[slot].reset();
        slots[slot].Draw(std::nullopt);
    }
    UpdateQuestUnits();
}

void QuestUnitList::UpdateQuestUnits() {
    // Has to come first: UpdateRequirements reads the elements and the chance from the card, and
    // would otherwise show those of the old party.
    QuestSwipeManager::GetCurrentQuest().SetParty(units);
    DrawSlots();
    UpdateAssignedUnits();
    UpdateRequirements();
}

void QuestUnitList::UpdateRequirements() {
    const Quest& card = QuestSwipeManager::GetCurrentQuest();
    // Blanked first, because the loop below skips an element without a sprite and would leave the
    // previous quest's figures standing.
    for (ElementDisplay& display : elements) {
        display.tick->visible = false;
        display.icon->SetImage("");
        display.value->SetText("");
    }
    elements[0].name->SetText(card.GetAffinity1Text());
    elements[1].name->SetText(card.GetAffinity2Text());
    const auto sprites = card.GetAffinitySprites();
    const auto values = card.GetAffinityValueText();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (sprites[i].empty()) continue;
        elements[i].icon->SetImage(sprites[i]);
        // A sprite with an empty value text gets the tick in the number's place.
        if (values[i].empty()) {
            elements[i].tick->visible = true;
        } else {
            elements[i].value->SetText(values[i]);
        }
    }
    elements[0].box->visible = true;
    // The second box depends on the card having a second sprite. One box alone starts at 335, two
    // start at 158 and 512.
    elements[1].box->visible = !sprites[1].empty();
    const std::size_t shownElements = elements[1].box->visible ? 2 : 1;
    const float elementStart = CentredRowStart(shownElements, ElementBox.x, ElementGap);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Node& box = *elements[i].box;
        box.offsetMin.x = elementStart + static_cast<float>(i) * (ElementBox.x + ElementGap);
        box.offsetMax.x = box.offsetMin.x + ElementBox.x;
    }

    for (Image* image : classImages) image->visible = false;
    const std::vector<const Image*> shown = card.GetAllClassImages();
    anyClassText->visible = shown.empty();
    // Counts just the images that can be drawn: if the card has more classes than classImages has
    // places, the rest are left out and the row is centred without them.
    const float classStart = CentredRowStart(std::min(shown.size(), classImages.size()), ClassSize, ClassGap);
    for (std::size_t i = 0; i < shown.size() && i < classImages.size(); ++i) {
        Image& image = *classImages[i];
        image.SetSprite(shown[i]->GetSprite());
        image.color = shown[i]->color;
        image.visible = true;
        image.offsetMin.x = classStart + static_cast<float>(i) * (ClassSize + ClassGap);
        image.offsetMax.x = image.offsetMin.x + ClassSize;
    }

    std::string chance = card.GetSuccessText();
    constexpr std::string_view prefix = "Success Chance ";
    // The footer has its own caption, so "Success Chance 45%" becomes "45%". A text without the
    // prefix is shown whole.
    if (const auto at = chance.find(prefix); at != std::string::npos) chance.erase(at, prefix.size());
    successChanceText.SetText(chance);
    // The same readable shade of the scale's colour as on the card.
    successChanceText.color = card.successChanceText->color;
}

void QuestUnitList::CloseUnitList() {
    // Hidden before the card is looked up, so the screen closes even when the front card is no
    // quest; the party is then not written to a card.
    screen.visible = false;
    sortWindow.visible = false;
    Quest* quest = FrontQuest();
    if (quest == nullptr) return;
    quest->SetParty(units);
    quest->UpdateGoldText();
}

void QuestUnitList::CloseCurrentWindow() {
    if (!screen.visible) return;
    if (sortWindow.visible) {
        ToggleSortWindowChildrenActive(false);
        return;
    }
    CloseUnitList();
}

void QuestUnitList::OnClickQuickStart() {
    if (std::ranges::none_of(units, [](const auto& slot) { return slot.has_value(); })) {
        ToastMessage::ShowToast(NO_ADVENTURERS_TEXT, ToastMessageType::Negative);
        return;
    }
    if (quickStart_.IsRunning()) return;
    SoundEffect::PlaySound("button");
    quickStart_ = Routines::Start(QuickStart());
}

Routine QuestUnitList::QuickStart() {
    const Quest* card = FrontQuest();
    // The id is kept, not the pointer, because the card may be gone by the end of the waits below.
    const std::uint64_t cardId = card != nullptr ? card->Id() : 0;
    CloseUnitList();
    co_await Until([this] { return !screen.visible; });
    co_await Seconds(QUICK_START_WAIT);
    // Only the quest the party was made for is sent: a card swiped away meanwhile took its
    // party with it.
    const Quest* front = FrontQuest();
    if (front == nullptr || front->Id() != cardId) co_return;
    PaperDecisionManager::ForceAcceptSwipe();
}

// ---- Sorting ---------------------------------------------------------------------------

void QuestUnitList::ToggleSortWindowChildrenActive(bool activeStatus) {
    SoundEffect::PlaySound("button");
    sortWindow.visible = activeStatus;
}

// Name and Motivation, highest first, order the whole list. A class puts its members on top by
// name and leaves the rest as they stood: for Mage, the rows Zed (Mage), Ann (Warrior), Bob
// (Mage), Al (Archer) become Bob, Zed, Ann, Al. An element sorts the rest by name as well. An
// unknown field keeps the order, but those away or fatigued still sink.
void QuestUnitList::SortByField(const std::string& fieldName) {
    SoundEffect::PlaySound("button");
    std::vector<QuestUnitRow*> rows = Rows();
    // Puts the rows of the group first (in their order) and returns where the rest begin.
    auto groupFirst = [&rows](auto&& inGroup) { return std::stable_partition(rows.begin(), rows.end(), inGroup); };
    auto classOf = [](UnitClass unitClass) {
        return [unitClass](const QuestUnitRow* row) { return row->GetUnitData().Class == unitClass; };
    };
    auto elementOf = [](AffinityType type) {
        return [type](const QuestUnitRow* row) { return HasAffinity(row->GetUnitData(), type); };
    };

    if (fieldName == "Name") {
        std::ranges::stable_sort(rows, ByName);
    } else if (fieldName == "Motivation") {
        std::ranges::stable_sort(rows, [](const QuestUnitRow* a, const QuestUnitRow* b) {
            return a->GetUnitData().Motivation > b->GetUnitData().Motivation;
        });
    } else if (fieldName == "Warrior" || fieldName == "Archer" || fieldName == "Mage" || fieldName == "Rogue") {
        const UnitClass unitClass = fieldName == "Warrior"  ? UnitClass::Warrior
                                    : fieldName == "Archer" ? UnitClass::Archer
                                    : fieldName == "Mage"   ? UnitClass::Mage
                                                            : UnitClass::Rogue;
        const auto rest = groupFirst(classOf(unitClass));
        std::stable_sort(rows.begin(), rest, ByName);
    } else if (fieldName == "Earth" || fieldName == "Fire" || fieldName == "Water") {
        const AffinityType type = fieldName == "Earth"  ? AffinityType::Earth
                                  : fieldName == "Fire" ? AffinityType::Fire
                                                        : AffinityType::Water;
        const auto rest = groupFirst(elementOf(type));
        std::stable_sort(rows.begin(), rest, ByName);
        std::stable_sort(rest, rows.end(), ByName);
    }
    ReorderRows(rows);
    // Reads the order back from the list, so ReorderRows has to come before it.
    SortUnavailableUnitsToTheBottom();
    ToggleSortWindowChildrenActive(false);
    list.ScrollToTop();
}

void QuestUnitList::SortUnavailableUnitsToTheBottom() {
    std::vector<QuestUnitRow*> rows = Rows();
    // Two stable passes, the later one weighing more: free rows, then fatigued, then away, with
    // the chosen order kept inside each group. Someone both away and fatigued ends at the very
    // bottom. Here the away come below the merely fatigued, the reverse of the order on opening.
    std::stable_partition(rows.begin(), rows.end(), [](const QuestUnitRow* row) { return !row->IsFatigued(); });
    std::stable_partition(rows.begin(), rows.end(), [](const QuestUnitRow* row) { return !row->IsInQuest(); });
    ReorderRows(rows);
}
