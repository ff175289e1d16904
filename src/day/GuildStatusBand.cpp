#include "day/GuildStatusBand.h"

#include <algorithm>

#include "core/LoadUtility.h"
#include "day/DayEndPopup.h"
#include "ui/Style.h"

namespace {

// The middle of the bare beam between the header and the board.
constexpr float BandCentreY = Style::HeaderHeight + 52.0f;
constexpr float BandHeight = 76.0f;
constexpr Color BandBack{24, 15, 9, 170};

Label& AddBandText(Node& band, const std::string& name, HAlign align) {
    auto& label = band.Add<Label>(name);
    label.fontSize = Style::FontSmall;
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
      rosterText(AddBandText(*root_, "GuildStatusBand.rosterText", HAlign::Left)),
      feeText(AddBandText(*root_, "GuildStatusBand.feeText", HAlign::Right)) {
    root_->StretchHorizontally(0.0f, BandCentreY, BandHeight, Style::ScreenMargin, Style::ScreenMargin);
    // A dark strip keeps the light text readable over the beam's grain and nails.
    root_->SetFill(BandBack, BandHeight / 2.0f);
    rosterText.anchorMin = {0.0f, 0.0f};
    rosterText.anchorMax = {0.34f, 1.0f};
    rosterText.offsetMin = {Style::SpaceL, 0.0f};
    rosterText.offsetMax = {0.0f, 0.0f};
    feeText.anchorMin = {0.34f, 0.0f};
    feeText.anchorMax = {1.0f, 1.0f};
    feeText.offsetMin = {0.0f, 0.0f};
    feeText.offsetMax = {-Style::SpaceL, 0.0f};
}

void GuildStatusBand::Build(Node& screen) {
    root_.AttachTo(screen);
    // Behind the cards: a tilted card passes over the band, not under it.
    (*root_).SendToBack();
}

int GuildStatusBand::NextFeeRiseDay(int day) {
    const int step = DayEndPopup::GUILD_FEE_DAYS_TO_INCREASE;
    return (std::max(day, 0) / step + 1) * step;
}

std::string GuildStatusBand::RosterLine(int units, int capacity) {
    return std::string(units >= capacity ? "Roster full " : "Roster ") + std::to_string(units) + "/" +
           std::to_string(capacity);
}

std::string GuildStatusBand::FeeLine(int day) {
    const int rise = NextFeeRiseDay(day);
    return "Fee tonight " + std::to_string(DayEndPopup::GuildFeeForDay(day)) + " \u00b7 " +
           std::to_string(DayEndPopup::GuildFeeForDay(rise)) + " from day " + std::to_string(rise);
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
