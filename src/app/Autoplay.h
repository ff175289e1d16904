#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayPolicy.h"
#include "core/GameData.h"
#include "core/LoadUtility.h"
#include "platform/sdl/RenderChoice.h"
#include "platform/Time.h"
#include "records/PaperDecision.h"

class Game;
class HeadlessDriver;

// Something the simulated player saw that play must never produce: a game error, a broken
// invariant of the state, a save file that disagrees with the screen, or a game that stopped
// moving. The autoplay ends with exit status 3.
class AutoplayFailure : public std::runtime_error {
public:
    explicit AutoplayFailure(const std::string& message) : std::runtime_error(message) {}
};

// The player closed the window the play is shown in (`--autoplay DAYS --window`): the simulated
// player stops where it is, and the game quits as a closed window quits it.
class WindowClosed : public std::runtime_error {
public:
    WindowClosed() : std::runtime_error("the window was closed") {}
};

// The game playing itself, headless, through the same synthetic touches as the driver: it
// swipes the front card right or left as AutoplayPolicy says (falling back to a left swipe when
// a right one is refused), waits for every card to fly away, sits through the evening's bill and
// the night, and plays the next day's deck. After every decision (at the release, and again once
// the card has flown away) and every night it checks that the save file holds the state in
// play, that the state keeps its invariants (StateInvariants), and that the saved deck is
// exactly the day's dealt deck less the cards decided, so that no decided card is ever saved;
// once the card has flown away the saved deck must also be the deck on screen: [front, second,
// the rest].
//
// A quest the policy takes on is staffed as a player staffs it: a tap on the card's first slot,
// a tap on each chosen adventurer's row of the party screen, then the screen's quick start or
// (every other quest) its close button and a right swipe. The screen must show the chance the
// policy weighed, and the quest must then stand among the quests under way with that party.
// Quests that come home are watched to the end, every reveal and summary tapped through, and
// the state checked once their results are applied.
//
// A brand-new guild plays the tutorial first, as a player does: the practice cards swiped, the
// practice party screen tapped, the motivation picture closed and every line of the assistant
// read with the continue button; with pictures, each step is pictured as "tutorialNN-step.png".
//
// Between decisions it taps through what the game puts in the way: the assistant's lines (a
// level-up, a chest found), the chest itself and every reveal and summary of the quests coming
// home. It also checks that the guild level never falls within a run.
//
// One line per evening goes to `out`: "day N gold G roster R fee F quests started S succeeded W
// failed L level V" (the gold after the fee, the quests sent off that day, the quests that came
// home since the evening before, the guild level).
// An evening whose fee the gold cannot cover prints "day N game over: the fee F was not
// covered", and play goes on through the game over (unless it is to end at the game over that
// ends the run, SetEndAtGameOver): the first of a run takes the emergency fund
// ("day N second chance: gold G"); a later one ends the run ("run K ended on day N"), and the
// player shops in the New Game Plus store (every unlocked perk it can still afford, top to
// bottom) and starts the next run ("run K begins: gold G roster R capacity C perks P"). After
// every run reset the new run is checked against the ended one (RunResetFaults).
class Autoplay {
public:
    // What a watcher of the simulated player (the balance simulator) is told as play goes on.
    struct Watch {
        // Before the first decision.
        std::function<void()> started;
        // After every decision, once its card has flown away and the state has been checked.
        std::function<void(const PaperDecision& card)> decided;
        // A quest sent off, as it stands among the quests under way.
        std::function<void(const QuestData&)> questSent;
        // An evening's bill: the day, its fee and whether the gold covered it (the gold is
        // then the gold after the fee).
        std::function<void(int day, int fee, bool paid)> evening;
        // After every night, the state checked.
        std::function<void()> night;
        // A game over that ended the run (the store opens), on the day of the unpaid fee.
        std::function<void(int day)> runEnded;
    };

