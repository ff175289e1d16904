#pragma once
#include "cards/SwipeManager.h"
#include "platform/Manager.h"
#include "records/ResumeData.h"
#include "records/UnitData.h"

class Resume;

// Hiring and turning away the applicant on the front card.
//
// A right swipe hires: the roster must have room (otherwise the card springs back and, while
// slots can still be bought, the capacity popup opens), the hiring cost must be paid
// (otherwise the card springs back after "Not enough gold"). The cost goes into the day's
// breakdown, the adventurer joins the roster and the hiring achievements and objective count
// the hire. The newcomer greets the guild, unless the resume lied and was never investigated:
// then "Discrepancy detected!" shows instead. A left swipe simply lets the card go.
class ResumeSwipeManager : public Manager<ResumeSwipeManager>, public SwipeManager {
public:
    ResumeSwipeManager() = default;

    void AcceptSwipe() override;
    void RejectSwipe() override;

    // The greeting: a line drawn from the greetings, said by the new adventurer in the
    // speech toast, with the "positive" sound.
    static void AcceptFlow(const UnitData& unit);
    // Counts a hire towards the achievements; the adventurer is already on the roster.
    static void UpdateAchievement(const UnitData& unit);

private:
    // The resume card at the front of the deck. Raises a GameError when the front card is
    // not an applicant.
    static Resume& FrontResume();
};
