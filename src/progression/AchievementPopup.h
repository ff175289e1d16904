#pragma once
#include <optional>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/ScrollList.h"
#include "progression/AchievementInfoSystem.h"
#include "ui/ScreenPart.h"

// One row of the achievements screen: name (with the number of checkpoints reached from the
// second one on), description, progress towards the next checkpoint and its bar.
//
// Screen parts, for the achievement's enumeration name N:
//   AchievementPopup.row.N              the row's plate
//   AchievementPopup.row.N.name         "Wealth 2"
//   AchievementPopup.row.N.description
//   AchievementPopup.row.N.progress     "3000/5000", or "COMPLETE!!!"
//   AchievementPopup.row.N.bar          the bar's track, AchievementPopup.row.N.barFill its fill
class AchievementRow {
public:
    AchievementRow(Node& content, Achievement achievement);

    void SetAchievement(const std::optional<AchievementData>& data, const AchievementInfo& info);
    // Progress over the next checkpoint; negative once no checkpoint remains.
    float GetProgressPercent() const;
    bool IsComplete() const { return data_ && data_->IsComplete; }
    Achievement GetAchievement() const { return achievement_; }
    const std::optional<AchievementData>& GetAchievementData() const { return data_; }
    const AchievementInfo& GetAchievementInfo() const { return info_; }

    Image& plate;
    Label& name;
    Label& description;
    Label& progress;
    Image& bar;
    Image& barFill;

private:
    Achievement achievement_;
    std::optional<AchievementData> data_;
    AchievementInfo info_;
    bool filled_ = false;
    int progressValue_ = 0;
    int next_ = -1;
    friend class AchievementPopup;
};

// The achievements screen, opened from the main screen: every achievement with its progress,
// those closest to their next checkpoint on top and the completed ones at the foot.
//
// Screen parts:
//   AchievementPopup.screen       whole screen (hidden when closed); its dim swallows touches
//   AchievementPopup.panel        the parchment panel, AchievementPopup.title "Achievements"
//   AchievementPopup.pointsText   the achievement points earned
//   AchievementPopup.list         the scrolling rows (see AchievementRow)
//   AchievementPopup.closeButton  closes it; so does the back key
class AchievementPopup : public Manager<AchievementPopup> {
    ScreenPart<Node> root_;

public:
    AchievementPopup();
    ~AchievementPopup();
    void Build(Node& parent);

    // Start-up: one row per achievement, then ordered as on every opening.
    static void SetupAchievements();
    void ToggleVisibility(bool shown);
    static bool IsActive() { return current != nullptr && current->screen.visible; }
    // Refills rows whose stored progress changed and orders them.
    void UpdateAchievementList();

    // The rows in their shown order.
    const std::vector<AchievementRow*>& Rows() const { return order_; }

    Node& screen;
    Image& panel;
    Label& pointsText;
    ScrollList& list;
    Button& closeButton;

private:
    std::vector<std::unique_ptr<AchievementRow>> rows_;
    std::vector<AchievementRow*> order_;
};
