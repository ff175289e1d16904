/*
 * Shows the achievements as a scrolling list, one row for each, with the progress towards the next
 * checkpoint. Opening the popup reads the stored progress, rewrites the rows whose data changed,
 * sorts them by progress and only then makes the screen visible. The rows are created once, in the
 * constructor, and reused. rows_ owns them in the enumeration's order, while order_ points to the
 * same rows in the order shown.
 */
#include "progression/AchievementPopup.h"

#include <algorithm>

#include "core/LoadUtility.h"
#include "platform/GameError.h"
#include "progression/AchievementQueries.h"
#include "ui/BackKey.h"
#include "ui/GameLook.h"
#include "ui/ListRow.h"
#include "ui/MainScreen.h"
#include "ui/ParchmentPanel.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {
constexpr Vec2 PanelSize{980.0f, 1640.0f};
constexpr float RowHeight = 210.0f;
constexpr float BarWidth = 560.0f;
constexpr Color CompleteBar{255, 235, 4, 255}; // (1, 0.92156863, 0.015686275)

// The records of one run (its last day, its roster's size, its best adventurer) are raised
// when the run ends, not as it goes: their rows say so, or a player would see them stand still.
bool CountedWhenARunEnds(Achievement achievement) {
    return achievement == Achievement::DayHighest || achievement == Achievement::UnitsHiredHighest ||
           achievement == Achievement::HighestLevelUnit;
}

std::string RowName(Achievement achievement) { return "AchievementPopup.row." + GetAchievementEnumName(achievement); }

Label& RowLabel(Node& parent, const std::string& name, float y, float height, float size) {
    return AddRowLabel(parent, name, {Style::SpaceM, y}, {880.0f, height}, size);
}
} // namespace

AchievementRow::AchievementRow(Node& content, Achievement achievement)
    : plate(content.Add<Image>(RowName(achievement))),
      name(RowLabel(plate, RowName(achievement) + ".name", 14.0f, 60.0f, Style::FontBody)),
      description(RowLabel(plate, RowName(achievement) + ".description", 76.0f, 50.0f, Style::FontCaption)),
      progress(RowLabel(plate, RowName(achievement) + ".progress", 134.0f, 56.0f, Style::FontSmall)),
      bar(plate.Add<Image>(RowName(achievement) + ".bar")),
      barFill(bar.Add<Image>(RowName(achievement) + ".barFill")),
      achievement_(achievement) {
    StyleListRow(plate, RowHeight);
    name.bold = true;
    description.color = Style::InkSoft;
    description.minFontSize = Style::FontCaption - 6.0f;
    // The progress text shares its line with the bar, which is placed from the right edge, so the
    // label is cut from 880 to 280 wide.
    progress.offsetMax.x = progress.offsetMin.x + 280.0f;
    bar.Place({1.0f, 0.0f}, {-Style::SpaceM, 150.0f}, {BarWidth, 28.0f}, {1.0f, 0.0f});
    bar.SetFill(Style::SliderTrack, 14.0f);
    // Anchored to the bar's left edge at full height with no offsets, so anchorMax.x alone sets
    // the filled share: 0.6 of the 560 wide bar fills 336.
    barFill.anchorMin = {0.0f, 0.0f};
    barFill.anchorMax = {0.0f, 1.0f};
    barFill.offsetMin = {0.0f, 0.0f};
    barFill.offsetMax = {0.0f, 0.0f};
    barFill.SetFill(GameLook::GetPositiveColor(), 14.0f);
}

void AchievementRow::SetAchievement(const std::optional<AchievementData>& data, const AchievementInfo& info) {
    data_ = data;
    info_ = info;
    filled_ = true;
    description.SetText(CountedWhenARunEnds(achievement_) ? info.Description + " (counted when a run ends)" : info.Description);

    // An achievement with nothing stored counts as progress 0.
    const int p = data ? data->Progress : 0;
    int remaining = 0;
    int next = -1;
    // Takes the first checkpoint above the progress as the goal and counts those still ahead. With
    // checkpoints 10, 50 and 100 and a progress of 60, remaining is 1, next is 100 and reached is
    // 2. Progress equal to a checkpoint has reached it. With none ahead, next stays -1.
    for (const int checkPoint : info.CheckPoints) {
        if (p < checkPoint) {
            ++remaining;
            if (next == -1) next = checkPoint;
        }
    }
    const int reached = static_cast<int>(info.CheckPoints.size()) - remaining;
    progressValue_ = p;
    next_ = next;
    // The number appears from the second checkpoint on; with none or one reached the name stands
    // alone.
    name.SetText(reached >= 2 ? info.Name + " " + std::to_string(reached) : info.Name);

    // 60 towards 100 fills 0.6 of the bar. The test for next keeps the -1 of a row with no goal
    // left out of the division.
    float fraction = next > 0 ? std::clamp(static_cast<float>(p) / static_cast<float>(next), 0.0f, 1.0f) : 1.0f;
    progress.SetText(std::to_string(p) + "/" + std::to_string(next));
    // Colours are set back on every call, since the row is reused and may have shown the completed
    // look before.
    progress.color = Style::Ink;
    barFill.color = GameLook::GetPositiveColor();
    if (IsComplete()) {
        fraction = 1.0f;
        progress.SetText("<i>COMPLETE!!!</i>");
        progress.color = Colors::Black;
        barFill.color = CompleteBar;
    }
    barFill.anchorMax.x = fraction;
}

