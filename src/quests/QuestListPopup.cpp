/*
 * Shows the quests in progress as a scrolling list over a dimmed screen, each row with its days
 * left, chance, gold and party. Rows are kept and reused: loading adds rows when there are too
 * few, hides them all, then fills and shows one for each quest. Opening the popup reads the quests
 * afresh and starts a routine that waits for the back key; closing stops it. Clearing the list
 * takes more than a frame, so it runs as a routine that rebuilds the rows once the destroyed ones
 * are gone. Build must be called to attach the popup and connect the button that opens it.
 */
#include "quests/QuestListPopup.h"

#include <algorithm>

#include "core/LoadUtility.h"
#include "platform/Input.h"
#include "quests/QuestSummaryRows.h"
#include "ui/GameLook.h"
#include "ui/ParchmentPanel.h"
#include "ui/ReadableInk.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {

constexpr Vec2 PanelSize{1000.0f, 1460.0f};
constexpr float RowHeight = 300.0f;
constexpr float PortraitSize = 120.0f;

// Text stays on one line, so a long name has to fit the width its caller gives it; minFontSize
// sets the smallest size for that.
Label& AddText(Node& parent, const std::string& name, const std::string& text, float size, Color color) {
    auto& label = parent.Add<Label>(name, text);
    label.fontSize = size;
    label.minFontSize = Style::FontCaption - 6.0f;
    label.color = color;
    label.bold = true;
    label.wrap = false;
    return label;
}

} // namespace

// Creates every part of the row once, with empty texts and four party slots. SetQuestData later
// changes only contents and visibility, which is what lets a row be reused for another quest.
QuestRow::QuestRow(std::string name) : Image(name) {
    pivot = {0.5f, 0.0f};
    StretchHorizontally(0.0f, 0.0f, RowHeight);
    SetFill(Style::ParchmentLight, Style::RadiusSmall);
    outlineWidth = 2.0f;
    outlineColor = Style::ParchmentEdge;

    nameText = &AddText(*this, name + "Name", "", Style::FontSmall + 4.0f, Style::Ink);
    nameText->Place({0.0f, 0.0f}, {Style::SpaceM, 10.0f}, {900.0f, 56.0f}, {0.0f, 0.0f});
    nameText->hAlign = HAlign::Left;

    // Days left, chance and gold in a column on the right, the party on the left.
    const auto figure = [&](const std::string& part, const char* caption, float y) {
        auto& captionText = AddText(*this, name + part + "Caption", caption, 22.0f, Style::InkSoft);
        captionText.Place({1.0f, 0.0f}, {-Style::SpaceM, y}, {200.0f, 28.0f}, {1.0f, 0.0f});
        captionText.hAlign = HAlign::Right;
        auto& value = AddText(*this, name + part, "", Style::FontCaption + 4.0f, Style::Ink);
        value.Place({1.0f, 0.0f}, {-Style::SpaceM, y + 26.0f}, {200.0f, 42.0f}, {1.0f, 0.0f});
        value.hAlign = HAlign::Right;
        // The address is that of the node held by the row, not of a local variable, so it stays
        // good after the lambda returns.
        return &value;
    };
    daysText = figure("Days", "Days left", 66.0f);
    successText = figure("Success", "Success", 140.0f);
    goldText = figure("Gold", "Gold", 214.0f);

    for (std::size_t k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        // Slots are 180 apart and a border is 132 wide. A name is 172 wide and starts 20 to the
        // left of its border, so it is centred under it and leaves 8 before the next name.
        const float x = Style::SpaceM + static_cast<float>(k) * (PortraitSize + 60.0f);
        borders[k] = &Add<Image>(name + "Border" + n);
        borders[k]->Place({0.0f, 0.0f}, {x, 80.0f}, {PortraitSize + 12.0f, PortraitSize + 12.0f}, {0.0f, 0.0f});
        // A corner radius of half the side turns the square into a circle.
        borders[k]->SetFill(Style::ParchmentEdge, (PortraitSize + 12.0f) / 2.0f);
        // The portrait is a child of its border, so showing or hiding the border does the same for
        // the portrait. The inset of 6 on each side brings 132 back to PortraitSize.
        portraits[k] = &borders[k]->Add<Image>(name + "Portrait" + n);
        portraits[k]->Stretch(6.0f, 6.0f, 6.0f, 6.0f);
        portraits[k]->preserveAspect = true;
        unitNames[k] = &AddText(*this, name + "UnitName" + n, "", Style::FontCaption - 4.0f, Style::Ink);
        unitNames[k]->Place({0.0f, 0.0f}, {x - 20.0f, 80.0f + PortraitSize + 20.0f}, {PortraitSize + 52.0f, 40.0f},
                            {0.0f, 0.0f});
    }
    // Comes last because it uses the border and name pointers set in the loop above.
    ResetRow();
}

