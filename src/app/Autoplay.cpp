/*
 * Plays the game through its own screen, with taps and swipes, and stops at the first disagreement
 * between the game, its save file and what is shown. RunAutoplay sets up the folder, back end,
 * game and driver, then calls PlayDays, whose loop waits for a card, returned quests, the store or
 * the evening and hands each to its own method. AutoplayPolicy picks the answer to a card; the
 * methods here carry it out and check the result. CheckState compares the file with the state in
 * memory and the cards dealt. Failures travel as exceptions to RunAutoplay, which turns them into
 * exit codes.
 */
#include "app/Autoplay.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string_view>
#include <system_error>

#include "app/FrameLog.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "app/LaunchSettings.h"
#include "app/Recorder.h"
#include "app/StateInvariants.h"
#include "app/TemporaryFolder.h"
#include "app/WatchedWindow.h"
#include "app/WindowMode.h"
#include "cards/FrontPaper.h"
#include "cards/PaperDecisionManager.h"
#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/LoadUtility.h"
#include "core/RosterQueries.h"
#include "core/SaveUtility.h"
#include "day/DayEndPopup.h"
#include "day/GameOver.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "progression/NewGamePlusPopup.h"
#include "progression/ObjectiveCutscene.h"
#include "progression/TreasureChest.h"
#include "quests/Quest.h"
#include "quests/QuestCompleteChecker.h"
#include "quests/QuestUnitList.h"
#include "quests/QuestUnitRow.h"
#include "tutorial/Tutorial.h"
#include "ui/Cutscene.h"
#include "ui/FadeTransition.h"
#include "ui/NoInteraction.h"
#include "units/MaxSlotPopup.h"