    // `shots`: when not empty, a picture of every evening's bill goes there as "dayN.png".
    Autoplay(Game& game, HeadlessDriver& driver, std::ostream& out, std::filesystem::path shots = {});

    enum class Outcome { DaysPlayed, GameOver };
    // Plays until `days` evenings have been paid (or the run is over). Throws AutoplayFailure.
    Outcome PlayDays(int days);

    // The first game error logged since the autoplay began, if any (set by the log sink).
    static inline std::optional<std::string> firstError;

    int DecisionsMade() const { return decisions_; }
    void SetWatch(Watch watch) { watch_ = std::move(watch); }
    void SetStyle(AutoplayPolicy::Style style) { style_ = style; }
    // Play stops at the game over that ends the run, and every evening played counts towards
    // the days, a second chance's too.
    void SetEndAtGameOver(bool end) { endAtGameOver_ = end; }
    // Perks bought at every run start; in the store, only they are bought.
    void SetPerks(std::vector<NGPStoreItem> perks) { perks_ = std::move(perks); }
    // Starts a new run with the perks through the game's run reset, as the store's close does,
    // and checks the new run against the old one.
    void StartRunWithPerks();

private:
    template <class Done>
    void RunUntil(Done&& done, double seconds, const std::string& what);
    void Frames(int count);
    void ThrowOnGameError() const;
    // Throws WindowClosed once the window it is shown in has been closed.
    void StopIfClosed() const;

    // Taps what the game waits for the player to tap between decisions: the assistant's
    // continue button, a treasure chest. True when it tapped.
    bool AnswerInterruption();
    static bool PartShown(std::string_view name);
    // The guild level never falls within a run.
    void CheckGuild();
    bool FrontCardReady() const;
    bool DayEnding() const;
    // Swipes the front card as the policy says; true when a decision was taken.
    void DecideFront();
    bool SwipeTaken(int direction, std::size_t savedBefore);
    // Staffs the front quest with the party through the party screen and sends it; true when
    // the quest was taken on.
    bool SendParty(const AutoplayPolicy::PartyChoice& choice, std::size_t savedBefore);
    // Opens the party screen and taps the party's rows until each is on the card.
    void FillParty(const std::vector<std::string>& ids);
    // No level-up scene, chest or assistant's line covers the screen.
    static bool NothingOverTheScreen();
    // Sends the quest whose party is already on the card (its screen was closed by a level-up).
    bool SendStaffedQuest(const AutoplayPolicy::PartyChoice& choice, std::size_t savedBefore);
    // After a quest was sent: checks it is under way with its party and counts it.
    bool PartySent(const std::vector<std::string>& ids, std::size_t questsBefore);
    // The requests of a party sent off are replaced by others' in the deck: the dealt deck takes
    // the new ones in, after checking that nothing else changed.
    void TakeInReplacedRequests(const std::vector<std::string>& party);
    void BeginDayIfNew();
    void Evening();
    static bool QuestsComingHome();
    void WatchQuestsComeHome();
    // (defined in AutoplayRunEnd.cpp)
    void PlayThroughGameOver(int day);
    void Shop();

    // A brand-new guild's first two days, played through the tutorial's practice pieces
    // (AutoplayTutorial.cpp), with a picture of every step when pictures are asked for.
    void PlayTutorial();
    // Waits for the assistant to speak and reads her lines to the end, a tap each.
    void ReadDialogue(const std::string& what);
    void TutorialShot(const std::string& step);
    int tutorialShots_ = 0;

    // The checks after every step of play; withScreen: the saved deck is also the deck on
    // screen (not while a decided card flies away).
    void CheckState(const std::string& after, bool withScreen = true) const;
    std::vector<PaperDecision> DeckOnScreen() const;
    // The save file as last checked and what it reads as: the same bytes are read, and their
    // invariants found, once.
    struct CheckedSave {
        std::string text;
        GameData state;
        std::vector<std::string> faults;
        std::vector<std::string> guildFaults;
        int placesBeyondTheGuild = 0;
        std::optional<std::vector<PaperDecision>> deck;
    };
    const CheckedSave& ReadSave() const;
    mutable std::optional<CheckedSave> checked_;
    // The state the save file holds.
    GameData Saved() const;
    // The night has fallen: the next day's curtain is down (the day's number moves on with it,
    // except at the last day).
    static bool NightHasFallen(int day);