// Forgets the quest and hides the party slots. The texts keep their old values until SetQuestData
// overwrites them, so a reset row should not be shown before that.
void QuestRow::ResetRow() {
    questData = {};
    for (std::size_t k = 0; k < 4; ++k) {
        borders[k]->visible = false;
        unitNames[k]->visible = false;
    }
}

// Fills the row from a copy of the quest but leaves the row's own visibility to the caller.
void QuestRow::SetQuestData(const QuestData& quest, bool isQuestComplete) {
    questData = quest;
    nameText->SetText(QuestNameInCapitals(quest.JobName));
    successText->SetText(std::to_string(quest.SuccessChance) + "%");
    // The chance in its colour, as on the quest card, darkened where it would not read.
    successText->color = ReadableInk(GameLook::GetTextColorFor100Scale(quest.SuccessChance));
    goldText->SetText(std::to_string(quest.RewardGold));
    // A quest of 5 days with 2 elapsed shows 3. For a completed quest the full 5 is shown, as
    // nothing would be left to count.
    daysText->SetText(std::to_string(isQuestComplete ? quest.Time : quest.Time - quest.DaysElapsed));
    // A reused row may have held a larger party, so all the slots are hidden before the new ones
    // are filled.
    for (std::size_t k = 0; k < 4; ++k) {
        borders[k]->visible = false;
        unitNames[k]->visible = false;
    }
    // The view is held in a named variable because roster refers to what it gives access to and is
    // used until the end of the loop.
    const LoadUtility::UnitsView rosterView = LoadUtility::GetUnitsView();
    const auto& roster = *rosterView;
    // Counts filled slots, not ids, so a missing adventurer leaves no gap: with the second of
    // three gone, the third takes the second slot.
    std::size_t shown = 0;
    for (const std::string& id : quest.GetUnitIds()) {
        if (shown >= borders.size()) break;
        const auto unit = std::ranges::find(roster, id, &UnitData::Id);
        // An adventurer who has left the roster is not shown; the rest of the party is.
        if (unit == roster.end()) continue;
        borders[shown]->visible = true;
        portraits[shown]->SetImage(GameLook::GetUnitImageAsSprite(*unit));
        unitNames[shown]->visible = true;
        unitNames[shown]->SetText(unit->Name);
        ++shown;
    }
}

// Builds the popup hidden and empty; its rows come later, from InitRows or the first load.
QuestListPopup::QuestListPopup()
    : root_("QuestListPopup.screen"),
      screen(*root_),
      panel(screen.Add<Image>("QuestListPopup.panel")),
      titleText(AddText(panel, "QuestListPopup.titleText", "Quests Under Way", Style::FontHeading, Style::WaxRedDark)),
      list(panel.Add<ScrollList>("QuestListPopup.list")),
      emptyText(AddText(panel, "QuestListPopup.emptyText", "No party is away on a quest.", Style::FontBody,
                        Style::InkSoft)),
      closeButton(AddStyledButton(panel, "QuestListPopup.closeButton", "Close", true)) {
    screen.Stretch();
    // The dim reaches the window's edges; the panel keeps the middle of the frame.
    screen.coversWindow = true;
    screen.SetFill(Style::Dim);
    screen.blocksInput = true;
    panel.Place({0.5f, 0.5f}, {0.0f, 40.0f}, PanelSize);
    StyleParchmentPanel(panel);
    titleText.pivot = {0.5f, 0.0f};
    titleText.StretchHorizontally(0.0f, 50.0f, 100.0f, Style::SpaceXL, Style::SpaceXL);
    titleText.face = FontFace::Display;
    list.Stretch(Style::SpaceL, 170.0f, Style::SpaceL, 200.0f);
    list.clipsChildren = true;
    list.spacing = Style::SpaceS;
    emptyText.Place({0.5f, 0.4f}, {0.0f, 0.0f}, {800.0f, 100.0f});
    closeButton.Place({0.5f, 1.0f}, {0.0f, -Style::SpaceL}, {440.0f, 124.0f}, {0.5f, 1.0f});
    closeButton.onClick = [this] { ToggleQuest(false); };
    screen.visible = false;
}

