#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayPolicy.h"
#include "day/PaperDecision.h"

class Game;
class HeadlessDriver;

// Something the simulated player saw that play must never produce: a game error, a broken
// invariant of the state, a save file that disagrees with the screen, or a game that stopped
// moving. The autoplay ends with exit status 3.
class AutoplayFailure : public std::runtime_error {
public:
    explicit AutoplayFailure(const std::string& message) : std::runtime_error(message) {}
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
//
// Between decisions it taps through what the game puts in the way: the assistant's lines (a
// level-up, a chest found) and the chest itself. It also checks that the guild level never
// falls within a run.
//
// One line per evening goes to `out`: "day N gold G roster R fee F quests started S level L"
// (the gold after the fee, the quests sent off that day, the guild level).
// An evening whose fee the gold cannot cover ends the autoplay with
// "day N game over: the fee F was not covered".
class Autoplay {
public:
    // `shots`: when not empty, a picture of every evening's bill goes there as "dayN.png".
    Autoplay(Game& game, HeadlessDriver& driver, std::ostream& out, std::filesystem::path shots = {});

    enum class Outcome { DaysPlayed, GameOver };
    // Plays until `days` evenings have been paid (or the run is over). Throws AutoplayFailure.
    Outcome PlayDays(int days);

    // The first game error logged since the autoplay began, if any (set by the log sink).
    static inline std::optional<std::string> firstError;

    int DecisionsMade() const { return decisions_; }

private:
    template <class Done>
    void RunUntil(Done&& done, double seconds, const std::string& what);
    void Frames(int count);
    void ThrowOnGameError() const;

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
    // The requests of a party sent off are replaced by others' in the deck: the dealt deck takes
    // the new ones in, after checking that nothing else changed.
    void TakeInReplacedRequests(const std::vector<std::string>& party);
    void BeginDayIfNew();
    void Evening();

    // The checks after every step of play; withScreen: the saved deck is also the deck on
    // screen (not while a decided card flies away).
    void CheckState(const std::string& after, bool withScreen = true) const;
    std::vector<PaperDecision> DeckOnScreen() const;

    Game& game_;
    HeadlessDriver& driver_;
    std::ostream& out_;
    std::filesystem::path shots_;
    // The day whose deck is being played, and that deck as it was dealt.
    int deckDay_ = 0;
    std::vector<PaperDecision> dealt_;
    std::size_t decidedToday_ = 0;
    int decisions_ = 0;
    int eveningsPaid_ = 0;
    int questsStartedToday_ = 0;
    int questsSent_ = 0;
    bool gameOver_ = false;
    int highestLevel_ = 1;
};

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
};

// A whole autoplay: start the game, play, quit with the quit save, and check the save file once
// more. Returns 0 when the days were played or the run ended at an unpaid fee, 1 when the game
// could not start, 2 for bad options, 3 for an AutoplayFailure (its message goes to `err`).
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);
