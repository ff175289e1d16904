#pragma once
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "ui/ScreenPart.h"

// The banner that slides in when an achievement passes a checkpoint ("Wealth 1000"). Each
// checkpoint shows its own banner sequence; a later one replaces the text of an earlier one
// that still shows, and the first sequence to end hides the banner.
//
// Screen parts (overlay layer; hidden while no banner shows):
//   AchievementNotification.banner   the brass plate over the bottom bar
//   AchievementNotification.title    "Achievement unlocked"
//   AchievementNotification.text     the achievement's name and the checkpoint
class AchievementNotification : public Manager<AchievementNotification> {
    ScreenPart<Image> root_;

public:
    static constexpr float SHOW_TIME = 1.75f;
    static constexpr float FADE_TIME = 0.75f;

    AchievementNotification();
    ~AchievementNotification();
    void Build(Node& parent);

    static void ShowAchievementNotification(const std::string& text);
    static bool IsShowing() { return current != nullptr && current->banner.visible; }

    Image& banner;
    Label& text;

private:
    Routine NotificationSequence();
    std::vector<RoutineHandle> sequences_;
};