float AchievementRow::GetProgressPercent() const {
    // A share, not a number out of 100: 60 towards 100 gives 0.6. With next_ at -1 the result is
    // the negated progress, such as -1000 for 1000, which sorts the row below those still under
    // way.
    return static_cast<float>(progressValue_) / static_cast<float>(next_);
}

AchievementPopup::AchievementPopup()
    : root_("AchievementPopup.screen"),
      screen(*root_),
      panel([this]() -> Image& {
          // The dim is added inside the panel's initialiser so that it comes before the panel
          // among the screen's children.
          AddPopupDim(screen, "AchievementPopup.dim");
          return screen.Add<Image>("AchievementPopup.panel");
      }()),
      pointsText(panel.Add<Label>("AchievementPopup.pointsText")),
      list(panel.Add<ScrollList>("AchievementPopup.list")),
      closeButton(AddStyledButton(panel, "AchievementPopup.closeButton", "Close", false)) {
    screen.Stretch();
    AddListPanelTitle(panel, PanelSize, "AchievementPopup.title", "Achievements");
    pointsText.StretchHorizontally(0.0f, 150.0f, 56.0f, Style::SpaceL, Style::SpaceL);
    pointsText.fontSize = Style::FontSmall;
    pointsText.color = Style::InkSoft;

    list.Stretch(Style::SpaceM, 200.0f, Style::SpaceM, 190.0f);
    list.spacing = Style::SpaceS;
    closeButton.Place({0.5f, 1.0f}, {0.0f, -40.0f}, Style::ButtonSize, {0.5f, 1.0f});
    closeButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        ToggleVisibility(false);
    };
    auto& back = screen.Add<BackKey>("AchievementPopup.back");
    back.onBack = [this] {
        ToggleVisibility(false);
        return true;
    };

    for (int number = 0; number < AchievementCount; ++number) {
        rows_.push_back(std::make_unique<AchievementRow>(list.Content(), static_cast<Achievement>(number)));
        // The pointer stays valid as rows_ grows, because the vector moves the unique_ptr and not
        // the row itself.
        order_.push_back(rows_.back().get());
    }
    screen.visible = false;
}

AchievementPopup::~AchievementPopup() = default;

void AchievementPopup::Build(Node& parent) {
    root_.AttachTo(parent);
    // The main screen must exist by now for its button to be shown and connected; otherwise this
    // step is skipped and not tried again here.
    if (MainScreen::current != nullptr && MainScreen::current->achievementsButton != nullptr) {
        Button& button = *MainScreen::current->achievementsButton;
        button.visible = true;
        button.onClick = [this] {
            SoundEffect::PlaySound("button");
            ToggleVisibility(true);
        };
    }
}

void AchievementPopup::SetupAchievements() {
    // Refreshes the rows without showing or hiding the popup; with no popup alive there is nothing
    // to do.
    if (current == nullptr) return;
    current->UpdateAchievementList();
}

void AchievementPopup::ToggleVisibility(bool shown) {
    // Refreshed before it becomes visible, so the old progress is not shown first. Hiding leaves
    // the rows as they are.
    if (shown) UpdateAchievementList();
    screen.visible = shown;
}

void AchievementPopup::UpdateAchievementList() {
    list.ScrollToTop();
    const auto stored = LoadUtility::GetAchievementsData();
    for (auto& row : rows_) {
        const auto found = std::ranges::find(stored, row->GetAchievement(), &AchievementData::Achievement);
        std::optional<AchievementData> data;
        if (found != stored.end()) data = *found;
        // An achievement without stored data compares equal to a new row's empty data, so filled_
        // is needed to have the row written the first time.
        if (row->filled_ && data == row->GetAchievementData()) continue;
        const auto info = AchievementInfoSystem::GetAchievementInfo(row->GetAchievement());
        if (!info) throw GameError("No achievement info for " + GetAchievementEnumName(row->GetAchievement()));
        row->SetAchievement(data, *info);
    }
    // Every row has been filled by now, so next_ is set for the division. The sort is stable and
    // order_ keeps its last arrangement, so rows with equal shares stay as they were last shown,
    // at first in the enumeration's order.
    std::ranges::stable_sort(order_, [](const AchievementRow* a, const AchievementRow* b) {
        const float pa = a->GetProgressPercent();
        const float pb = b->GetProgressPercent();
        if (pa != pb) return pa > pb;
        return a->IsComplete() && !b->IsComplete();
    });
    // The sort moved only pointers; this puts the plates themselves in that order.
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->plate.SetSiblingIndex(i);
    list.ScrollToTop();
    pointsText.SetText("Achievement points: " + std::to_string(AchievementQueries::GetAchivementPoints()));
}
