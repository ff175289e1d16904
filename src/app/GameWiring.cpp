#include "app/GameWiring.h"

#include "progression/Objective.h"
#include "ui/Header.h"

namespace GameWiring {

void Connect() {
    // The gold ledger feeds the gold objectives.
    Header::onGoldSpent = [](int spent) { Objective::UpdateProgress(ObjectiveType::SpendGold, spent); };
    Header::onGoldEarned = [](int earned) { Objective::UpdateProgress(ObjectiveType::EarnGold, earned); };
}

} // namespace GameWiring
