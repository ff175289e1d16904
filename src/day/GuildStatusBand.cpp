#include "day/GuildStatusBand.h"

#include <algorithm>

#include "core/GameLimits.h"
#include "core/LoadUtility.h"
#include "day/DayEndPopup.h"
#include "records/RuleSettings.h"
#include "ui/Style.h"

namespace {

// The middle of the bare beam between the header and the board.
// In the middle of the header, between the day and the gold (the objective's panel hangs
// just under the header).
constexpr Vec2 BandSize{400.0f, 128.0f};
constexpr float BandTop = 24.0f;
constexpr Color BandBack{24, 15, 9, 150};

Label& AddBandText(Node& band, const std::string& name, HAlign align) {
    auto& label = band.Add<Label>(name);
    label.fontSize = Style::FontCaption + 2.0f;
    label.bold = true;
    label.color = Style::TextOnWood;
    label.shadowColor = Style::Shadow;
    label.shadowOffset = {0.0f, 2.0f};
    label.wrap = false;
    label.minFontSize = Style::FontCaption;
    label.hAlign = align;
    return label;
}

} // namespace

void GuildStatusBandNode::Update(float) {
    if (GuildStatusBand::current != nullptr) GuildStatusBand::current->Refresh();
}

GuildStatusBand::GuildStatusBand()
    : root_("GuildStatusBand.band"),
      rosterText(AddBandText(*root_, "GuildStatusBand.rosterText", HAlign::Center)),
      feeText(AddBandText(*root_, "GuildStatusBand.feeText", HAlign::Center)) {
    root_->Place({0.5f, 0.0f}, {-20.0f, BandTop}, BandSize, {0.5f, 0.0f});
    // A dark strip keeps the light text readable over the beam's grain and nails.
    root_->SetFill(BandBack, Style::RadiusSmall);
    // The roster on the upper line, the fee on the lower.
    rosterText.anchorMin = {0.0f, 0.0f};
    rosterText.anchorMax = {1.0f, 0.5f};
    rosterText.offsetMin = {Style::SpaceS, 6.0f};
    rosterText.offsetMax = {-Style::SpaceS, 0.0f};
    feeText.anchorMin = {0.0f, 0.5f};
    feeText.anchorMax = {1.0f, 1.0f};
    feeText.offsetMin = {Style::SpaceS, 0.0f};
    feeText.offsetMax = {-Style::SpaceS, -6.0f};
}

void GuildStatusBand::Build(Node& header) { root_.AttachTo(header); }

int GuildStatusBand::NextFeeRiseDay(int day) {
    const int step = Rules().GUILD_FEE_DAYS_TO_INCREASE;
    return (std::max(day, 0) / step + 1) * step;
}

std::string GuildStatusBand::RosterLine(int units, int capacity) {
    return std::string(units >= capacity ? "Roster full " : "Roster ") + std::to_string(units) + "/" +
           std::to_string(capacity);
}

std::string GuildStatusBand::FeeLine(int day) {
    const int rise = NextFeeRiseDay(day);
    const std::string tonight = "Fee tonight " + std::to_string(DayEndPopup::GuildFeeForDay(day));
    // The last day is the last: its nights lead to itself again, and the fee stays.
    if (rise > MAX_DAY) return tonight;
    return tonight + " \u00b7 " + std::to_string(DayEndPopup::GuildFeeForDay(rise)) + " from day " + std::to_string(rise);
}

void GuildStatusBand::Refresh() {
    if (LoadUtility::current == nullptr) return;
    const int units = LoadUtility::GetUnitCount();
    const int capacity = LoadUtility::GetUnitCapacity();
    const int day = LoadUtility::GetDay();
    if (units != shownUnits_ || capacity != shownCapacity_) {
        rosterText.SetText(RosterLine(units, capacity));
        // A full roster is said in words and in the warning colour.
        rosterText.color = units >= capacity ? Style::Brass : Style::TextOnWood;
        shownUnits_ = units;
        shownCapacity_ = capacity;
    }
    if (day != shownDay_) {
        feeText.SetText(FeeLine(day));
        shownDay_ = day;
    }
}
