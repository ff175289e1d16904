#pragma once
#include <string>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Node.h"
#include "ui/ScreenPart.h"

// The band in the header, between the day and the gold: how full the roster is, and what
// tonight's guild fee is and when it next rises, always in sight so a player can plan the day's hires and spending. It reads
// the state every frame it is shown, so every hire, dismissal, bought slot and new day shows
// at once.
//
// Screen parts:
//   GuildStatusBand.band         a dark plate in the middle of the header, two lines on it
//   GuildStatusBand.rosterText   "Roster 2/3" ("Roster full 3/3" when no one more fits)
//   GuildStatusBand.feeText      "Fee tonight 50 · 200 from day 5"
// The band's own node: it keeps the texts in step with the state while it is shown.
class GuildStatusBandNode : public Image {
public:
    using Image::Image;
    void Update(float dt) override;
};

class GuildStatusBand : public Manager<GuildStatusBand> {
    // Made first: the parts below hang under it.
    ScreenPart<GuildStatusBandNode> root_;

public:
    GuildStatusBand();
    // Hangs the band into the middle of the header strip.
    void Build(Node& header);

    // The day the fee rises next after `day`, and the fee from then on.
    static int NextFeeRiseDay(int day);
    static std::string RosterLine(int units, int capacity);
    static std::string FeeLine(int day);

    // Shows the stored roster and day.
    void Refresh();

    Label& rosterText;
    Label& feeText;

private:
    int shownUnits_ = -1;
    int shownCapacity_ = -1;
    int shownDay_ = -1;
};
