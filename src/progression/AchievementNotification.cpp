#include "progression/AchievementNotification.h"

#include <algorithm>

#include "core/SaveUtility.h"
#include "platform/Time.h"
#include "progression/AchievementInfoSystem.h"
#include "ui/FadeTransition.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"

namespace {
// Over the hall's bottom bar, as tall as the bar's buttons and their margins: the header (the
// day, the gold, the roster count and the fee), the objective and every screen's title stay in
// sight while it shows, and a tap still reaches the button beneath (the plate catches none).
constexpr float BottomBarHeight = 220.0f;
constexpr Vec2 BannerSize{640.0f, BottomBarHeight - 2.0f * Style::SpaceS};
} // namespace

AchievementNotification::AchievementNotification()
    : root_("AchievementNotification.banner"),
      banner(*root_),
      text(banner.Add<Label>("AchievementNotification.text")) {
    banner.Place({0.5f, 1.0f}, {0.0f, -Style::SpaceS}, BannerSize, {0.5f, 1.0f});
    banner.SetFill(Style::Brass, Style::RadiusPanel);
    banner.gradientBottom = Style::BrassDark;
    banner.outlineWidth = 4.0f;
    banner.outlineColor = Style::WoodDark;
    banner.shadowColor = Style::Shadow;
    banner.shadowOffset = Style::ShadowOffset;
    banner.shadowBlur = Style::ShadowBlur;

    auto& title = banner.Add<Label>("AchievementNotification.title", "Achievement unlocked");
    title.pivot = {0.5f, 0.0f};
    title.StretchHorizontally(0.0f, 14.0f, 52.0f, Style::SpaceM, Style::SpaceM);
    title.fontSize = Style::FontSmall;
    title.color = Style::WoodDark;
    title.wrap = false;

    text.pivot = {0.5f, 0.0f};
    text.StretchHorizontally(0.0f, 70.0f, 96.0f, Style::SpaceM, Style::SpaceM);
    text.face = FontFace::Display;
    text.fontSize = Style::FontHeading;
    text.minFontSize = Style::FontCaption;
    text.bold = true;
    text.color = Style::Ink;
    text.wrap = false;
    banner.visible = false;
}

// The routines use the banner through this object, so they are stopped before it goes away, and
// the callback is taken out of SaveUtility.
AchievementNotification::~AchievementNotification() {
    for (auto& sequence : sequences_) sequence.Stop();
    if (SaveUtility::current != nullptr) SaveUtility::current->achievementCheckPointReached = nullptr;
}

void AchievementNotification::Build(Node& parent) {
    root_.AttachTo(parent);
    // Every checkpoint the state layer reports shows its banner: the name, a space, the checkpoint.
    if (SaveUtility::current != nullptr) {
        // Captures nothing and goes through the static function, which does nothing once no
        // notification is current. SaveUtility must exist before Build runs, or the hook is not
        // set.
        SaveUtility::current->achievementCheckPointReached = [](Achievement achievement, int checkPoint) {
            const auto info = AchievementInfoSystem::GetAchievementInfo(achievement);
            if (info) ShowAchievementNotification(info->Name + " " + std::to_string(checkPoint));
        };
    }
}

void AchievementNotification::ShowAchievementNotification(const std::string& message) {
    if (current == nullptr) return;
    auto& self = *current;
    self.banner.visible = true;
    self.text.SetText(message);
    // Drops the handles of finished sequences, so the list does not grow with every banner.
    std::erase_if(self.sequences_, [](const RoutineHandle& sequence) { return !sequence.IsRunning(); });
    self.sequences_.push_back(Routines::Start(self.NotificationSequence()));
}

Routine AchievementNotification::NotificationSequence() {
    // The banner waits for the day overlay to lift: it would be shown under the curtain.
    co_await While([] { return FadeTransition::IsFadeInProgress(); });
    // An earlier fade leaves alpha at or near 0, so it has to be restored for this banner to be
    // seen.
    banner.alpha = 1.0f;
    SoundEffect::PlaySoundOnChannel("achievement", 3);
    co_await Seconds(SHOW_TIME);
    const float from = banner.alpha;
    for (float t = 0.0f; t < 1.0f;) {
        t += Time::Delta() / FADE_TIME;
        // The clamp catches the last step, which may overshoot: with frames of 0.3 seconds t runs
        // 0.4, 0.8, 1.2, and alpha falls to 0.6, 0.2 and then 0 times its starting value.
        banner.alpha = from * (1.0f - std::clamp(t, 0.0f, 1.0f));
        co_await NextFrame();
    }
    banner.alpha = 0.0f;
    banner.visible = false;
}