// Both routines work on this object's members, so they must be stopped before the object goes.
QuestListPopup::~QuestListPopup() {
    clearing_.Stop();
    backKey_.Stop();
}

// The button belongs to someone else and its handler captures this popup, so it must not be
// pressed after the popup is gone.
void QuestListPopup::Build(Node& parent, Button& questsButton) {
    root_.AttachTo(parent);
    questsButton.visible = true;
    questsButton.onClick = [this] { ToggleQuest(true); };
}

// Tops the list up to INITIAL_ROWS and hides every row. It never removes rows, so a longer list
// keeps its length. With no current popup it does nothing.
void QuestListPopup::InitRows() {
    if (current == nullptr) return;
    while (current->rows.size() < INITIAL_ROWS) current->AddRow();
    for (QuestRow* row : current->rows) row->visible = false;
}

// Stops a clearing still in progress first, so two never work on the same list. The handle lets
// the caller follow the clearing; with no current popup it is an empty one.
RoutineHandle QuestListPopup::ClearScrollView() {
    if (current == nullptr) return {};
    current->clearing_.Stop();
    current->clearing_ = Routines::Start(current->ClearRows());
    return current->clearing_;
}

Routine QuestListPopup::ClearRows() {
    Node& content = list.Content();
    // The row pointers are dropped before their nodes are destroyed, so nothing that runs while
    // the routine waits can reach a destroyed row.
    rows.clear();
    content.DestroyChildren();
    // Destroyed rows leave the list at the end of the frame. The popup opened meanwhile makes
    // rows of its own; those are the new run's and stay.
    co_await Until([&content] {
        return std::ranges::none_of(content.Children(), [](const auto& child) { return child->IsDestroyed(); });
    });
    InitRows();
    // InitRows has just hidden every row, so a popup that is open must be filled again or it would
    // look empty.
    if (IsActive()) LoadDataIntoScrollView();
}

// The list's content holds the row and rows keeps only a pointer to it. New rows start hidden
// because they carry no quest yet.
void QuestListPopup::AddRow() {
    auto& row = list.Content().Add<QuestRow>("QuestListPopup.row" + std::to_string(rows.size() + 1));
    row.visible = false;
    rows.push_back(&row);
}

// Opens or closes the popup. The watcher is stopped in both cases, so opening it twice in a row
// does not leave two routines waiting for the back key.
void QuestListPopup::ToggleQuest(bool activeStatus) {
    screen.visible = activeStatus;
    backKey_.Stop();
    if (!activeStatus) return;
    list.ScrollToTop();
    LoadDataIntoScrollView();
    backKey_ = Routines::Start(WatchBackKey());
}

// With 5 rows and 3 quests, the first three are filled and the other two stay hidden; with 7
// quests, two rows are added first. That growth is what makes the index into rows valid below.
void QuestListPopup::LoadDataIntoScrollView() {
    const auto quests = LoadUtility::GetQuestsInProgress();
    while (rows.size() < quests.size()) AddRow();
    for (QuestRow* row : rows) {
        // Rows already hidden are skipped, since SetQuestData replaces all they hold before they
        // are shown again.
        if (row->visible) row->ResetRow();
        row->visible = false;
    }
    for (std::size_t i = 0; i < quests.size(); ++i) {
        rows[i]->SetQuestData(quests[i], false);
        rows[i]->visible = true;
    }
    emptyText.visible = quests.empty();
}

Routine QuestListPopup::WatchBackKey() {
    while (true) {
        // Waiting comes before the first check, so the key is not read in the same step that opens
        // the popup.
        co_await NextFrame();
        if (Input::BackPressed()) {
            // Closing stops backKey_, which is the handle of this very routine, so nothing but the
            // return may follow.
            ToggleQuest(false);
            co_return;
        }
    }
}
