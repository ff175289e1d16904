/*
 * Plays a table of request decisions in the game and compares what happened with expected figures.
 * For each entry the parameterized test saves a guild with that request as its front card, swipes
 * once, then reads gold, deck and roster from the save file and the reply from the toast. The
 * roster read before the swipe is the baseline for everything that should stay the same. A
 * separate plain test covers the bonus arithmetic for gold gifts without starting the game.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "RequestGameFixture.h"
#include "day/UtilGeneral.h"
#include "platform/Log.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestSwipeManager.h"

// Every kind of outcome, accepted and rejected, with each kind of cost, answered in the running
// game by a swipe and checked in the save file and on the speech toast.

namespace {

using RT = RequestRewardType;
using Cost = RequestRequirementType;

// None stands for an answer without a reward to show, in which case the toast's whole reward part
// must be hidden, not just the arrows.
enum class Arrow { None, Up, Down };

// Expected state of one adventurer after the swipe. Fatigue is compared too, so leaving it out of
// an entry asserts that the adventurer is not fatigued.
struct Motivation {
    std::string id;
    int motivation;
    bool fatigued = false;
};

// One decision and its expected results. The defaults describe an answer that changes nothing, so
// an entry names just what differs. Designated initializers must follow declaration order, so
// moving a field here means reordering the entries that use it.
struct OutcomeCase {
    // Becomes the end of the GoogleTest name, so it must be unique in the table and hold just
    // letters, digits and underscores.
    const char* name;
    RequestData request;
    bool accept;
    int gold = 1000;
    // The guild's roster beyond the usual three (K1 motivation 3, K2 motivation 4, K3 away on
    // a quest with motivation 2).
    std::vector<UnitData> extraRoster = {};

    int goldAfter = 1000;
    // Net effect on the day's request gold, cost included: paying 120 and getting 168 back gives
    // 48, while the toast's caption shows the 168 alone.
    int requestGold = 0;
    // Listing an adventurer here replaces the full before-and-after comparison with a check of
    // motivation and fatigue. Those left out, raisedUnit aside, must keep their whole record.
    std::vector<Motivation> motivations = {};
    // The adventurer one of whose affinities rises by one.
    std::string raisedUnit = {};
    std::string message = {};
    // Also left empty when raisedUnit is set, because the expected icon and text then depend on
    // which affinity went up.
    std::string icon = {};  // empty: no outcome shown
    Arrow arrow = Arrow::None;
    std::string caption = {}; // the outcome's word after the signed change
    int fatigueErrors = 0;
};

// GoogleTest uses this to print a failing parameter by its name instead of as a dump of the
// object's bytes.
std::ostream& operator<<(std::ostream& out, const OutcomeCase& c) { return out << c.name; }

// These strings and the requests below are copied into Cases during static initialization, which
// follows the order of definition within a source file, so they have to stay above it.
const std::string Coin = "currency/gold.png";
const std::string Smile = "motivation/smile.png";
const std::string Frown = "motivation/frown.png";

const RequestData Supplies =
    Request("K1", "I need some extra supplies for a sudden quest", Cost::Gold, 120, RT::GoldUp, 168,
            "Couldn't have done it without you.", RT::None, 0, "I was going to pay you back...");
// The gain of 2 would take K2 from 4 to 6, which makes the upper limit of 5 visible.
const RequestData Feast =
    Request("ASSISTANT", "I'd like to organize a feast for the guild. I think it will boost our team's morale!",
            Cost::Gold, 110, RT::MotivationUpAll, 2, "It was a huge success!", RT::None, 0, "Ok, maybe next time.");
const RequestData Facilities = Request(
    "ASSISTANT", "We are getting complaints about broken facilities. We should fix them before someone gets hurt.",
    Cost::Gold, 55, RT::MotivationUpAll, 1, "All fixed!", RT::MotivationDownAll, 1, "Oh no someone got hurt!");
// Takes 3 of K2's 4 motivation and leaves exactly 1, which does not yet bring fatigue.
const RequestData TrainAtNight =
    Request("K2", "I want to train longer can I use the training course at night?", Cost::Motivation, 3, RT::StatUp, 1,
            "I'm all fired up!", RT::None, 0, "Sleep it is!");
const RequestData Hangout = Request("K1", "Do you want to hangout after work?", Cost::None, 0, RT::MotivationUp, 1,
                                    "Sure!", RT::MotivationDown, 1, "Did I do something wrong?");
const RequestData Rumours =
    Request("K1", "I heard rumours that you were talking bad about me. Is that true?", Cost::None, 0,
            RT::MotivationDown, 1, "How dare you!", RT::MotivationUp, 1, "I knew they were just rumours.");
const RequestData Talk = Request("K1", "Can I talk to you?", Cost::None, 0, RT::MotivationUp, 1, "Thanks for listening",
                                 RT::MotivationDown, 1, "But why?");
const RequestData Scam = Request(
    "ASSISTANT", "A person by the name of Sir, Scam-A-Lot wants to sell us some weapons. Should we buy it?", Cost::Gold,
    50, RT::None, 0, "The weapons were fake! We got scammed!", RT::None, 0, "I agree, something smells fishy.");
const RequestData Donation = Request("ASSISTANT", "We got a hefty anonymous donation!", Cost::None, 0, RT::GoldUp, 70,
                                     "I wonder who it's from?", RT::GoldUp, 70, "We don't know where to send it back.");
const RequestData Present = Request("K4", "Thanks for working with me! Here's a present", Cost::None, 0, RT::GoldUp, 37,
                                    "Let's keep doing our best!", RT::GoldUp, 37, "Don't be like that! Take it!");
// Takes 30 whichever way it is answered, so one request serves both a full chest and one holding
// less than 30.
const RequestData Fine = Request("ASSISTANT", "The town wants a fine paid for the noise.", Cost::None, 0, RT::GoldDown,
                                 30, "Paid.", RT::GoldDown, 30, "They took it anyway.");
const RequestData HelpTown =
    Request("K5", "Can I get some time to to help out the town.", Cost::Motivation, 1, RT::GoldUp, 40,
            "Thanks we need to protect the town.", RT::None, 0, "It's not all about questing.");
// The same request as Talk, but from K3, who is on a quest. An outcome meant for the requester
// still reaches an absent adventurer, 2 + 1 = 3, whereas the outcomes for everyone pass K3 by.
const RequestData TalkAway = Request("K3", "Can I talk to you?", Cost::None, 0, RT::MotivationUp, 1,
                                     "Thanks for listening", RT::MotivationDown, 1, "But why?");
// Costs all 3 of K1's motivation. The expected result is not 0 but 1 with fatigue set, and the
// stat gain is still granted.
const RequestData Sparring = Request("K1", "Think you can organize a sparring match for me?", Cost::Motivation, 3,
                                     RT::StatUp, 1, "Time to show off!", RT::None, 0, "I'll ask someone else then.");

// A cost is charged on acceptance alone. For the feast, 1000 - 110 leaves 890, K1 goes from 3 to
// 5, K2 from 4 to 5, and K3 stays at 2. With 20 gold in the chest the fine takes just those 20,
// and both the day's total and the caption show 20 rather than 30.
const OutcomeCase Cases[] = {
    {.name = "AcceptGoldCostGoldUp", .request = Supplies, .accept = true, .goldAfter = 1048, .requestGold = 48,
     .message = "Couldn't have done it without you.", .icon = Coin, .arrow = Arrow::Up, .caption = "+168 Gold"},
    {.name = "RejectGoldCostNothing", .request = Supplies, .accept = false, .goldAfter = 1000, .requestGold = 0,
     .motivations = {{"K1", 3}}, .message = "I was going to pay you back..."},
    {.name = "AcceptGoldCostEveryoneHappier", .request = Feast, .accept = true, .goldAfter = 890, .requestGold = -110,
     .motivations = {{"K1", 5}, {"K2", 5}, {"K3", 2}}, .message = "It was a huge success!", .icon = Smile,
     .arrow = Arrow::Up, .caption = "+2 Everyone"},
    {.name = "RejectEveryoneSadder", .request = Facilities, .accept = false, .goldAfter = 1000, .requestGold = 0,
     .motivations = {{"K1", 2}, {"K2", 3}, {"K3", 2}}, .message = "Oh no someone got hurt!", .icon = Frown,
     .arrow = Arrow::Down, .caption = "-1 Everyone"},
    {.name = "AcceptMotivationCostStatUp", .request = TrainAtNight, .accept = true, .motivations = {{"K2", 1}},
     .raisedUnit = "K2", .message = "I'm all fired up!", .arrow = Arrow::Up},
    {.name = "RejectMotivationDown", .request = Hangout, .accept = false, .motivations = {{"K1", 2}},
     .message = "Did I do something wrong?", .icon = Frown, .arrow = Arrow::Down, .caption = "-1 Motivation"},
    {.name = "AcceptMotivationDown", .request = Rumours, .accept = true, .motivations = {{"K1", 2}},
     .message = "How dare you!", .icon = Frown, .arrow = Arrow::Down, .caption = "-1 Motivation"},
    {.name = "AcceptMotivationUp", .request = Talk, .accept = true, .motivations = {{"K1", 4}, {"K2", 4}},
     .message = "Thanks for listening", .icon = Smile, .arrow = Arrow::Up, .caption = "+1 Motivation"},
    {.name = "AcceptGoldCostNothingBack", .request = Scam, .accept = true, .goldAfter = 950, .requestGold = -50,
     .message = "The weapons were fake! We got scammed!"},
    {.name = "RejectLuckyGold", .request = Donation, .accept = false, .goldAfter = 1070, .requestGold = 70,
     .message = "We don't know where to send it back.", .icon = Coin, .arrow = Arrow::Up, .caption = "+70 Gold"},
    {.name = "CharismaticGiftIsLarger", .request = Present, .accept = true,
     .extraRoster = {Adventurer("K4", 3, {Trait::Charismatic})}, .goldAfter = 1040, .requestGold = 40,
     .message = "Let's keep doing our best!", .icon = Coin, .arrow = Arrow::Up, .caption = "+40 Gold"},
    {.name = "GoldDown", .request = Fine, .accept = true, .goldAfter = 970, .requestGold = -30, .message = "Paid.",
     .icon = Coin, .arrow = Arrow::Down, .caption = "-30 Gold"},
    {.name = "GoldDownEmptiesTheChestAndRecordsWhatWasTaken", .request = Fine, .accept = false, .gold = 20,
     .goldAfter = 0, .requestGold = -20, .message = "They took it anyway.", .icon = Coin, .arrow = Arrow::Down,
     .caption = "-20 Gold"},
    {.name = "FatiguedRequesterStillPaysMotivation", .request = HelpTown, .accept = true,
     .extraRoster = {Adventurer("K5", 3, {}, true)}, .goldAfter = 1040, .requestGold = 40,
     .motivations = {{"K5", 2, true}}, .message = "Thanks we need to protect the town.", .icon = Coin,
     .arrow = Arrow::Up, .caption = "+40 Gold", .fatigueErrors = 1},
    {.name = "AwayRequesterIsAnswered", .request = TalkAway, .accept = true, .motivations = {{"K3", 3}, {"K1", 3}},
     .message = "Thanks for listening", .icon = Smile, .arrow = Arrow::Up, .caption = "+1 Motivation"},
    {.name = "MotivationCostToNothingFatiguesAndKeepsTheStat", .request = Sparring, .accept = true,
     .motivations = {{"K1", 1, true}}, .raisedUnit = "K1", .message = "Time to show off!", .arrow = Arrow::Up},
};

int AffinitySum(const UnitData& unit) {
    return std::accumulate(unit.Affinities.begin(), unit.Affinities.end(), 0,
                           [](int sum, const Affinity& a) { return sum + a.Value; });
}

} // namespace

// Joins the running-game fixture with the table parameter. The filler is a second card that
// matches no request in the table, so finding it alone in the saved deck proves that the answered
// card, and not the other one, was removed.
class RequestOutcomeTest : public RequestGameFixture, public ::testing::WithParamInterface<OutcomeCase> {
protected:
    // The next card once the request is answered.
    static RequestData Filler() {
        return Request("ASSISTANT", "Could you help me with some work?", Cost::None, 0, RT::GoldUp, 20,
                       "Thanks we finished that in no time!", RT::None, 0, "Awww.. Ok.");
    }
};

TEST_P(RequestOutcomeTest, AppliesTheOutcomeThenTheRequesterAnswers) {
    const OutcomeCase& c = GetParam();
    Guild guild;
    guild.gold = c.gold;
    guild.roster = {Adventurer("K1", 3), Adventurer("K2", 4), Adventurer("K3", 2)};
    guild.roster.insert(guild.roster.end(), c.extraRoster.begin(), c.extraRoster.end());
    guild.questsInProgress = {QuestUnderWay("K3")};
    // The request under test goes first because the swipe answers the front card.
    guild.deck = {c.request, Filler()};
    // The guild has to be complete by now, since this writes the save file and then starts the
    // game from it.
    StartWith(guild);
    ASSERT_NE(FrontForm(), nullptr);
    // Read back from the save after the start, so whatever loading does to the roster is not
    // counted as an effect of the swipe.
    const auto rosterBefore = SavedRoster();

    int fatigueErrors = 0;
    {
        // The capture lives just for this block, which keeps messages from the start of the game
        // and from the later checks out of the count.
        ScopedLogCapture log;
        Swipe(c.accept);
        fatigueErrors = log.Count("RequestError: Attemptng to use motivation when fatigued.");
    }
    EXPECT_EQ(fatigueErrors, c.fatigueErrors);

    // The save file holds the decision and the deck without the answered card.
    EXPECT_EQ(SavedState().gold, c.goldAfter);
    EXPECT_EQ(SavedDayEnd().RequestGold, c.requestGold);
    const auto deck = SavedDeck();
    ASSERT_EQ(deck.size(), 1u);
    EXPECT_EQ(std::get<RequestData>(deck[0]), Filler());
    for (const auto& expected : c.motivations) {
        const auto unit = SavedUnit(expected.id);
        ASSERT_TRUE(unit) << expected.id;
        EXPECT_EQ(unit->Motivation, expected.motivation) << expected.id;
        EXPECT_EQ(unit->Fatigued, expected.fatigued) << expected.id;
    }

    // The requester answers.
    const UnitData requester = c.request.UnitDataId == "ASSISTANT"
                                   ? RequestDataManager::GetAssistantUnitData()
                                   : *std::find_if(rosterBefore.begin(), rosterBefore.end(),
                                                   [&](const UnitData& u) { return u.Id == c.request.UnitDataId; });
    ASSERT_TRUE(RequestReplyToast::IsToastShowing());
    EXPECT_EQ(Reply().messageText.Text(), c.message);
    EXPECT_EQ(Reply().nameText.Text(), requester.Name);
    EXPECT_EQ(Reply().portrait.GetSprite().Key(), UtilGeneral::GetUnitImageAsSprite(requester));
    EXPECT_EQ(Reply().reward.visible, c.arrow != Arrow::None);
    EXPECT_EQ(Reply().upArrow.IsVisibleInHierarchy(), c.arrow == Arrow::Up);
    EXPECT_EQ(Reply().downArrow.IsVisibleInHierarchy(), c.arrow == Arrow::Down);

    if (!c.raisedUnit.empty()) {
        // One of the two affinities rose by one, and the toast shows that element.
        const auto before = *std::find_if(rosterBefore.begin(), rosterBefore.end(),
                                          [&](const UnitData& u) { return u.Id == c.raisedUnit; });
        const auto after = SavedUnit(c.raisedUnit);
        ASSERT_TRUE(after);
        EXPECT_EQ(AffinitySum(*after), AffinitySum(before) + 1);
        // If the first affinity is unchanged, the second must be the one that rose. Fire 2 and
        // Earth 1 add up to 3, so the sum has to be 4; a gain of exactly one at this index then
        // means the other value did not move.
        const std::size_t raised = after->Affinities[0].Value != before.Affinities[0].Value ? 0 : 1;
        EXPECT_EQ(after->Affinities[raised].Value, before.Affinities[raised].Value + 1);
        EXPECT_EQ(Reply().rewardIcon.GetSprite().Key(), UtilGeneral::GetAffinitySprite(after->Affinities[raised].Type));
        EXPECT_EQ(Reply().rewardText.Text(), "+1 " + GetAffinityTypeName(after->Affinities[raised].Type));
    } else if (!c.icon.empty()) {
        EXPECT_EQ(Reply().rewardIcon.GetSprite().Key(), c.icon);
        EXPECT_EQ(Reply().rewardText.Text(), c.caption);
    }

    // Nobody else changed.
    for (const auto& unit : SavedRoster()) {
        // Adventurers with expected changes were checked above and would fail a comparison of the
        // full record.
        const bool named = c.raisedUnit == unit.Id ||
                           std::any_of(c.motivations.begin(), c.motivations.end(),
                                       [&](const Motivation& m) { return m.id == unit.Id; });
        if (named) continue;
        const auto before = std::find_if(rosterBefore.begin(), rosterBefore.end(),
                                         [&](const UnitData& u) { return u.Id == unit.Id; });
        EXPECT_EQ(unit, *before) << unit.Id;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOutcome, RequestOutcomeTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bonus is a tenth, cut to whole gold: 37 gives 40.7 and so 40, 9 gives 9.9 and stays 9, and
// 10 is the smallest amount that gains anything.
TEST(RequestGoldGift, ACharismaticRequesterGivesATenthMoreTruncated) {
    UnitData plain = Adventurer("K1", 3);
    // Charismatic comes second in the list, so the bonus must not depend on it being the first
    // trait.
    UnitData charming = Adventurer("K2", 3, {Trait::Fast, Trait::Charismatic});
    const struct {
        int amount;
        int plain;
        int charismatic;
    } cases[] = {{37, 37, 40}, {30, 30, 33}, {100, 100, 110}, {9, 9, 9}, {10, 10, 11}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(RequestSwipeManager::GoldUpAmount(c.amount, plain), c.plain) << c.amount;
        EXPECT_EQ(RequestSwipeManager::GoldUpAmount(c.amount, charming), c.charismatic) << c.amount;
    }
    // Far beyond any request: the gift stops at the largest amount.
    EXPECT_EQ(RequestSwipeManager::GoldUpAmount(2'000'000'000, charming), 2'147'483'647);
}