    Game& game_;
    HeadlessDriver& driver_;
    std::ostream& out_;
    std::filesystem::path shots_;
    // The deck of the day under way as it was dealt; none between the night (or a run's end) and
    // the next deal. Kept per night, not per day number: at the last day the night leaves the
    // number as it is and deals that day's deck again.
    bool deckDealt_ = false;
    std::vector<PaperDecision> dealt_;
    std::size_t decidedToday_ = 0;
    int decisions_ = 0;
    int eveningsPaid_ = 0;
    int eveningsPlayed_ = 0;
    bool endAtGameOver_ = false;
    bool runOver_ = false;
    std::vector<NGPStoreItem> perks_;
    int questsSucceeded_ = 0;
    int questsFailed_ = 0;
    int questsStartedToday_ = 0;
    int questsSent_ = 0;
    int highestLevel_ = 1;
    // The roster places the guild has beyond those its level, its bought places and its perks
    // give: 0 in every run the game started, but a repaired save may begin elsewhere (a
    // capacity raised to a larger roster). Play keeps it as it found it.
    int placesBeyondTheGuild_ = 0;
    Watch watch_;
    AutoplayPolicy::Style style_ = AutoplayPolicy::Style::Careful;
    // The run being played, counted from 1.
    int run_ = 1;
};

template <class Done>
void Autoplay::RunUntil(Done&& done, double seconds, const std::string& what) {
    const double end = Time::Now() + seconds;
    while (!done()) {
        if (Time::Now() > end) {
            throw AutoplayFailure("day " + std::to_string(LoadUtility::GetDay()) + ": still waiting for " + what +
                                  " after " + std::to_string(static_cast<int>(seconds)) + " s");
        }
        if (!AnswerInterruption()) Frames(1);
        StopIfClosed();
        ThrowOnGameError();
        CheckGuild();
    }
}

struct AutoplayOptions {
    int days = 15;
    // Empty: a fresh temporary folder, removed at the end.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    // None: seeded from the time (logged, so the run can be replayed).
    std::optional<std::uint64_t> seed;
    std::filesystem::path shotsDir;
    int width = 1080;
    int height = 1920;
    float frameDt = 1.0f / 60.0f;
    // Non-empty: the run is recorded into this file, for --replay.
    std::filesystem::path record;
    AutoplayPolicy::Style style = AutoplayPolicy::Style::Careful;
    // Store perks bought at every run start, through the run reset as the store does it: the
    // first run starts as a run after the store (past the tutorial, on day 1), and the store
    // after a game over buys them again where it sells them.
    std::vector<NGPStoreItem> perks;
    // Play ends at the first game over that ends a run.
    bool endAtGameOver = false;
    Autoplay::Watch watch;
    // The play is shown in a real window of width x height, paced to its display (the game's
    // time still steps by frameDt), drawn by the renderer chosen as the window chooses it.
    bool window = false;
    RendererPreference renderer = RendererPreference::Auto;
    // Non-empty: one line per frame in this file (see FrameLog).
    std::filesystem::path frameLog;
};

// How far a whole autoplay came.
struct AutoplayTally {
    int decisions = 0;
    // The day in play when it ended.
    int day = 0;
    bool gameOver = false;
};

// A whole autoplay: start the game, play, quit with the quit save, and check the save file once
// more. Returns 0 when the days were played or the run ended at an unpaid fee, 1 when the game
// could not start, 2 for bad options, 3 for an AutoplayFailure (its message goes to `err`).
// `tally`, when given, is filled in however the autoplay ends.
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err, AutoplayTally* tally = nullptr);
