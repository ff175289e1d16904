#include "app/PhoneManners.h"

#include "cards/PaperDecisionManager.h"
#include "platform/Preferences.h"
#include "progression/ObjectiveCutscene.h"
#include "progression/TreasureChest.h"
#include "quests/QuestCompleteChecker.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/SettingsPopup.h"

bool PhoneManners::SomethingRunsToWatch() {
    // The quest reports: their screen, shown (the checker's own gate also holds while it only waits).
    const bool reports = QuestCompleteChecker::current != nullptr && QuestCompleteChecker::current->screen.IsVisibleInHierarchy();
    return Cutscene::IsActive() || ObjectiveCutscene::IsRunning() || TreasureChest::IsActive() || reports ||
           FadeTransition::IsFadeInProgress();
}

bool PhoneManners::BuzzWanted() {
    return Preferences::current == nullptr || Preferences::current->GetInt(SettingsPopup::PREF_VibrationOff) != 1;
}

void PhoneManners::FrameEnded(const Game&) {
    const bool awake = SomethingRunsToWatch();
    if (awake != awake_) {
        awake_ = awake;
        if (device_.keepScreenAwake) device_.keepScreenAwake(awake);
    }
    // A card starts flying away in the frame its decision was stored.
    const bool flying = PaperDecisionManager::IsSwipeEndAnimationInProgress();
    if (flying && !cardFlying_) {
        if (BuzzWanted() && device_.buzz) device_.buzz();
        if (!askedForStorage_) {
            askedForStorage_ = true;
            if (device_.askToKeepStorage) device_.askToKeepStorage();
        }
    }
    cardFlying_ = flying;
}
