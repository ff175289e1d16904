/*
 * Builds the warning strip hidden, then lets a routine started by Build copy the save state into
 * its visibility once a frame. Nothing has to notify the banner: it appears and goes by polling.
 */
#include "ui/SaveFailureBanner.h"

#include "core/DataPersistenceManager.h"
#include "ui/Style.h"

namespace {
// Half of this, 60, is added to the strip's position because StretchHorizontally takes the centre
// line, not the top edge.
constexpr float BannerHeight = 120.0f;
constexpr Color BannerFill{150, 40, 32, 235};
} // namespace

SaveFailureBanner::SaveFailureBanner()
    : root_("SaveFailureBanner.banner"),
      banner(*root_),
      text(banner.Add<Label>("SaveFailureBanner.text",
                             "Your progress is not being saved: the save file cannot be written. Trying again...")) {
    // Just below the header strip, where it is seen whatever screen is open.
    banner.StretchHorizontally(0.0f, Style::HeaderHeight + Style::SpaceS + BannerHeight / 2.0f, BannerHeight,
                               Style::ScreenMargin, Style::ScreenMargin);
    banner.SetFill(BannerFill, Style::RadiusSmall);
    banner.visible = false;

    text.Stretch();
    text.offsetMin = {Style::SpaceM, 0.0f};
    text.offsetMax = {-Style::SpaceM, 0.0f};
    text.fontSize = Style::FontSmall;
    text.minFontSize = Style::FontCaption;
    text.bold = true;
    text.color = Style::ButtonText;
}

// Follow loops without end and touches banner, so it must be stopped before the members go.
SaveFailureBanner::~SaveFailureBanner() { follow_.Stop(); }

void SaveFailureBanner::Build(Node& parent) {
    root_.AttachTo(parent);
    follow_ = Routines::Start(Follow());
}

Routine SaveFailureBanner::Follow() {
    for (;;) {
        banner.visible = DataPersistenceManager::SaveFailing();
        // Gives the frame back; without this wait the loop would never let the game continue.
        co_await NextFrame();
    }
}