namespace {

// Longest the game may take, in game seconds, to come to the next thing the player waits for:
// a card flying away, the bill, the night. Far above any of them; reaching it means the game
// stopped moving.
constexpr double LONGEST_STEP = 60.0;
// A refused card springs back with a shake; the player then tries the other way.
constexpr int MOST_TRIES = 3;

std::string ReadWholeFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes exactly as they are on disk, which a scrambled save needs.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AutoplayFailure("the save file " + file.string() + " cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

GameData SavedStateFrom(const std::string& text) {
    try {
        // Whether the text is scrambled is asked of the running manager, so the manager must still
        // exist when this is called.
        return FileDataHandler::ReadSaveText(text, DataPersistenceManager::current->useEncryption);
    } catch (const std::exception& error) {
        throw AutoplayFailure("the save file does not read back: " + std::string(error.what()));
    }
}

// The save file as a kill would leave it: the writes handed over are on disk first.
std::string SaveFileText(const std::filesystem::path& dataDir) {
    DataPersistenceManager::WaitUntilWritten();
    return ReadWholeFile(dataDir / DataPersistenceManager::current->fileName);
}

GameData SavedState(const std::filesystem::path& dataDir) { return SavedStateFrom(SaveFileText(dataDir)); }

// Names a card for failure messages. Whatever is neither an applicant nor a request is taken for a
// quest, so a further kind of card needs its own branch here or std::get throws.
std::string CardName(const PaperDecision& card) {
    if (const auto* resume = std::get_if<ResumeData>(&card)) return "the applicant " + resume->UnitData.Id;
    if (const auto* request = std::get_if<RequestData>(&card)) return "the request \"" + request->Text + "\"";
    return "the quest \"" + std::get<QuestData>(card).JobName + "\"";
}

// A missing deck counts as 0, like an empty one. Callers take the size before a decision and look
// for exactly one card fewer afterwards.
std::size_t SavedDeckSize() {
    const auto deck = LoadUtility::GetPaperDecisionsData();
    return deck ? deck->size() : 0;
}


// Every Error line of the log is a game error: the autoplay remembers the first and stops at
// once. Other lines go to the error stream as they would.
class ErrorWatch {
public:
    // `shown`: the play is in a window, whose lines (the renderer it chose) are told as well.
    ErrorWatch(std::ostream& err, bool shown) {
        // The error is kept in a static member, so one left from an earlier play in the same
        // process would otherwise fail this one at its first check.
        Autoplay::firstError.reset();
        // The sink holds a reference to `err`, so the stream must outlive this object; the
        // destructor puts the earlier sink back.
        previous_ = Log::SetSink([&err, shown](LogLevel level, const std::string& message) {
            if (level == LogLevel::Info && shown) {
                err << "[info] " << message << "\n";
            } else if (level == LogLevel::Error) {
                // The first error is kept for the failure message; later ones are printed but do
                // not replace it.
                if (!Autoplay::firstError) Autoplay::firstError = message;
                err << "error: " << message << "\n";
            } else if (level == LogLevel::Warning) {
                err << "warning: " << message << "\n";
            }
        });
    }
    ~ErrorWatch() { Log::SetSink(previous_); }
    // A copy would put the earlier sink back a second time, possibly while another one is in use.
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;

private:
    Log::Sink previous_;
};

} // namespace

// The game must have loaded its state before this runs, because the places beyond the guild are
// worked out from it here and used by the guild checks later.
Autoplay::Autoplay(Game& game, HeadlessDriver& driver, std::ostream& out, std::filesystem::path shots)
    : game_(game), driver_(driver), out_(out), shots_(std::move(shots)),
      placesBeyondTheGuild_(PlacesBeyondTheGuild(LoadUtility::GetGameData())) {}

// The log sink merely notes an error. It becomes an exception here, between frames, so nothing is
// thrown through the game's own calls.
void Autoplay::ThrowOnGameError() const {
    if (firstError) throw AutoplayFailure("the game raised an error: " + *firstError);
}

void Autoplay::StopIfClosed() const {
    // RunAutoplay catches WindowClosed apart from the failures: a closed window ends the play
    // early but is not an error.
    if (game_.QuitRequested()) throw WindowClosed();
}

void Autoplay::Frames(int count) {
    // Stepping one frame at a time stops the play right after the frame in which the window was
    // closed or an error was logged, and not at the end of the whole count.
    for (int i = 0; i < count; ++i) {
        driver_.Frames(1);
        StopIfClosed();
        ThrowOnGameError();
    }
}


// A part that does not exist and a part hidden by one of its parents both count as not shown.
bool Autoplay::PartShown(std::string_view name) {
    const Node* node = Scene::Find(name);
    return node != nullptr && node->IsVisibleInHierarchy();
}

// Makes at most one tap and returns whether it did. False does not mean the screen is free: a
// cutscene may be running whose button is not shown yet, and the caller has to let frames pass and
// ask again.
bool Autoplay::AnswerInterruption() {
    // The assistant speaks: each tap finishes her line or moves on.
    if (Cutscene::IsActive()) {
        if (!PartShown("Cutscene.continueButton")) return false;
        driver_.Tap("Cutscene.continueButton");
        return true;
    }
    // A chest found: open it.
    if (TreasureChest::IsActive()) {
        for (const char* chest : {"TreasureChest.regularChest", "TreasureChest.goldenChest"}) {
            // A chest can be visible before it accepts a tap, so both conditions are needed.
            if (PartShown(chest) && Scene::Find(chest)->interactable) {
                driver_.Tap(chest);
                return true;
            }
        }
    }
    return false;
}

// True when a swipe would reach the front card: the card exists, it is neither flying nor shaking,
// and none of the listed popups, scenes or fades is in the way. The null tests come first because
// later terms dereference the same pointers. Anything new that can cover the card belongs in this
// list, or swipes will be lost to it.
bool Autoplay::FrontCardReady() const {
    const PaperDecisionManager* deck = PaperDecisionManager::current;
    return deck != nullptr && deck->frontPaper != nullptr && PaperDecisionManager::GetFrontPaper() != nullptr &&
           !PaperDecisionManager::IsSwipeEndAnimationInProgress() && !deck->frontPaper->IsShaking() &&
           !FadeTransition::IsFadeInProgress() && !NoInteraction::IsShown() &&
           !(MaxSlotPopup::current != nullptr && MaxSlotPopup::current->IsOpen()) && !GameOver::IsShown() &&
           !Cutscene::IsActive() && !TreasureChest::IsActive() && !NewGamePlusPopup::IsActive() &&
           !ObjectiveCutscene::IsRunning();
}

bool Autoplay::DayEnding() const {
    // The deck is used up (saved as the empty list) and no card is left to fly away.
    const auto deck = LoadUtility::GetPaperDecisionsData();
    // A deck that is not saved at all does not end the day; it has to be present and empty. A game
    // over counts as an ending whatever the deck holds.
    return (deck && deck->empty() && !PaperDecisionManager::IsSwipeEndAnimationInProgress()) || GameOver::IsShown();
}

// Plays until the wanted number of evenings is reached, or returns GameOver when an evening sets
// runOver_. One pass of the loop handles one event and then waits again, since each event can lead
// to any of the others.
Autoplay::Outcome Autoplay::PlayDays(int days) {
    ThrowOnGameError();
    // With no decision made yet this is the start of the play, so a later call that goes on with
    // it does not announce the start again.
    if (watch_.started && decisions_ == 0) watch_.started();
    if (Tutorial::IsRunning()) PlayTutorial();
    // The two counters differ by the evenings whose fee was not covered. After two paid evenings
    // and a lost one, eveningsPlayed_ is 3 and eveningsPaid_ is 2, so a goal of 3 days is reached
    // just when endAtGameOver_ is set.
    while ((endAtGameOver_ ? eveningsPlayed_ : eveningsPaid_) < days) {
        RunUntil([this] { return FrontCardReady() || DayEnding() || QuestsComingHome() || NewGamePlusPopup::IsActive(); },
                 LONGEST_STEP, "the next card or the evening");
        if (NewGamePlusPopup::IsActive()) {
            Shop();
            continue;
        }
        if (QuestsComingHome()) {
            WatchQuestsComeHome();
            continue;
        }
        if (FrontCardReady()) {
            BeginDayIfNew();
            DecideFront();
            continue;
        }
        // The wait ended because one of its four conditions held. The other three have been ruled
        // out above, so the day is ending.
        Evening();
        if (runOver_) return Outcome::GameOver;
    }
    return Outcome::DaysPlayed;
}

// Remembers the day's deck once, before its first decision. Evening() clears deckDealt_, which
// lets the next day in.
void Autoplay::BeginDayIfNew() {
    const int day = LoadUtility::GetDay();
    if (deckDealt_) return;
    deckDealt_ = true;
    // The deck of the day as the save file first shows it (dealt, or resumed after a restart).
    const auto saved = SavedState(game_.DataDir()).paperDecisionData;
    if (!saved) throw AutoplayFailure("day " + std::to_string(day) + ": cards are on screen but no deck is saved");
    dealt_ = saved->ToVector();
    // Zero is right after a restart in the middle of a day as well: dealt_ then starts with the
    // cards still saved, and those decided earlier are not in it.
    decidedToday_ = 0;
    CheckState("the deal of day " + std::to_string(day));
}

// Swipes right for 1 and left for -1, and tells whether the card was let go. With 5 cards saved
// before, either a card in flight or 4 cards left counts as taken; a refused card leaves 5 and
// does not fly.
bool Autoplay::SwipeTaken(int direction, std::size_t savedBefore) {
    driver_.Swipe(direction);
    ThrowOnGameError();
    // A decided card flies away (and should have left the saved deck in the very frame of the
    // release: the checks after the decision say so if it has not).
    return PaperDecisionManager::IsSwipeEndAnimationInProgress() || SavedDeckSize() + 1 == savedBefore;
}

// Narrower than FrontCardReady(): an open party screen does not count as being in the way, since
// this is used while a party is put together.
bool Autoplay::NothingOverTheScreen() {
    return !ObjectiveCutscene::IsRunning() && !Cutscene::IsActive() && !TreasureChest::IsActive();
}

// Puts the units on the front quest one by one. Success is read from the quest card itself and not
// from the list, so a tap swallowed by a scene is noticed and repeated.
void Autoplay::FillParty(const std::vector<std::string>& ids) {
    const std::string where = "day " + std::to_string(LoadUtility::GetDay()) + ": ";
    const auto onCard = [](const std::string& id) {
        const auto* quest = dynamic_cast<const Quest*>(PaperDecisionManager::GetFrontPaper());
        if (quest == nullptr) return false;
        const std::vector<std::string> party = quest->questData.GetUnitIds();
        return std::ranges::find(party, id) != party.end();
    };
    // A level-up or a chest earned by the decision before comes up a moment after the card
    // was ready, over the card or the party screen, and takes the taps meant for what lies
    // beneath it: the player sees it through and taps again.
    for (const std::string& id : ids) {
        // A unit already on the card is not tapped again. Otherwise tries 0, 1 and 2 each tap
        // once, and the fourth look at the card gives up.
        for (int tries = 0; !onCard(id); ++tries) {
            if (tries == MOST_TRIES) throw AutoplayFailure(where + "the party screen does not take " + id);
            RunUntil(NothingOverTheScreen, LONGEST_STEP, "the scene over the party screen");
            // The list may be closed, at the first unit or after an interruption; tapping the
            // first slot opens it.
            if (!QuestUnitList::IsOpen()) driver_.Tap("Quest.slot1");
            driver_.Tap(QuestUnitRow::NameFor(id));
        }
    }
    // The caller reads the chance and taps a button of the party screen next, so nothing may lie
    // over it by then.
    RunUntil(NothingOverTheScreen, LONGEST_STEP, "the scene over the party screen");
}

// Returns false when the card stayed, so that DecideFront can try again, and throws when the card
// went but the result is wrong.
bool Autoplay::SendParty(const AutoplayPolicy::PartyChoice& choice, std::size_t savedBefore) {
    const std::string where = "day " + std::to_string(LoadUtility::GetDay()) + ": ";
    const std::size_t questsBefore = LoadUtility::GetQuestsInProgress().size();
    std::vector<std::string> ids;
    for (const UnitData& unit : choice.party) ids.push_back(unit.Id);
    FillParty(ids);
    ThrowOnGameError();
    // The chance worked out by the policy must match the one on screen, so a party weighed at 62
    // has to read "62%". A difference means that the two calculations have come apart.
    const std::string shown = QuestUnitList::current->successChanceText.Text();
    if (shown != std::to_string(choice.successChance) + "%") {
        throw AutoplayFailure(where + "the party screen shows " + shown + " for a party weighed at " +
                              std::to_string(choice.successChance) + "%");
    }
    bool taken = false;
    // Even counts use the quick start button and odd ones close the screen and swipe, so a play
    // that sends two quests goes through both ways.
    if (questsSent_ % 2 == 0) {
        driver_.Tap("QuestUnitList.quickStartButton");
        // The screen closes, and a moment later the card goes as if swiped right.
        const double end = Time::Now() + 2.0;
        // If the card has not moved when the time is up, `taken` stays false and the retry in
        // DecideFront takes over.
        while (!taken && Time::Now() < end) {
            Frames(1);
            taken = PaperDecisionManager::IsSwipeEndAnimationInProgress() || SavedDeckSize() + 1 == savedBefore;
        }
    } else {
        driver_.Tap("QuestUnitList.closeButton");
        taken = SwipeTaken(1, savedBefore);
    }
    // PartySent runs just for a card that went, because it throws when no new quest is found.
    return taken && PartySent(ids, questsBefore);
}

// The second attempt at an accepted quest. The choice must name the same units in the same order
// as the first attempt, because PartySent compares the two lists exactly.
bool Autoplay::SendStaffedQuest(const AutoplayPolicy::PartyChoice& choice, std::size_t savedBefore) {
    // The party stays on the card when its screen closes: the card only has to go.
    const std::size_t questsBefore = LoadUtility::GetQuestsInProgress().size();
    std::vector<std::string> ids;
    for (const UnitData& unit : choice.party) ids.push_back(unit.Id);
    return SwipeTaken(1, savedBefore) && PartySent(ids, questsBefore);
}

bool Autoplay::PartySent(const std::vector<std::string>& ids, std::size_t questsBefore) {
    const std::string where = "day " + std::to_string(LoadUtility::GetDay()) + ": ";
    const auto quests = LoadUtility::GetQuestsInProgress();
    // The quest must have been added at the end of the list, with the units in the order they were
    // tapped.
    if (quests.size() != questsBefore + 1 || quests.back().GetUnitIds() != ids) {
        throw AutoplayFailure(where + "the quest sent is not among the quests under way with its party");
    }
    // Success is already drawn when the quest is sent, so a sure quest marked as failed can be
    // caught here and not days later.
    if (quests.back().SuccessChance == 100 && !quests.back().IsSuccessful) {
        throw AutoplayFailure(where + "a quest with a sure chance was drawn to fail");
    }
    // This count does two more jobs: its parity picks how the next quest is sent, and DecideFront
    // compares it to learn whether this card sent one.
    ++questsSent_;
    ++questsStartedToday_;
    if (watch_.questSent) watch_.questSent(quests.back());
    return true;
}

// Sending a party may replace waiting requests of its members with requests from other units.
// Those changes are copied into dealt_, since CheckState would otherwise report them; any other
// change is a failure. It must run after decidedToday_ has counted the quest just sent: with 6
// cards dealt and 2 decided, 4 must be saved, and saved[0] is compared with dealt_[2].
void Autoplay::TakeInReplacedRequests(const std::vector<std::string>& party) {
    const auto saved = LoadUtility::GetPaperDecisionsData().value_or(std::vector<PaperDecision>{});
    const std::size_t decided = std::min(decidedToday_, dealt_.size());
    if (dealt_.size() - decided != saved.size()) {
        throw AutoplayFailure("day " + std::to_string(LoadUtility::GetDay()) + ": sending a party changed the deck's size");
    }
    auto fromParty = [&party](const PaperDecision& card) {
        const auto* request = std::get_if<RequestData>(&card);
        return request != nullptr && std::ranges::find(party, request->UnitDataId) != party.end();
    };
    for (std::size_t i = 0; i < saved.size(); ++i) {
        PaperDecision& was = dealt_[decided + i];
        if (was == saved[i]) continue;
        // All three must hold for a change to pass: the old card was a request from the party, the
        // new one is a request too, and it does not come from the party.
        if (!fromParty(was) || !std::holds_alternative<RequestData>(saved[i]) || fromParty(saved[i])) {
            throw AutoplayFailure("day " + std::to_string(LoadUtility::GetDay()) + ": sending a party changed " +
                                  CardName(was) + " into " + CardName(saved[i]));
        }
        was = saved[i];
    }
}

// Takes one card from the choice to the finished flight, with a check of the state at the release
// and another at the end.
void Autoplay::DecideFront() {
    // Held as a value, because the card is still named in messages and handed to the watcher after
    // it has left the screen.
    const PaperDecision card = PaperDecisionManager::GetFrontPaper()->GetPaperData();
    AutoplayPolicy::GuildView guild;
    guild.style = style_;
    guild.day = LoadUtility::GetDay();
    guild.gold = LoadUtility::GetGold();
    guild.unitCapacity = LoadUtility::GetUnitCapacity();
    guild.roster = LoadUtility::GetUnitsData();
    guild.away = RosterQueries::GetIdsOfUnitsInQuest();
    guild.perks = LoadUtility::GetNGPBoughtItems().value_or(std::vector<NGPStoreItem>{});
    const AutoplayPolicy::Choice choice = AutoplayPolicy::Choose(card, guild);

    const std::size_t before = SavedDeckSize();
    const int sentBefore = questsSent_;
    const auto* quest = std::get_if<QuestData>(&card);
    // An accepted quest needs a party first. Any other card is answered by the swipe alone, right
    // to accept and left to refuse.
    bool taken = quest != nullptr && choice == AutoplayPolicy::Choice::Accept
                     ? SendParty(AutoplayPolicy::BestParty(*quest, guild), before)
                     : SwipeTaken(choice == AutoplayPolicy::Choice::Accept ? 1 : -1, before);
    // A refused right swipe (no gold, no room, no party) springs back: the card is let go. A
    // level-up announced while the party screen was open gets in the way of sending the party:
    // once the assistant has spoken, the party is made again.
    for (int tries = 1; !taken && tries < MOST_TRIES; ++tries) {
        // The popup has to be closed first: FrontCardReady() is false while it is open, so the
        // wait below would run into its limit.
        if (MaxSlotPopup::current != nullptr && MaxSlotPopup::current->IsOpen()) driver_.Tap("MaxSlotPopup.closeButton");
        RunUntil([] { return !ObjectiveCutscene::IsRunning() && !Cutscene::IsActive(); }, LONGEST_STEP,
                 "the level-up scene to end");
        // The party screen is closed after the scene has ended, because a scene on top would take
        // the tap.
        if (QuestUnitList::IsOpen()) driver_.Tap("QuestUnitList.closeButton");
        RunUntil([this] { return FrontCardReady(); }, LONGEST_STEP, "the refused card to settle");
        taken = quest != nullptr && choice == AutoplayPolicy::Choice::Accept && tries == 1
                    ? SendStaffedQuest(AutoplayPolicy::BestParty(*quest, guild), before)
                    : SwipeTaken(-1, before);
    }
    if (!taken) {
        throw AutoplayFailure("day " + std::to_string(guild.day) + ": " + CardName(card) + " cannot be swiped away" +
                              (QuestUnitList::IsOpen() ? " (the party screen is still open)" : ""));
    }

    // The counters move before the checks, because CheckState expects the saved deck to be dealt_
    // without its first decidedToday_ cards.
    ++decidedToday_;
    ++decisions_;
    if (questsSent_ > sentBefore) TakeInReplacedRequests(LoadUtility::GetQuestsInProgress().back().GetUnitIds());
    // The frame of the release has written the decision whole, the card already out of the
    // saved deck while it still flies on screen.
    CheckState("the release of " + CardName(card), false);
    RunUntil([] { return !PaperDecisionManager::IsSwipeEndAnimationInProgress(); }, LONGEST_STEP,
             "the decided card to fly away");
    // The frame that ended the flight has written the state.
    CheckState("the decision on " + CardName(card));
    if (watch_.decided) watch_.decided(card);
}

void Autoplay::Evening() {
    // Read before the night moves the day on; the fee, the report line and the name of the picture
    // all belong to the evening just played.
    const int day = LoadUtility::GetDay();
    const int fee = DayEndPopup::GuildFeeForDay(day);
    const DayEndPopup& popup = *DayEndPopup::current;
    RunUntil([&] { return (popup.stamp.visible && popup.bill.visible) || GameOver::IsShown(); }, LONGEST_STEP,
             "the evening's bill");

    // Counted before the outcome is known, so a lost evening is included; eveningsPaid_ goes up
    // further down, past the return for a game over.
    ++eveningsPlayed_;
    if (GameOver::IsShown()) {
        if (!shots_.empty()) driver_.Shot(shots_ / ("day" + std::to_string(day) + ".png"));
        out_ << "day " << day << " game over: the fee " << fee << " was not covered" << std::endl;
        if (watch_.evening) watch_.evening(day, fee, false);
        PlayThroughGameOver(day);
        return;
    }

    const auto guild = LoadUtility::GetGuildData();
    out_ << "day " << day << " gold " << LoadUtility::GetGold() << " roster " << LoadUtility::GetUnitCount()
         << " fee " << fee << " quests started " << questsStartedToday_ << " succeeded " << questsSucceeded_
         << " failed " << questsFailed_ << " level " << (guild ? guild->Level : 1) << std::endl;
    questsStartedToday_ = 0;
    questsSucceeded_ = 0;
    questsFailed_ = 0;
    if (watch_.evening) watch_.evening(day, fee, true);
    if (!shots_.empty()) {
        // The stamp lands first.
        RunUntil([&] { return popup.stamp.scale.x <= 1.0f || LoadUtility::GetDay() != day; }, LONGEST_STEP,
                 "the stamp to land");
        driver_.Shot(shots_ / ("day" + std::to_string(day) + ".png"));
    }
    ++eveningsPaid_;
    RunUntil([day] { return NightHasFallen(day); }, LONGEST_STEP, "the night after day " + std::to_string(day));
    // Must be cleared before the check below, or the new saved deck would be compared with
    // yesterday's cards.
    deckDealt_ = false;
    // The night's changes reach the file with the frame that made them.
    Frames(1);
    CheckState("the night after day " + std::to_string(day));
    if (watch_.night) watch_.night();
}

GameData Autoplay::Saved() const { return SavedState(game_.DataDir()); }

// Either sign will do, so the wait ends with whichever comes first, the new day number or the
// fade.
bool Autoplay::NightHasFallen(int day) { return LoadUtility::GetDay() > day || FadeTransition::IsFadeInProgress(); }

// Within a run the guild level may stay or rise. Going from 3 to 2 is a failure, unless a New Game
// Plus store is saved, which sets the mark back to 1. Missing guild data counts as level 1.
void Autoplay::CheckGuild() {
    // From the end of a run to its reset the level may fall: the next run starts at level 1.
    if (LoadUtility::GetNewGamePlusStore()) {
        highestLevel_ = 1;
        return;
    }
    const auto guild = LoadUtility::GetGuildData();
    const int level = guild ? guild->Level : 1;
    if (level < highestLevel_) {
        throw AutoplayFailure("day " + std::to_string(LoadUtility::GetDay()) + ": the guild fell from level " +
                              std::to_string(highestLevel_) + " to " + std::to_string(level));
    }
    highestLevel_ = level;
}

bool Autoplay::QuestsComingHome() {
    // The checker is dereferenced in the last term, after the first has said that a quest is being
    // shown.
    return QuestCompleteChecker::IsCompletedQuestBeingShown() && !FadeTransition::IsFadeInProgress() &&
           QuestCompleteChecker::current->screen.IsVisibleInHierarchy();
}

void Autoplay::WatchQuestsComeHome() {
    // Fetched before the first tap, because the successes and failures are counted from it once
    // the screen has closed.
    const auto viewing = LoadUtility::GetQuestCompleteTracker();
    if (!viewing) throw AutoplayFailure("day " + std::to_string(LoadUtility::GetDay()) + ": quests are shown but none is saved");
    const QuestCompleteChecker& checker = *QuestCompleteChecker::current;
    // The player taps whatever the screen offers, the last step first.
    const Button* const buttons[] = {&checker.questSummaryCloseButton, &checker.levelledSummaryCloseButton,
                                     &checker.continueButton, &checker.skipButton};
    const auto offered = [&]() -> const Button* {
        for (const Button* button : buttons) {
            if (button->IsVisibleInHierarchy()) return button;
        }
        return nullptr;
    };
    for (int taps = 0; QuestCompleteChecker::IsCompletedQuestBeingShown(); ++taps) {
        // Guards against a screen that keeps offering buttons. With 2 quests the limit is 4 * 2 +
        // 8 = 16, so the play fails if the screen is still open after 17 rounds.
        if (taps > 4 * static_cast<int>(viewing->CompletedQuest.size()) + 8) {
            throw AutoplayFailure("day " + std::to_string(LoadUtility::GetDay()) + ": the quests that came home never end");
        }
        RunUntil([&] { return offered() != nullptr || !QuestCompleteChecker::IsCompletedQuestBeingShown(); }, LONGEST_STEP,
                 "a button of the quests that came home");
        // Asked again because the wait may have ended with the screen closing, and then there is
        // no button left to tap.
        if (const Button* button = offered()) driver_.Tap(button->Name());
        ThrowOnGameError();
    }
    for (const QuestData& quest : viewing->CompletedQuest) ++(quest.IsSuccessful ? questsSucceeded_ : questsFailed_);
    // The deck is not dealt yet: only the state is checked.
    CheckState("the quests that came home", false);
}

// Puts the deck together in playing order: the front card, the one behind it, then the cards still
// waiting. The order counts, since CheckState compares this list with the saved one card by card.
std::vector<PaperDecision> Autoplay::DeckOnScreen() const {
    std::vector<PaperDecision> deck;
    const PaperDecisionManager& manager = *PaperDecisionManager::current;
    if (const PaperCard* front = PaperDecisionManager::GetFrontPaper()) deck.push_back(front->GetPaperData());
    if (const PaperCard* second = PaperDecisionManager::GetSecondPaper()) deck.push_back(second->GetPaperData());
    deck.insert(deck.end(), manager.paperDecisions.begin(), manager.paperDecisions.end());
    return deck;
}

// Reads the file on each call but parses and checks it again only when something has changed. The
// returned reference points into checked_, so its contents are replaced by the next call that
// finds a different file.
const Autoplay::CheckedSave& Autoplay::ReadSave() const {
    std::string text = SaveFileText(game_.DataDir());
    // The guild faults depend on placesBeyondTheGuild_ as well as on the text, so both must match
    // before the earlier result is used again.
    if (checked_ && checked_->text == text && checked_->placesBeyondTheGuild == placesBeyondTheGuild_) return *checked_;
    CheckedSave save;
    save.state = SavedStateFrom(text);
    save.faults = StateInvariantFaults(save.state);
    save.guildFaults = GuildInvariantFaults(save.state, placesBeyondTheGuild_);
    save.placesBeyondTheGuild = placesBeyondTheGuild_;
    if (save.state.paperDecisionData) save.deck = save.state.paperDecisionData->ToVector();
    save.text = std::move(text);
    checked_ = std::move(save);
    return *checked_;
}

// Throws at the first fault. The plain causes come first: a state not yet written would also
// differ from the file, and the message about the missing write says more. Pass false for
// withScreen when the cards on screen are not expected to match the saved deck.
void Autoplay::CheckState(const std::string& after, bool withScreen) const {
    const std::string where = "day " + std::to_string(LoadUtility::GetDay()) + ", after " + after + ": ";
    if (DataPersistenceManager::HasUnsavedChanges()) throw AutoplayFailure(where + "the state was not written");
    const CheckedSave& save = ReadSave();
    const GameData& saved = save.state;
    if (!(saved == LoadUtility::GetGameData())) throw AutoplayFailure(where + "the save file differs from the state in play");
    if (!save.faults.empty()) {
        std::string text;
        for (const auto& fault : save.faults) text += (text.empty() ? "" : "; ") + fault;
        throw AutoplayFailure(where + text);
    }

    if (!save.guildFaults.empty()) throw AutoplayFailure(where + save.guildFaults.front());

    const auto& savedDeck = save.deck;
    const std::vector<PaperDecision> onScreen = DeckOnScreen();
    // A deck that is not saved is treated as an empty one, so it matches a screen without cards.
    if (withScreen && savedDeck.value_or(std::vector<PaperDecision>{}) != onScreen) {
        throw AutoplayFailure(where + "the saved deck (" + std::to_string(savedDeck ? savedDeck->size() : 0) +
                              " cards) is not the deck on screen (" + std::to_string(onScreen.size()) + " cards)");
    }
    if (savedDeck && deckDealt_) {
        // Exactly the cards not yet decided, in the order they were dealt.
        const std::vector<PaperDecision> left(dealt_.begin() + static_cast<std::ptrdiff_t>(std::min(decidedToday_, dealt_.size())),
                                              dealt_.end());
        if (decidedToday_ > dealt_.size() || *savedDeck != left) {
            throw AutoplayFailure(where + "the saved deck holds a decided card (" + std::to_string(savedDeck->size()) +
                                  " saved, " + std::to_string(dealt_.size()) + " dealt, " +
                                  std::to_string(decidedToday_) + " decided)");
        }
    }
}

// Returns 0 when the play ended well, also by closing the window, 1 when something could not be
// set up, 2 for options out of range and 3 when the play itself failed.
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err, AutoplayTally* tally) {
    if (options.days < 1) {
        err << "--autoplay needs a number of days of 1 or more (got " << options.days << ")\n";
        return 2;
    }
    // Written as a negated comparison so that a NaN step is refused too: NaN > 0 is false. An
    // infinite step passes that test and is caught by isfinite.
    if (options.width <= 0 || options.height <= 0 || !(options.frameDt > 0.0f) || !std::isfinite(options.frameDt)) {
        err << "The screen and the frame step must be positive\n";
        return 2;
    }
    if (!ContentFolderFound(options.contentDir, err)) return 1;

    // Declared ahead of the game, so it is destroyed after it: a temporary folder must outlast the
    // game that saves into it.
    std::optional<TemporaryFolder> temporary;
    std::filesystem::path dataDir = options.dataDir;
    std::optional<SessionStart> recordedStart;
    try {
        dataDir = DataFolderOrTemporary(dataDir, temporary, "guildhall-autoplay-");
        if (!options.shotsDir.empty()) std::filesystem::create_directories(options.shotsDir);
        // Read before the game is built on the same folder, so that the recording starts from the
        // files as the game found them.
        if (!options.record.empty()) recordedStart = ReadSessionStart(dataDir);
    } catch (const std::exception& error) {
        err << "A folder for the autoplay cannot be made: " << error.what() << "\n";
        return 1;
    }

    HeadlessOptions screen;
    screen.width = options.width;
    screen.height = options.height;
    screen.frameStep = options.frameDt;
    std::unique_ptr<Backend> backend;
    // The game is given a pointer to this log, so it is declared first and outlives the game.
    std::optional<FrameLog> frameLog;
    try {
        backend = options.window ? CreateWatchedWindow(options.width, options.height, options.frameDt, options.renderer)
                                 : CreateHeadlessBackend(screen);
        if (!options.frameLog.empty()) frameLog.emplace(options.frameLog);
    } catch (const BackendUnavailable& error) {
        err << "Guildhall could not open a window (" << error.what() << "). Without --window the autoplay runs headless\n";
        return 1;
    } catch (const std::exception& error) {
        err << error.what() << "\n";
        return 1;
    }
    // In place before the game is built, so that errors logged during start-up are noted; PlayDays
    // looks for them before it does anything else.
    ErrorWatch watch(err, options.window);
    std::uint64_t seed = 0;
    if (options.seed) {
        seed = *options.seed;
    } else {
        seed = SeedFromTime();
        err << "Seeded from the time: --seed " << seed << " replays this run\n";
    }

    std::optional<Game> game;
    std::unique_ptr<Recorder> recorder;
    try {
        // A run with perks is a run after the store: the guild is past its tutorial.
        game.emplace(GameOptions{dataDir, options.contentDir, seed, std::move(backend), !options.perks.empty()});
        if (frameLog) game->SetFrameLog(&*frameLog);
        if (recordedStart) recorder = StartRecording(*game, std::move(*recordedStart), seed, options.record);
    } catch (const std::exception& error) {
        err << "Guildhall could not start: " << error.what() << "\n";
        return 1;
    }

    HeadlessDriver driver(*game);
    Autoplay autoplay(*game, driver, out, options.shotsDir);
    autoplay.SetStyle(options.style);
    autoplay.SetWatch(options.watch);
    autoplay.SetEndAtGameOver(options.endAtGameOver);
    autoplay.SetPerks(options.perks);
    // Fills in the tally on every way out from here, the returns in the handlers included. It is
    // declared after the game and the autoplay, so both still exist when its destructor reads
    // them.
    struct TallyOnLeaving {
        AutoplayTally* tally;
        const Autoplay& autoplay;
        ~TallyOnLeaving() {
            if (tally == nullptr) return;
            tally->decisions = autoplay.DecisionsMade();
            if (DataPersistenceManager::current != nullptr) tally->day = LoadUtility::GetDay();
        }
    } tallyOnLeaving{tally, autoplay};
    try {
        // The inner block catches a closed window alone, so even a play cut short goes on to the
        // quit and the last look at the save.
        try {
            if (!options.perks.empty()) autoplay.StartRunWithPerks();
            if (autoplay.PlayDays(options.days) == Autoplay::Outcome::GameOver && tally != nullptr) tally->gameOver = true;
            // What the played days leave in memory, with everything they showed still alive.
            if (frameLog) frameLog->Note("resident-kb " + std::to_string(ResidentKilobytes()));
        } catch (const WindowClosed&) {
            out << "the window was closed on day " << LoadUtility::GetDay() << ": the play stops there" << std::endl;
        }
        driver.Quit();
        if (Autoplay::firstError) throw AutoplayFailure("the game raised an error at the quit: " + *Autoplay::firstError);
        // The file is read once more after the quit, because quitting may write it again and this
        // is what the next start would load.
        const auto file = dataDir / DataPersistenceManager::current->fileName;
        const GameData saved = FileDataHandler::ReadSaveText(ReadWholeFile(file), DataPersistenceManager::current->useEncryption);
        if (const auto faults = StateInvariantFaults(saved); !faults.empty()) {
            throw AutoplayFailure("the save file after the quit: " + faults.front());
        }
    } catch (const AutoplayFailure& failure) {
        err << "autoplay failed: " << failure.what() << "\n";
        return 3;
    } catch (const ScriptError& error) {
        err << "autoplay failed: " << error.what() << "\n";
        return 3;
    } catch (const GameError& error) {
        err << "autoplay failed: a game error escaped: " << error.what() << "\n";
        return 3;
    } catch (const std::exception& error) {
        err << "autoplay failed: " << error.what() << "\n";
        return 3;
    }
    return 0;
}
