/*
 * Plays many autoplay runs, each in its own child process, and turns them into CSV files, a
 * summary and an HTML report; it also joins shards and compares two out folders. A child writes
 * tagged text lines (day, quest, fail, run) down a pipe, and RunSim's loop collects them through
 * TakeLine into one record per seed. The CSV files are written once all runs are over, in seed
 * order, so the order in which the runs end does not show in them. Merging and comparing read the
 * same rows back, so row writers, headers and TakeLine must agree on the columns.
 */
#include "app/Simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/LaunchSettings.h"
#include "core/LoadUtility.h"
#include "records/RuleSettings.h"

namespace {

// --- One run, in its own child process ----------------------------------------------------

// Writes the run's lines to the pipe to the simulator, whole lines at a time.
class Pipe {
public:
    // The descriptor is only borrowed; PlayOneRun closes it.
    explicit Pipe(int fd) : fd_(fd) {}
    // A write may take only part of the text, so it goes on from where the last one stopped, and
    // again after an interruption. On any other failure the rest of the line is dropped and the
    // run plays on.
    void Line(const std::string& line) {
        std::string text = line + "\n";
        const char* at = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t written = ::write(fd_, at, left);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return;
            at += written;
            left -= static_cast<std::size_t>(written);
        }
    }

private:
    int fd_;
};

// A line break ends a record on the pipe, so a message must not hold one: "a\nb\n" comes out as "a
// b".
std::string OneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    std::ranges::replace(text, '\r', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// A quest in progress is known by its job and its party, as in "Escort|u1|u2". The outcome is left
// out of the key, so that a quest keeps its key from one look to the next.
std::string QuestKey(const QuestData& quest) {
    std::string key = quest.JobName;
    for (const auto& id : quest.GetUnitIds()) key += "|" + id;
    return key;
}

// Follows the guild between the simulated player's steps and tells the simulator what it saw.
class RunWatcher {
public:
    // The pipe is kept by reference and must outlive the watcher.
    RunWatcher(std::uint64_t seed, Pipe& pipe) : pipe_(pipe) { figures_.seed = seed; }

    // The callbacks hold `this`, so the watcher has to stay in place for as long as the autoplay
    // uses them; PlayOneRun keeps both on its stack until the process ends.
    Autoplay::Watch Watch() {
        Autoplay::Watch watch;
        watch.started = [this] { Look(false); };
        // Only after a decision on a ResumeData card do new units count as hired.
        watch.decided = [this](const PaperDecision& card) { Look(std::holds_alternative<ResumeData>(card)); };
        watch.questSent = [this](const QuestData& quest) {
            // The row has the columns of QUESTS_HEADER without the seed, which RunSim puts in
            // front when it writes the file. The outcome is already known when the party is sent,
            // so no later row is needed.
            ++figures_.questsStarted;
            pipe_.Line("quest," + std::to_string(LoadUtility::GetDay()) + "," + std::to_string(quest.Difficulty) + "," +
                       std::to_string(quest.GetUnitIds().size()) + "," + std::to_string(quest.SuccessChance) + "," +
                       (quest.IsSuccessful ? "1" : "0"));
        };
        watch.evening = [this](int day, int fee, bool paid) { Evening(day, fee, paid); };
        watch.night = [this] { Look(false); };
        watch.runEnded = [this](int) { ++figures_.gameOvers; };
        return watch;
    }

    // Handed out for changing: the decisions are counted by the autoplay's tally and are filled in
    // from there at the end.
    SimRunFigures& Figures() { return figures_; }

private:
    // Compares the guild with what the last look saw and counts the differences, then keeps the
    // new state for the next look. What comes and goes between two looks is not seen.
    void Look(bool afterApplicant) {
        const int gold = LoadUtility::GetGold();
        // Only rises count, falls are spending: from 100 over 150 and 120 to 130 gives 50 + 10 =
        // 60 earned.
        if (gold > gold_) figures_.goldEarned += gold - gold_;
        gold_ = gold;

        std::map<std::string, bool> roster;
        for (const UnitData& unit : LoadUtility::GetUnitsData()) {
            roster[unit.Id] = unit.Fatigued;
            const auto was = roster_.find(unit.Id);
            if (was == roster_.end()) {
                // A unit that appears at another time, such as those found at the first look,
                // joins the known roster without being counted.
                if (afterApplicant) ++figures_.hired;
            } else if (unit.Fatigued && !was->second) {
                // Counts the change from rested to fatigued, so a unit that stays fatigued over
                // several looks counts once, and again only after it has recovered.
                ++figures_.fatigued;
            }
        }
        for (const auto& [id, fatigued] : roster_) {
            // A unit missing now counts here, whatever took it out of the roster.
            if (!roster.contains(id)) ++figures_.dismissed;
        }
        roster_ = std::move(roster);

        std::map<std::string, bool> quests;
        for (const QuestData& quest : LoadUtility::GetQuestsInProgress()) quests[QuestKey(quest)] = quest.IsSuccessful;
        // A quest no longer in progress is finished. It is gone from the game's list by now, so
        // its outcome comes from the copy made at the last look.
        for (const auto& [key, successful] : quests_) {
            if (quests.contains(key)) continue;
            ++(successful ? figures_.questsSucceeded : figures_.questsFailed);
        }
        quests_ = std::move(quests);
        // A guild without a guild record yet stands at level 1.
        const auto guild = LoadUtility::GetGuildData();
        // The highest level seen in the run, so a later fall does not lower it.
        figures_.guildLevel = std::max(figures_.guildLevel, guild ? guild->Level : 1);
    }

    // Looks first, so that the level and the counts take in what happened since the last look
    // before the row is made.
    void Evening(int day, int fee, bool paid) {
        Look(false);
        const auto roster = LoadUtility::GetUnitsData();
        double motivation = 0;
        for (const UnitData& unit : roster) motivation += unit.Motivation;
        // An empty roster keeps the mean at 0 instead of dividing by nothing.
        if (!roster.empty()) motivation /= static_cast<double>(roster.size());
        const int gold = LoadUtility::GetGold();
        std::ostringstream row;
        // When the fee was paid, the gold read here is what is left, so the fee is added back for
        // the column before it: 200 left after a fee of 300 gives 500 and 200. Unpaid, both
        // columns are the same. The order is that of DAYS_HEADER without the seed.
        row << "day," << day << "," << (paid ? gold + fee : gold) << "," << gold << "," << fee << "," << (paid ? 1 : 0)
            << "," << roster.size() << "," << LoadUtility::GetUnitCapacity() << "," << std::fixed << std::setprecision(2)
            << motivation << "," << LoadUtility::GetQuestsInProgress().size() << "," << figures_.guildLevel;
        pipe_.Line(row.str());
        // Every evening reached is a day played, the one of the game over too: a run that
        // ends at its game over on day 29 survived 29 days.
        ++figures_.daysSurvived;
    }

    Pipe& pipe_;
    SimRunFigures figures_;
    int gold_ = Rules().STARTING_GOLD;
    std::map<std::string, bool> roster_;
    std::map<std::string, bool> quests_;
};

// Serves both the child's last line on the pipe and the row in runs.csv. Its order is that of
// RUNS_HEADER and of the reading in TakeLine; a new figure has to go into all three.
std::string RunLine(const SimRunFigures& f) {
    std::ostringstream row;
    row << f.seed << "," << f.daysSurvived << "," << f.gameOvers << "," << f.guildLevel << "," << f.goldEarned << ","
        << f.questsStarted << "," << f.questsSucceeded << "," << f.questsFailed << "," << f.hired << "," << f.dismissed
        << "," << f.fatigued << "," << f.decisions;
    return row.str();
}

// The child's whole life: one autoplay on the data folder the simulator made for it, its
// figures down the pipe.
[[noreturn]] void PlayOneRun(const SimOptions& options, std::uint64_t seed, const std::filesystem::path& folder, int fd) {
    Pipe pipe(fd);
    RunWatcher watcher(seed, pipe);
    AutoplayOptions autoplay;
    autoplay.dataDir = folder;
    autoplay.days = options.days;
    autoplay.contentDir = options.contentDir;
    autoplay.seed = seed;
    autoplay.style = options.style;
    autoplay.perks = options.perks;
    autoplay.endAtGameOver = !options.playOn;
    autoplay.watch = watcher.Watch();
    // The experiment's figures, for this run's process alone.
    SetRules(options.rules);
    // The autoplay's own words are caught, so that many runs do not write over each other on the
    // terminal; the error text serves for the failure's message.
    std::ostringstream out;
    std::ostringstream err;
    AutoplayTally tally;
    const int status = RunAutoplay(autoplay, out, err, &tally);
    watcher.Figures().decisions = tally.decisions;
    if (status != 0) {
        std::string message = err.str();
        const auto failed = message.find("autoplay failed: ");
        // Keeps what follows "autoplay failed: ", which is 17 characters long.
        if (failed != std::string::npos) message = message.substr(failed + 17);
        // The message comes last because it may hold commas: TakeLine takes all that follows the
        // second field as one text.
        pipe.Line("fail," + std::to_string(tally.day) + "," + std::to_string(tally.decisions) + "," + OneLine(message));
    }
    // Sent for a failed run as well, so that its figures up to the failure are kept.
    pipe.Line("run," + RunLine(watcher.Figures()));
    ::close(fd);
    ::_exit(status == 0 ? 0 : 3);
}

// --- The simulator ----------------------------------------------------------------------

struct Failure {
    // TakeLine leaves this at 0, as the line does not carry it; RunSim fills it in when the run is
    // over.
    std::uint64_t seed = 0;
    int day = 0;
    std::string message;
};

// All that is known of one seed's run, filled line by line. If the child ends without a run line,
// RunSim puts in figures of zero, so that `figures` holds a value for each finished run.
struct RunRecord {
    bool finished = false;
    std::optional<SimRunFigures> figures;
    std::vector<std::string> days;
    std::vector<std::string> quests;
    std::optional<Failure> failure;
    // The day of the last evening reported, from which the day of a crash is told.
    int lastDay = 0;
};

// A running child, seen from the simulator. `run` is its place in the records, and firstSeed + run
// is its seed; `pending` holds the start of a line whose end has not been read yet.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t run = 0;
    std::string pending;
    std::filesystem::path folder;  // the run's data folder, removed once the run is over
};

// --- The runs' data folders ---------------------------------------------------------------

// The runs' saves go to the system's memory where it has a folder for that, one folder per run,
// named after the simulator's process so that the folders of a simulator that was killed
// outright can be told apart and removed by the next one.
constexpr std::string_view RUN_FOLDER_PREFIX = "guildhall-sim-run-";

std::filesystem::path RunFolderRoot() {
    std::error_code ignored;
    if (std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
    return std::filesystem::temp_directory_path(ignored);
}

// A new, empty folder for one run; empty when none can be made.
std::filesystem::path MakeRunFolder(const std::filesystem::path& root) {
    // For process 4242 this gives a name like guildhall-sim-run-4242-aB3xYz.
    // RemoveAbandonedRunFolders reads the number between the prefix and the next dash, so the two
    // must keep to one form. mkdtemp writes over the X's in place and needs a buffer it may
    // change.
    std::string pattern = (root / (std::string(RUN_FOLDER_PREFIX) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

void RemoveRunFolder(const std::filesystem::path& folder) {
    // MakeRunFolder gives an empty path when it fails, and nothing may be removed for that.
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Removes the run folders left by simulators that are no longer running (killed with no
// chance to tidy up). A folder of a running simulator, or of another user, stays.
void RemoveAbandonedRunFolders(const std::filesystem::path& root) {
    std::error_code error;
    // A root that cannot be opened gives no entries and no exception.
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(RUN_FOLDER_PREFIX)) continue;
        // From "guildhall-sim-run-4242-aB3xYz" the rest is "4242-aB3xYz" and the digits are
        // "4242". The views look into `name`, which lives until the end of the round.
        const std::string_view rest = std::string_view(name).substr(RUN_FOLDER_PREFIX.size());
        const std::string_view digits = rest.substr(0, rest.find('-'));
        long long pid = 0;
        const auto [end, parsed] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The part must be a number from end to end. It must also be positive, since kill takes 0
        // and negative numbers for groups of processes.
        if (parsed != std::errc() || end != digits.data() + digits.size() || pid <= 0) continue;
        // Only a folder of this user's: never a link, never another's.
        struct stat owner {};
        if (::lstat(entry.path().c_str(), &owner) != 0 || !S_ISDIR(owner.st_mode) || owner.st_uid != ::getuid()) continue;
        // Signal 0 sends nothing and only asks whether the process exists. Any answer but "no such
        // process" keeps the folder, also when the number has since gone to another process.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        RemoveRunFolder(entry.path());
    }
}

// --- Stopping -------------------------------------------------------------------------------

// SIGINT, SIGTERM and SIGHUP while the runs are played: the signal is noted, and a byte down a
// pipe wakes the simulator's wait, so that it ends the runs and takes their folders away before
// it goes as the signal says.
volatile std::sig_atomic_t stopSignal = 0;
// Global because a signal handler is given no object. -1 stands for no pipe, and the handler, the
// wait and Drain each check for it.
int stopPipe[2] = {-1, -1};

// Runs in the middle of whatever was interrupted, so it does no more than set a flag and write a
// byte, and puts errno back for the interrupted code. If the pipe is full the write fails at once,
// which does no harm: a full pipe wakes the wait just as well.
void NoteStop(int signal) {
    const int saved = errno;
    stopSignal = signal;
    if (stopPipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &byte, 1);
    }
    errno = saved;
}

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Catches the stop signals for as long as it lives and then restores the former handling. It works
// on the globals above, so only one may exist at a time.
class StopSignals {
public:
    StopSignals() {
        // Both ends are made non-blocking, so that the handler cannot get stuck in its write and
        // Drain can stop at an empty pipe. They close on exec. Without a pipe the loop still sees
        // stopSignal once its wait returns.
        if (::pipe(stopPipe) == 0) {
            for (const int fd : stopPipe) {
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
                ::fcntl(fd, F_SETFL, O_NONBLOCK);
            }
        }
        // Cleared before the handlers are set; afterwards, a signal that had just come in would be
        // lost.
        stopSignal = 0;
        struct sigaction action {};
        action.sa_handler = NoteStop;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i) ::sigaction(STOP_SIGNALS[i], &action, &previous_[i]);
    }
    ~StopSignals() {
        // The former handling comes back before the pipe is closed, so that NoteStop cannot write
        // to a descriptor that is closed or already means something else.
        for (std::size_t i = 0; i < std::size(STOP_SIGNALS); ++i) ::sigaction(STOP_SIGNALS[i], &previous_[i], nullptr);
        for (int& fd : stopPipe) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // A run goes back to the usual ways: a signal ends it.
    static void InChild() {
        // The pipe is shared across the fork: a child that kept the handler would write its own
        // signals into the simulator's pipe. Hence the default handling first, then the closing of
        // the child's copies.
        for (const int signal : STOP_SIGNALS) ::signal(signal, SIG_DFL);
        for (int& fd : stopPipe) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }

    // Holds the signals back while a run is forked: the run must not take one for the simulator
    // before it has gone back to the usual ways.
    class HeldBack {
    public:
        // The blocked signals are not lost but wait until the former mask is back. A fork copies
        // the mask, so parent and child must each let go of it.
        HeldBack() {
            sigset_t held;
            sigemptyset(&held);
            for (const int signal : STOP_SIGNALS) sigaddset(&held, signal);
            ::sigprocmask(SIG_BLOCK, &held, &previous_);
        }
        ~HeldBack() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
        HeldBack(const HeldBack&) = delete;
        HeldBack& operator=(const HeldBack&) = delete;

    private:
        sigset_t previous_{};
    };

    // Empties the pipe, so that the wait does not wake again for a signal already noted.
    static void Drain() {
        char bytes[64];
        // The reading end does not block, so the read fails once the pipe is empty, and that ends
        // the loop.
        while (stopPipe[0] >= 0 && ::read(stopPipe[0], bytes, sizeof bytes) > 0) {
        }
    }

private:
    struct sigaction previous_[std::size(STOP_SIGNALS)] {};
};

// Quotes a CSV field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a,"b" is written as "a,""b""".
std::string Quoted(const std::string& field) {
    if (field.find_first_of(",\"\n") == std::string::npos) return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ReplayCommand(const SimOptions& options, std::uint64_t seed) {
    // The game plays only its own figures: a run of an experiment is replayed by the simulator.
    if (options.rules != RuleSettings{}) {
        // The command names the settings.json of this out folder and sends its own results to a
        // folder replay-SEED, so that the experiment's files stay as they are.
        std::string command = options.program + " sim --runs 1 --days " + std::to_string(options.days) + " --seed " +
                              std::to_string(seed) + " --policy " + AutoplayPolicy::StyleName(options.style);
        if (!options.perks.empty()) command += " --perks " + GetNGPStoreItemNames(options.perks);
        if (options.playOn) command += " --play-on";
        return command + " --settings " + (options.outDir / "settings.json").string() + " --out replay-" + std::to_string(seed);
    }
    std::string command = options.program + " --autoplay " + std::to_string(options.days) + " --seed " +
                          std::to_string(seed) + " --policy " + AutoplayPolicy::StyleName(options.style);
    if (!options.perks.empty()) command += " --perks " + GetNGPStoreItemNames(options.perks);
    return command;
}

// Splits at the first comma: "day,3,500" gives the kind "day" and the rest "3,500". The rest of a
// day or quest line is kept as text and goes into the CSV file unchanged. A line of an unknown
// kind is ignored.
void TakeLine(RunRecord& record, const std::string& line) {
    const auto comma = line.find(',');
    const std::string kind = line.substr(0, comma);
    const std::string rest = comma == std::string::npos ? "" : line.substr(comma + 1);
    if (kind == "day") {
        record.days.push_back(rest);
        // atoi stops at the first comma, so it reads just the day.
        record.lastDay = std::atoi(rest.c_str());
    } else if (kind == "quest") {
        record.quests.push_back(rest);
    } else if (kind == "fail") {
        std::istringstream fields(rest);
        std::string day, decisions, message;
        std::getline(fields, day, ',');
        std::getline(fields, decisions, ',');
        // No separator is given, so the message is taken up to the end, with its commas.
        std::getline(fields, message);
        record.failure = Failure{0, std::atoi(day.c_str()), message};
    } else if (kind == "run") {
        std::istringstream fields(rest);
        SimRunFigures f;
        char c = 0;
        // Each `c` swallows the comma between two figures.
        fields >> f.seed >> c >> f.daysSurvived >> c >> f.gameOvers >> c >> f.guildLevel >> c >> f.goldEarned >> c >>
            f.questsStarted >> c >> f.questsSucceeded >> c >> f.questsFailed >> c >> f.hired >> c >> f.dismissed >> c >>
            f.fatigued >> c >> f.decisions;
        // A row cut short or with a word in place of a figure fails the stream and leaves
        // `figures` empty. Reaching the end of the text with the last figure is no failure.
        if (fields) record.figures = f;
    }
}

// On a terminal one line is written over again and again; elsewhere, as in a log, each showing is
// a line of its own and comes less often.
class ProgressBar {
public:
    ProgressBar(std::ostream& err, int runs, bool terminal) : err_(err), runs_(runs), terminal_(terminal) {}

    void Show(int done, long long days, bool last = false) {
        const auto now = std::chrono::steady_clock::now();
        // At most every 200 ms on a terminal and every 5 s elsewhere; the closing call goes
        // through in any case.
        if (!last && now - shown_ < std::chrono::milliseconds(terminal_ ? 200 : 5000)) return;
        shown_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double perSecond = seconds > 0 ? static_cast<double>(days) / seconds : 0;
        std::ostringstream line;
        constexpr int WIDTH = 30;
        // Rounded down, so the bar is full only when every run is done: 50 of 200 runs fill 50 *
        // 30 / 200 = 7 places.
        const int filled = runs_ > 0 ? done * WIDTH / runs_ : WIDTH;
        line << "[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(WIDTH - filled), '.') << "] " << done << "/" << runs_ << " runs, "
             << static_cast<long long>(perSecond) << " days/s, ";
        if (done > 0 && done < runs_) {
            // Assumes that the remaining runs take as long as those done: 50 of 200 runs in 20 s
            // leave 20 * 150 / 50 = 60 s. The condition above keeps the division from a zero.
            line << static_cast<long long>(seconds * (runs_ - done) / done + 0.5) << " s left";
        } else {
            line << (done == runs_ ? "done in " : "") << static_cast<long long>(seconds + 0.5) << " s"
                 << (done == runs_ ? "" : " so far");
        }
        if (terminal_) {
            // The escape sequence clears what an earlier, longer line left behind; the line break
            // comes only with the last showing.
            err_ << "\r" << line.str() << "\x1b[K" << (last ? "\n" : "") << std::flush;
        } else {
            err_ << line.str() << "\n" << std::flush;
        }
    }
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::ostream& err_;
    int runs_;
    bool terminal_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_{};
};

// Takes the values by copy, as it sorts them. The place p * (n - 1) may fall between two values
// and is then interpolated: for 10, 20, 30, 40 and p 0.5 it is 1.5, which gives 20 + 0.5 * 10 =
// 25. For p 1 the upper neighbour is held at the last value. No values give 0.
template <class T>
double Percentile(std::vector<T> values, double p) {
    if (values.empty()) return 0;
    std::ranges::sort(values);
    const double at = p * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    const auto high = std::min(low + 1, values.size() - 1);
    return static_cast<double>(values[low]) + (at - static_cast<double>(low)) * static_cast<double>(values[high] - values[low]);
}

struct SummaryRow {
    std::string what;
    std::vector<double> values;
};

// The names and the array of values below stand in the same order and are matched by place alone,
// so a figure is added to both at the same spot.
std::vector<SummaryRow> SummaryRows(const std::vector<SimRunFigures>& runs) {
    std::vector<SummaryRow> rows{{"days survived", {}}, {"game overs", {}},      {"guild level", {}},
                                 {"gold earned", {}},   {"quests started", {}},  {"quests succeeded", {}},
                                 {"quests failed", {}}, {"adventurers hired", {}}, {"dismissed", {}},
                                 {"fatigued", {}},      {"decisions", {}}};
    for (const auto& f : runs) {
        const double values[] = {double(f.daysSurvived), double(f.gameOvers),      double(f.guildLevel),
                                 double(f.goldEarned),   double(f.questsStarted),  double(f.questsSucceeded),
                                 double(f.questsFailed), double(f.hired),          double(f.dismissed),
                                 double(f.fatigued),     double(f.decisions)};
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i].values.push_back(values[i]);
    }
    return rows;
}

std::string Number(double value) {
    std::ostringstream text;
    // Whole figures as whole numbers; one beyond what a whole number holds still as a number.
    if (std::abs(value) >= 9e18) {
        // So 12 is printed as "12" and 12.34, further below, as "12.3".
        text << std::fixed << std::setprecision(0) << value;
    } else if (std::abs(value - std::round(value)) < 1e-9) {
        text << static_cast<long long>(std::round(value));
    } else {
        text << std::fixed << std::setprecision(1) << value;
    }
    return text.str();
}

double Mean(const std::vector<double>& values) {
    double sum = 0;
    for (double v : values) sum += v;
    // No values give a mean of 0.
    return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// The table of the summary: a column is as wide as its widest figure (and at least as wide as
// it always was), so that figures never run into each other.
void WriteSummary(std::ostream& out, const std::vector<SummaryRow>& rows) {
    const std::vector<std::string> heads{"per run", "mean", "p10", "median", "p90", "max"};
    std::vector<std::size_t> widths{20, 11, 9, 9, 9, 9};
    std::vector<std::vector<std::string>> cells;
    // All cells are made as text first, because the widths depend on the longest of them.
    for (const auto& row : rows) {
        cells.push_back({row.what, Number(Mean(row.values)), Number(Percentile(row.values, 0.1)),
                         Number(Percentile(row.values, 0.5)), Number(Percentile(row.values, 0.9)),
                         Number(Percentile(row.values, 1.0))});
    }
    for (const auto& line : cells) {
        // The names keep a space after them, the figures two before them.
        widths[0] = std::max(widths[0], line[0].size() + 1);
        for (std::size_t i = 1; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size() + 2);
    }
    const auto write = [&](const std::vector<std::string>& line) {
        out << std::left << std::setw(static_cast<int>(widths[0])) << line[0] << std::right;
        for (std::size_t i = 1; i < line.size(); ++i) out << std::setw(static_cast<int>(widths[i])) << line[i];
        out << "\n";
    };
    write(heads);
    for (const auto& line : cells) write(line);
}

// Closes before it checks, since buffered bytes may reach the disk, or fail to, only then. The
// exception is turned into exit status 1 by the callers.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    stream.close();
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

// Each pair is an image's file name and its heading. Report links the image by its bare name, so
// it has to lie beside report.html.
const char* const CHARTS[][2] = {
    {"days_survived.png", "Days survived"},
    {"gold_per_day.png", "Gold per day (median, 10th to 90th percentile) and the fee"},
    {"quest_success.png", "Quest success rate by difficulty"},
    {"guild_level.png", "Guild level by day"},
};

const char* const COMPARE_CHARTS[][2] = {
    {"compare_days_survived.png", "Days survived, A and B"},
    {"compare_gold_per_day.png", "Median gold per day and the fee, A and B"},
    {"compare_quest_success.png", "Quest success rate by difficulty, A and B"},
    {"compare_guild_level.png", "Mean guild level by day, A and B"},
};

// The columns of RunLine, in its order.
constexpr const char* RUNS_HEADER =
    "seed,days_survived,game_overs,guild_level,gold_earned,quests_started,quests_succeeded,quests_failed,hired,"
    "dismissed,fatigued,decisions";
// The seed, then the columns of RunWatcher::Evening. In this and the other files the seed stands
// first, because SeedOfRow reads a row's first field.
constexpr const char* DAYS_HEADER =
    "seed,day,gold_before_fee,gold_after_fee,fee,fee_paid,roster,capacity,motivation_mean,quests_in_progress,level";
constexpr const char* QUESTS_HEADER = "seed,day,difficulty,party,chance,succeeded";
constexpr const char* FAILURES_HEADER = "seed,day,message,replay";

// What an out folder was played with (see Simulator.h); the figures as their texts.
std::string ExperimentJson(const SimOptions& options, std::uint64_t firstSeed, int seedsPlayed) {
    // Only figures that differ from the game's own are listed. They are compared and stored as
    // texts, and OptionsOf reads them back through SetRuleSetting.
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    const RuleSettings defaults;
    for (const RuleSetting& setting : AllRuleSettings()) {
        if (setting.ValueText(options.rules) != setting.ValueText(defaults)) {
            settings[std::string(setting.name)] = setting.ValueText(options.rules);
        }
    }
    // OptionsOf reads these keys again, and ExperimentIdentity takes four of them out before
    // shards are compared, so a renamed key has to change there too. The ordered type keeps the
    // keys as they are added here.
    nlohmann::ordered_json experiment;
    experiment["policy"] = AutoplayPolicy::StyleName(options.style);
    experiment["days"] = options.days;
    experiment["perks"] = GetNGPStoreItemNames(options.perks);
    experiment["play_on"] = options.playOn;
    experiment["seed"] = options.seed;
    experiment["runs"] = options.runs;
    experiment["settings"] = settings;
    experiment["shard"] = options.shard;
    experiment["shards"] = options.shards;
    experiment["first_seed"] = firstSeed;
    experiment["seeds_played"] = seedsPlayed;
    return experiment.dump(2) + "\n";
}

// Runs the chart script with `args` (the script first); a word on what is missing when it
// cannot. The script's own words go to charts.log in `outDir` when it fails.
bool RunChartScript(const std::string& python, const std::vector<std::string>& args, const std::filesystem::path& outDir,
                    std::ostream& err) {
    std::error_code ignored;
    std::string errFile = (outDir / "charts.log").string();
    std::vector<std::string> words{python};
    words.insert(words.end(), args.begin(), args.end());
    // execvp wants a null-terminated list of pointers. They point into `words`, which must not
    // change from here on. All of it is ready before the fork, so the child has little left to do.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The script's output and errors both go to the log. If the log cannot be opened, they go
        // where the simulator's own go.
        std::FILE* log = std::fopen(errFile.c_str(), "w");
        if (log != nullptr) {
            ::dup2(::fileno(log), 1);
            ::dup2(::fileno(log), 2);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return false;
    // A script ended by a signal has no exit status; -1 leads it to the general message below.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) {
        std::filesystem::remove(errFile, ignored);
        return true;
    }
    // 127 is what the child itself returns when the Python program could not be started; 4 is
    // answered with the same advice.
    if (code == 127 || code == 4) {
        err << "No charts: they are drawn with Python's matplotlib, which is not installed here "
               "(on Debian: apt-get install python3-matplotlib); the CSV files are written\n";
    } else {
        err << "No charts: the chart script failed (see " << errFile << ")\n";
    }
    return false;
}

// Runs the chart script on the out folder; a word on what is missing when it cannot.
bool DrawCharts(const SimOptions& options, std::ostream& err) {
    std::error_code ignored;
    if (options.chartScript.empty() || !std::filesystem::is_regular_file(options.chartScript, ignored)) {
        err << "No charts: the chart script " << options.chartScript.string() << " is not there\n";
        return false;
    }
    return RunChartScript(options.python, {options.chartScript.string(), options.outDir.string()}, options.outDir, err);
}

std::string HtmlEscaped(const std::string& text) {
    std::string escaped;
    // One pass over the single characters, so that the ampersands it adds are not escaped a second
    // time.
    for (char c : text) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// The figures an experiment changed, with the game's own beside them.
std::string ChangedSettingsHtml(const RuleSettings& rules) {
    const RuleSettings defaults;
    std::ostringstream html;
    for (const RuleSetting& setting : AllRuleSettings()) {
        // Compared as printed, so that a row appears exactly for the figures that settings.json
        // lists.
        if (setting.ValueText(rules) == setting.ValueText(defaults)) continue;
        html << "<tr><td><code>" << setting.name << "</code></td><td>" << setting.ValueText(rules) << "</td><td>"
             << setting.ValueText(defaults) << "</td><td>" << HtmlEscaped(std::string(setting.meaning)) << "</td></tr>\n";
    }
    if (html.str().empty()) return "<p>The rules' figures are the game's own.</p>\n";
    return "<h2>The rules' figures of this experiment</h2>\n<table><tr><th>figure</th><th>here</th><th>the game's</th>"
           "<th>meaning</th></tr>\n" +
           html.str() + "</table>\n<p>They are in <a href=\"settings.json\">settings.json</a>.</p>\n";
}

std::string Report(const SimOptions& options, const std::string& summary, bool charts, std::size_t failures) {
    // The seeds are worked out from the options again, by the same slicing as in RunSim. With seed
    // 1000, 100 runs and shard 2 of 4 the slice is 25 runs from place 25, so the page says 1025 to
    // 1049.
    const SimSlice slice = SimShardSlice(options.runs, options.shard, options.shards);
    const std::uint64_t first = options.seed + static_cast<std::uint64_t>(slice.first);
    const std::uint64_t last = first + static_cast<std::uint64_t>(slice.count) - 1;
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Guildhall balance: "
         << slice.count << " runs</title>\n<style>body{font-family:sans-serif;max-width:60em;margin:2em auto}"
            "img{max-width:100%}pre{background:#f4f1ea;padding:1em}</style></head><body>\n"
         << "<h1>Guildhall balance: " << slice.count << " runs of up to " << options.days << " days</h1>\n"
         << "<p>Policy " << AutoplayPolicy::StyleName(options.style) << ", seeds " << first << " to " << last;
    if (options.shards > 1) {
        html << " (shard " << options.shard << " of " << options.shards << " of seeds " << options.seed << " to "
             << options.seed + static_cast<std::uint64_t>(options.runs) - 1 << ")";
    }
    html << ", perks " << HtmlEscaped(options.perks.empty() ? "none" : GetNGPStoreItemNames(options.perks)) << ". "
         << failures << " failed runs.</p>\n";
    html << ChangedSettingsHtml(options.rules) << "<pre>" << HtmlEscaped(summary) << "</pre>\n";
    if (charts) {
        for (const auto& chart : CHARTS) html << "<h2>" << chart[1] << "</h2>\n<img src=\"" << chart[0] << "\" alt=\"" << chart[1] << "\">\n";
    } else {
        html << "<p>No charts were drawn: they need Python's matplotlib (on Debian: apt-get install "
                "python3-matplotlib). Run tools/simcharts.py on this folder to draw them.</p>\n";
    }
    html << "<p>The figures: <a href=\"runs.csv\">runs.csv</a>, <a href=\"days.csv\">days.csv</a>, "
            "<a href=\"quests.csv\">quests.csv</a>.</p>\n</body></html>\n";
    return html.str();
}

} // namespace

// Reads a comma-separated list. Empty entries are skipped, a perk named twice is kept once, and an
// empty list gives an empty vector. The first name that fits no perk ends the reading: it goes
// into `unknown`, and the result is none.
std::optional<std::vector<NGPStoreItem>> PerksNamed(const std::string& list, std::string& unknown) {
    std::vector<NGPStoreItem> perks;
    std::istringstream names(list);
    std::string name;
    while (std::getline(names, name, ',')) {
        if (name.empty()) continue;
        bool found = false;
        for (int i = 0; i < NGPStoreItemCount && !found; ++i) {
            const auto perk = static_cast<NGPStoreItem>(i);
            if (GetNGPStoreItemEnumName(perk) == name) {
                if (std::ranges::find(perks, perk) == perks.end()) perks.push_back(perk);
                found = true;
            }
        }
        if (!found) {
            unknown = name;
            return std::nullopt;
        }
    }
    return perks;
}

std::string SimSummaryTable(const std::vector<SimRunFigures>& runs) {
    std::ostringstream table;
    WriteSummary(table, SummaryRows(runs));
    return table.str();
}

std::filesystem::path DefaultChartScript(const char* argv0) {
    // The tools folder is looked for beside the content folder: /x/content leads to
    // /x/tools/simcharts.py.
    return DefaultContentDir(argv0).parent_path() / "tools" / "simcharts.py";
}

// Returns 2 for options it refuses, 1 when the work could not be done or was stopped, 3 when
// everything was written but at least one run failed, and 0 otherwise.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err) {
    if (options.runs < 1 || options.days < 1) {
        err << "sim needs --runs and --days of 1 or more\n";
        return 2;
    }
    // With no more shards than runs, each shard gets at least one run. The clamp of the jobs below
    // needs that, as its upper bound must not be under 1.
    if (options.shards < 1 || options.shard < 1 || options.shard > options.shards || options.shards > options.runs) {
        err << "sim --shard K/N needs 1 <= K <= N <= --runs\n";
        return 2;
    }
    if (const std::string conflict = RuleSettingsConflict(options.rules); !conflict.empty()) {
        err << "sim: " << conflict << "\n";
        return 2;
    }
    const SimSlice slice = SimShardSlice(options.runs, options.shard, options.shards);
    // Run k of this shard plays the seed firstSeed + k; records, rows and replay commands all rely
    // on it.
    const std::uint64_t firstSeed = options.seed + static_cast<std::uint64_t>(slice.first);
    // hardware_concurrency may answer 0 when it does not know, and the clamp makes that 1. More
    // jobs than runs would have nothing to do.
    const int jobs = std::clamp(options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency()), 1,
                                slice.count);
    try {
        std::filesystem::create_directories(options.outDir);
    } catch (const std::exception& error) {
        err << "The out folder cannot be made: " << error.what() << "\n";
        return 1;
    }
    std::error_code ignored;
    // The file is written only when a run failed, so one from an earlier simulation in the same
    // folder would otherwise remain and be read as this one's.
    std::filesystem::remove(options.outDir / "failures.csv", ignored);

    // Made in full before the first fork: each run has its fixed place by seed, whenever it ends.
    std::vector<RunRecord> records(static_cast<std::size_t>(slice.count));
    std::vector<Child> children;
    std::size_t next = 0;
    int done = 0;
    long long days = 0;
    ProgressBar bar(err, slice.count, options.terminal);
    // A fork copies unwritten buffers as well, so they are emptied first.
    std::fflush(nullptr);
    out.flush();
    err.flush();

    const std::filesystem::path folderRoot = RunFolderRoot();
    RemoveAbandonedRunFolders(folderRoot);
    // However the runs end (each its own way, a crash too, or all at once at a signal), their
    // folders go with them.
    std::optional<StopSignals> stopSignals;
    // Optional, so that the former signal handling can be brought back at a chosen point, before
    // the end of the function.
    stopSignals.emplace();
    // All runs are killed first and waited for afterwards, so that they end side by side. A folder
    // is removed only after its process is gone, as a living one could still write into it.
    const auto endEveryRun = [&children] {
        for (const Child& child : children) ::kill(child.pid, SIGKILL);
        for (const Child& child : children) {
            ::close(child.fd);
            int status = 0;
            while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            RemoveRunFolder(child.folder);
        }
        children.clear();
    };
    // For a failure in the middle of starting runs: ends those already going, and its result is
    // RunSim's exit status.
    const auto giveUp = [&](const std::string& message) {
        endEveryRun();
        err << message << "\n";
        return 1;
    };

    // Each round fills the free places with new runs, waits for news and reads it.
    while (done < slice.count && stopSignal == 0) {
        while (static_cast<int>(children.size()) < jobs && next < records.size()) {
            // Folder, pipe and process are made in this order, and a step that fails undoes the
            // ones before it by hand, since the run is not yet among the children.
            const std::filesystem::path folder = MakeRunFolder(folderRoot);
            if (folder.empty()) return giveUp("sim: no folder for a run in " + folderRoot.string());
            int fds[2];
            if (::pipe(fds) != 0) {
                RemoveRunFolder(folder);
                return giveUp("sim: no pipe for a run");
            }
            const std::uint64_t seed = firstSeed + next;
            // Asked before the fork, so that the child can tell whether its parent is still the
            // simulator.
            const pid_t parent = ::getpid();
            std::optional<StopSignals::HeldBack> heldBack;
            heldBack.emplace();
            const pid_t pid = ::fork();
            if (pid == 0) {
                // First the usual handling, then the release of the held signals: one that came in
                // meanwhile now ends the run instead of being noted for the simulator.
                StopSignals::InChild();
                heldBack.reset();
                // A simulator killed outright takes its runs with it (their folders go at the
                // next simulator's start).
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                // If the simulator died before prctl took effect, no signal will come any more;
                // the changed parent shows it.
                if (::getppid() != parent) ::_exit(3);
                ::close(fds[0]);
                // The reading ends of the other runs' pipes were copied by the fork and are of no
                // use in this run.
                for (const Child& other : children) ::close(other.fd);
                PlayOneRun(options, seed, folder, fds[1]);
            }
            // The parent gives up its writing end right after this. A copy kept here, or passed on
            // by the next fork, would hold the pipe open, and the end of the run would not be
            // noticed.
            heldBack.reset();
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                RemoveRunFolder(folder);
                return giveUp("sim: no process for a run");
            }
            children.push_back({pid, fds[0], next, {}, folder});
            ++next;
        }

        // Built anew each round in the order of the children, so that polls[i] belongs to
        // children[i].
        std::vector<pollfd> polls;
        for (const Child& child : children) polls.push_back({child.fd, POLLIN, 0});
        // The stop pipe last: a signal ends the wait at once.
        if (stopPipe[0] >= 0) polls.push_back({stopPipe[0], POLLIN, 0});
        // Wakes after 500 ms at the latest, so that the progress goes on showing while no run has
        // news. An interruption is no error; any other failure leaves the loop with runs undone,
        // which is reported as a stop.
        if (::poll(polls.data(), polls.size(), 500) < 0 && errno != EINTR) break;
        if (stopSignal != 0) break;
        StopSignals::Drain();
        for (std::size_t i = 0; i < children.size();) {
            Child& child = children[i];
            // A pipe closed at the other end with nothing left in it may report only the hang-up,
            // so that counts as news too; the read then returns 0.
            if ((polls[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                ++i;
                continue;
            }
            char buffer[4096];
            // One read per run and round, so that a talkative run does not keep the others
            // waiting. What is left makes the next poll return at once.
            const ssize_t got = ::read(child.fd, buffer, sizeof buffer);
            RunRecord& record = records[child.run];
            if (got > 0) {
                child.pending.append(buffer, static_cast<std::size_t>(got));
                std::size_t end;
                // A read can end in the middle of a line: "day,3,5" stays in `pending` until the
                // next read brings "00" and the rest. Only whole lines are taken.
                while ((end = child.pending.find('\n')) != std::string::npos) {
                    const std::size_t daysBefore = record.days.size();
                    TakeLine(record, child.pending.substr(0, end));
                    // Grows by one for a day line and by nothing for the other kinds.
                    days += static_cast<long long>(record.days.size() - daysBefore);
                    child.pending.erase(0, end + 1);
                }
                ++i;
                continue;
            }
            if (got < 0 && errno == EINTR) {
                ++i;
                continue;
            }
            // The run is over: its pipe closed.
            ::close(child.fd);
            int status = 0;
            // Besides giving the status, the wait clears the ended process away.
            while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
            }
            RemoveRunFolder(child.folder);
            const std::uint64_t seed = firstSeed + child.run;
            // A failure the run reported itself says more than its exit status, so that one is
            // kept. This is for runs that ended without a word.
            if (!record.failure && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                const std::string what = WIFSIGNALED(status)
                                             ? "the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")"
                                             : "the run stopped with exit status " + std::to_string(WEXITSTATUS(status));
                // The last evening reported was finished, so the run broke off on the day after
                // it; with no evening at all that is day 1.
                record.failure = Failure{seed, record.lastDay + 1, what};
            }
            if (record.failure) record.failure->seed = seed;
            // The later steps read the figures of each record, so a run that sent none gets zeros
            // under its seed.
            if (!record.figures) {
                SimRunFigures figures;
                figures.seed = seed;
                record.figures = figures;
            }
            record.finished = true;
            ++done;
            // Both lists lose the same entry, so that they stay in step, and `i` is not advanced
            // because the next run has moved into its place. `child` must not be used after this.
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
            polls.erase(polls.begin() + static_cast<std::ptrdiff_t>(i));
        }
        bar.Show(done, days);
    }
    if (done < slice.count) {
        // Read once, so that the message and the raise below speak of the same signal.
        const int signal = stopSignal;
        endEveryRun();
        err << "\nsim: stopped after " << done << " of " << slice.count << " runs"
            << (signal != 0 ? " by signal " + std::to_string(signal) + " (" + ::strsignal(signal) + ")" : std::string())
            << "; no figures were written\n"
            << std::flush;
        // The former handling has to be back before the signal is raised, or NoteStop would catch
        // it again. The return after it is reached when there was no signal or when the caller's
        // handling lets the process live.
        stopSignals.reset();
        // Ended as the signal says, for whoever started the simulator.
        if (signal != 0) ::raise(signal);
        return 1;
    }
    stopSignals.reset();
    bar.Show(done, days, true);

    // Everything is written in the order of the seeds, whatever order the runs ended in.
    std::ostringstream runsCsv, daysCsv, questsCsv, failuresCsv;
    runsCsv << RUNS_HEADER << "\n";
    daysCsv << DAYS_HEADER << "\n";
    questsCsv << QUESTS_HEADER << "\n";
    failuresCsv << FAILURES_HEADER << "\n";
    std::vector<SimRunFigures> figures;
    std::size_t failures = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const RunRecord& record = records[k];
        const std::string seed = std::to_string(firstSeed + k);
        figures.push_back(*record.figures);
        runsCsv << RunLine(*record.figures) << "\n";
        for (const auto& day : record.days) daysCsv << seed << "," << day << "\n";
        for (const auto& quest : record.quests) questsCsv << seed << "," << quest << "\n";
        if (record.failure) {
            // Message and command may both hold commas, hence the quoting; the day and the seed
            // are plain numbers.
            ++failures;
            failuresCsv << record.failure->seed << "," << record.failure->day << "," << Quoted(record.failure->message)
                        << "," << Quoted(ReplayCommand(options, record.failure->seed)) << "\n";
            err << "run " << record.failure->seed << " failed on day " << record.failure->day << ": "
                << record.failure->message << "\n  replay: " << ReplayCommand(options, record.failure->seed) << "\n";
        }
    }

    std::ostringstream summary;
    summary << SimSummaryTable(figures);
    const double seconds = bar.Seconds();
    summary << "\n"
            << slice.count << " runs (" << AutoplayPolicy::StyleName(options.style) << "), " << days << " days in "
            << std::fixed << std::setprecision(1) << seconds << " s on " << jobs << " jobs: "
            << static_cast<long long>(seconds > 0 ? static_cast<double>(days) / seconds : 0) << " days/s; " << failures
            << " failed\n";
    // The CSV files come first because the chart script is given only the folder to work from, and
    // the report comes last because it must know whether there are charts.
    try {
        WriteFile(options.outDir / "runs.csv", runsCsv.str());
        WriteFile(options.outDir / "days.csv", daysCsv.str());
        WriteFile(options.outDir / "quests.csv", questsCsv.str());
        if (failures > 0) WriteFile(options.outDir / "failures.csv", failuresCsv.str());
        WriteFile(options.outDir / "settings.json", ChangedRuleSettingsJson(options.rules));
        WriteFile(options.outDir / "experiment.json", ExperimentJson(options, firstSeed, slice.count));
        const bool charts = DrawCharts(options, err);
        WriteFile(options.outDir / "report.html", Report(options, summary.str(), charts, failures));
    } catch (const std::exception& error) {
        err << "sim: " << error.what() << "\n";
        return 1;
    }
    out << summary.str() << "The figures and the report are in " << options.outDir.string() << "\n";
    return failures > 0 ? 3 : 0;
}

// --- Shards, settings, joining and comparing -----------------------------------------------

SimSlice SimShardSlice(int runs, int shard, int shards) {
    // The border after shard k is runs * k / shards, rounded down. For 10 runs in 3 shards the
    // borders are 0, 3, 6 and 10, so the shards play 3, 3 and 4 runs. Neighbours share a border,
    // which leaves no gap and no overlap. The product is made in long long, where two ints cannot
    // overflow it.
    const auto at = [&](int k) { return static_cast<int>(static_cast<long long>(runs) * k / std::max(shards, 1)); };
    return {at(shard - 1), at(shard) - at(shard - 1)};
}

// "2/4" gives 2 and 4. Both numbers must fill their side of the slash completely, so "2/4x", "/4"
// and " 2/4" are refused, as are "0/4" and "5/4". Whether there are enough runs for the shards is
// checked in RunSim.
std::optional<std::pair<int, int>> SimShardNamed(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    int shard = 0;
    int shards = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    const auto [afterShard, e1] = std::from_chars(begin, begin + slash, shard);
    const auto [afterShards, e2] = std::from_chars(begin + slash + 1, end, shards);
    if (e1 != std::errc() || e2 != std::errc() || afterShard != begin + slash || afterShards != end) return std::nullopt;
    if (shard < 1 || shard > shards) return std::nullopt;
    return std::pair{shard, shards};
}

std::string ChangedRuleSettingsJson(const RuleSettings& rules) {
    const RuleSettings defaults;
    // Put together by hand, so that each value stands as the very text of ValueText. With no
    // changed figure the object is empty.
    std::string json;
    for (const RuleSetting& setting : AllRuleSettings()) {
        const std::string value = setting.ValueText(rules);
        if (value == setting.ValueText(defaults)) continue;
        json += (json.empty() ? "{\n" : ",\n") + std::string("  \"") + std::string(setting.name) + "\": " + value;
    }
    return json.empty() ? "{}\n" : json + "\n}\n";
}

// Returns an empty string when all went well, otherwise the reason. Figures are set one after the
// other, so those before a refused one are already in `rules`. Whether the figures fit together is
// not asked here but in RunSim.
std::string ReadRuleSettingsFile(const std::filesystem::path& file, RuleSettings& rules) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return "cannot read " + file.string();
    std::ostringstream text;
    text << stream.rdbuf();
    // Parsed without exceptions: broken text gives a discarded value, which the next check
    // refuses.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return file.string() + " is not a JSON object of figures (\"GUILD_FEE_INCREASE\": 300, ...)";
    }
    for (const auto& [name, value] : json.items()) {
        std::string figure;
        if (value.is_number_integer()) {
            figure = value.dump();
        } else if (value.is_number_float()) {
            char digits[64];
            // Writes the shortest text that reads back to the same double, so 0.1 arrives as "0.1"
            // at SetRuleSetting.
            const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value.get<double>());
            figure = error == std::errc() ? std::string(digits, end) : value.dump();
        } else {
            return file.string() + ": " + name + " takes a number, not " + value.dump();
        }
        if (const std::string refused = SetRuleSetting(rules, name, figure); !refused.empty()) {
            return file.string() + ": " + refused;
        }
    }
    return {};
}

std::string RuleSettingsList() {
    const RuleSettings defaults;
    std::size_t width = 0;
    // The column is as wide as the longest name, so that the defaults line up.
    for (const RuleSetting& setting : AllRuleSettings()) width = std::max(width, setting.name.size());
    std::ostringstream list;
    list << std::left << std::setw(static_cast<int>(width)) << "NAME" << "  default  range: meaning\n";
    for (const RuleSetting& setting : AllRuleSettings()) {
        list << std::left << std::setw(static_cast<int>(width)) << setting.name << "  " << std::setw(7)
              << setting.ValueText(defaults) << "  " << setting.RangeText() << ": " << setting.meaning << "\n";
    }
    return list.str();
}

namespace {

// One out folder of `guildhall sim`, read back.
struct SimFolder {
    std::filesystem::path dir;
    nlohmann::json experiment;
    std::vector<std::string> runs, days, quests, failures;
};

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The lines of a CSV file after its header; none when it is not there and `needed` is false.
std::optional<std::vector<std::string>> CsvRows(const std::filesystem::path& file, bool needed) {
    const auto text = ReadText(file);
    // A file that may be missing then counts as one without rows; a needed one gives none, which
    // ReadSimFolder reports.
    if (!text) return needed ? std::nullopt : std::optional(std::vector<std::string>{});
    std::vector<std::string> rows;
    std::istringstream lines(*text);
    std::string line;
    // The first line is the header and is passed over.
    std::getline(lines, line);
    while (std::getline(lines, line)) rows.push_back(line);
    return rows;
}

// Returns an empty string on success, otherwise what is wrong with the folder.
std::string ReadSimFolder(const std::filesystem::path& dir, SimFolder& folder) {
    folder.dir = dir;
    const auto experiment = ReadText(dir / "experiment.json");
    if (!experiment) return dir.string() + " holds no experiment.json: not the out folder of a guildhall sim";
    folder.experiment = nlohmann::json::parse(*experiment, nullptr, false);
    if (folder.experiment.is_discarded() || !folder.experiment.is_object()) return dir.string() + "/experiment.json is damaged";
    const auto runs = CsvRows(dir / "runs.csv", true);
    const auto days = CsvRows(dir / "days.csv", true);
    const auto quests = CsvRows(dir / "quests.csv", true);
    // Optional, since a simulation without failed runs writes no such file. That is also why it
    // can be taken below without a check.
    const auto failures = CsvRows(dir / "failures.csv", false);
    if (!runs || !days || !quests) return dir.string() + " misses runs.csv, days.csv or quests.csv";
    folder.runs = *runs;
    folder.days = *days;
    folder.quests = *quests;
    folder.failures = *failures;
    return {};
}

// Reading stops at the comma after the seed. A row that does not begin with a number gives 0.
std::uint64_t SeedOfRow(const std::string& row) {
    std::uint64_t seed = 0;
    std::from_chars(row.data(), row.data() + row.size(), seed);
    return seed;
}

std::vector<SimRunFigures> FiguresOf(const std::vector<std::string>& runRows) {
    std::vector<SimRunFigures> figures;
    for (const std::string& row : runRows) {
        RunRecord record;
        // A row of runs.csv is the child's run line without its tag, so with the tag in front the
        // same reader serves both. A row it cannot read is left out.
        TakeLine(record, "run," + row);
        if (record.figures) figures.push_back(*record.figures);
    }
    return figures;
}

// What makes two shards parts of one experiment: everything but which seeds they played.
nlohmann::json ExperimentIdentity(nlohmann::json experiment) {
    // The object was passed by value, so the caller's keeps these keys.
    for (const char* key : {"shard", "shards", "first_seed", "seeds_played"}) experiment.erase(key);
    return experiment;
}

// The options an experiment was played with, as far as its report needs them.
std::optional<SimOptions> OptionsOf(const nlohmann::json& experiment, std::string& refused) {
    SimOptions options;
    try {
        options.runs = experiment.at("runs").get<int>();
        options.days = experiment.at("days").get<int>();
        options.seed = experiment.at("seed").get<std::uint64_t>();
        options.playOn = experiment.at("play_on").get<bool>();
        const auto style = AutoplayPolicy::StyleNamed(experiment.at("policy").get<std::string>());
        std::string unknown;
        const auto perks = PerksNamed(experiment.at("perks").get<std::string>(), unknown);
        // Thrown to end in the handler below, like a key that is missing or of the wrong type.
        if (!style || !perks) throw std::runtime_error("unknown policy or perk");
        options.style = *style;
        options.perks = *perks;
        for (const auto& [name, value] : experiment.at("settings").items()) {
            // The reason comes from SetRuleSetting itself and goes to the caller as it is.
            refused = SetRuleSetting(options.rules, name, value.get<std::string>());
            if (!refused.empty()) return std::nullopt;
        }
    } catch (const std::exception& error) {
        refused = std::string("experiment.json is damaged (") + error.what() + ")";
        return std::nullopt;
    }
    return options;
}

std::string CsvText(const char* header, const std::vector<std::string>& rows) {
    std::string text = std::string(header) + "\n";
    for (const auto& row : rows) text += row + "\n";
    return text;
}

} // namespace

// Joins shard folders into one out folder of the same form as RunSim's, without playing anything.
// Returns 1 when a folder cannot be read or written, 2 when the shards do not make up one whole
// experiment, 3 when the joined runs include failures, and 0 otherwise. The checks all come before
// the first file is written.
int MergeSimShards(const std::vector<std::filesystem::path>& shardDirs, const std::filesystem::path& outDir,
                   const std::filesystem::path& chartScript, const std::string& python, std::ostream& out,
                   std::ostream& err) {
    std::vector<SimFolder> shards(shardDirs.size());
    for (std::size_t i = 0; i < shardDirs.size(); ++i) {
        if (const std::string refused = ReadSimFolder(shardDirs[i], shards[i]); !refused.empty()) {
            err << "sim merge: " << refused << "\n";
            return 1;
        }
    }
    if (shards.empty()) {
        err << "sim merge: no shard folders\n";
        return 2;
    }
    // The first shard sets the measure; policy, days, perks, seed, runs and figures must be the
    // same in the others.
    const nlohmann::json identity = ExperimentIdentity(shards[0].experiment);
    for (const SimFolder& shard : shards) {
        if (ExperimentIdentity(shard.experiment) != identity) {
            err << "sim merge: " << shard.dir.string() << " is a shard of another experiment than "
                << shards[0].dir.string() << " (" << ExperimentIdentity(shard.experiment).dump() << " against "
                << identity.dump() << ")\n";
            return 2;
        }
    }
    std::string refused;
    std::optional<SimOptions> options = OptionsOf(shards[0].experiment, refused);
    if (!options) {
        err << "sim merge: " << shards[0].dir.string() << ": " << refused << "\n";
        return 2;
    }
    // Every seed of the experiment once, from one shard.
    std::map<std::uint64_t, std::size_t> owner;
    for (std::size_t i = 0; i < shards.size(); ++i) {
        for (const std::string& row : shards[i].runs) {
            const std::uint64_t seed = SeedOfRow(row);
            // emplace leaves an existing entry alone and returns it, so `at` names the shard that
            // had the seed first. The same folder given twice is caught here too.
            if (const auto [at, added] = owner.emplace(seed, i); !added) {
                err << "sim merge: seed " << seed << " is in both " << shards[at->second].dir.string() << " and "
                    << shards[i].dir.string() << "\n";
                return 2;
            }
        }
    }
    std::vector<std::uint64_t> missing;
    for (int k = 0; k < options->runs; ++k) {
        if (!owner.contains(options->seed + static_cast<std::uint64_t>(k))) missing.push_back(options->seed + static_cast<std::uint64_t>(k));
    }
    // The second condition finds rows with seeds outside the experiment: 100 runs from seed 1000
    // need 1000 to 1099, and one more row would make 101 owners with nothing missing.
    if (!missing.empty() || owner.size() != static_cast<std::size_t>(options->runs)) {
        err << "sim merge: the shards do not hold every seed from " << options->seed << " to "
            << options->seed + static_cast<std::uint64_t>(options->runs) - 1;
        if (!missing.empty()) err << "; missing " << missing.size() << ", the first " << missing.front();
        err << "\n";
        return 2;
    }

    // The rows of each file by seed, in the order each shard wrote them.
    const auto bySeed = [&](std::vector<std::string> SimFolder::* rows) {
        // The map sorts by seed, which gives the order RunSim writes in, and each group keeps its
        // rows in the order of days. The pointers look into `shards`, which does not change
        // meanwhile.
        std::map<std::uint64_t, std::vector<const std::string*>> grouped;
        for (const SimFolder& shard : shards) {
            for (const std::string& row : shard.*rows) grouped[SeedOfRow(row)].push_back(&row);
        }
        std::vector<std::string> joined;
        for (const auto& [seed, group] : grouped) {
            for (const std::string* row : group) joined.push_back(*row);
        }
        return joined;
    };
    const std::vector<std::string> runs = bySeed(&SimFolder::runs);
    const std::vector<std::string> days = bySeed(&SimFolder::days);
    const std::vector<std::string> quests = bySeed(&SimFolder::quests);
    const std::vector<std::string> failures = bySeed(&SimFolder::failures);

    // Where to write and how to draw come from this call, as experiment.json does not hold them.
    options->outDir = outDir;
    options->chartScript = chartScript;
    options->python = python;
    std::ostringstream summary;
    summary << SimSummaryTable(FiguresOf(runs)) << "\n"
            << options->runs << " runs (" << AutoplayPolicy::StyleName(options->style) << "), " << days.size()
            << " days, joined from " << shards.size() << " shards; " << failures.size() << " failed\n";
    try {
        std::filesystem::create_directories(outDir);
        std::error_code ignored;
        std::filesystem::remove(outDir / "failures.csv", ignored);
        WriteFile(outDir / "runs.csv", CsvText(RUNS_HEADER, runs));
        WriteFile(outDir / "days.csv", CsvText(DAYS_HEADER, days));
        WriteFile(outDir / "quests.csv", CsvText(QUESTS_HEADER, quests));
        if (!failures.empty()) WriteFile(outDir / "failures.csv", CsvText(FAILURES_HEADER, failures));
        WriteFile(outDir / "settings.json", ChangedRuleSettingsJson(options->rules));
        // Written as one experiment from its first seed with all its runs, so that the joined
        // folder can be compared like any other.
        WriteFile(outDir / "experiment.json", ExperimentJson(*options, options->seed, options->runs));
        const bool charts = DrawCharts(*options, err);
        WriteFile(outDir / "report.html", Report(*options, summary.str(), charts, failures.size()));
    } catch (const std::exception& error) {
        err << "sim merge: " << error.what() << "\n";
        return 1;
    }
    out << summary.str() << "The figures and the report are in " << outDir.string() << "\n";
    return failures.empty() ? 0 : 3;
}

namespace {

// The regularised incomplete beta function I_x(a, b), by its continued fraction.
double IncompleteBeta(double a, double b, double x) {
    // At the ends the value is known, and the logarithms below would be infinite.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // The fraction converges quickly only for x up to this bound. Beyond it the mirrored function
    // is used, whose 1 - x lies under its own bound, so there is no second mirroring.
    if (x > (a + 1) / (a + b + 2)) return 1 - IncompleteBeta(b, a, 1 - x);
    // The gamma functions overflow early, so their logarithms are added and the exponential is
    // taken once at the end. log1p keeps its precision when x is close to 0.
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x)) / a;
    // Stands in for a denominator of 0 in the steps below, so that no division by zero occurs.
    constexpr double TINY = 1e-300;
    double c = 1;
    double d = 1 - (a + b) * x / (a + 1);
    if (std::abs(d) < TINY) d = TINY;
    d = 1 / d;
    double f = d;
    for (int m = 1; m <= 300; ++m) {
        // Each m brings two terms of the fraction, an even and an odd one. `c` and `d` carry the
        // ratios of successive numerators and denominators, and their product is what the step
        // changes in `f`.
        for (int half = 0; half < 2; ++half) {
            const double numerator = half == 0 ? m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m))
                                               : -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
            d = 1 + numerator * d;
            if (std::abs(d) < TINY) d = TINY;
            c = 1 + numerator / c;
            if (std::abs(c) < TINY) c = TINY;
            d = 1 / d;
            f *= c * d;
            // Checked after the odd term only: when the factor is 1 to within 1e-15, further steps
            // change nothing that counts. After 300 rounds the value reached is returned as it is.
            if (half == 1 && std::abs(c * d - 1) < 1e-15) return front * f;
        }
    }
    return front * f;
}

double StudentTCdf(double t, double degrees) {
    // The chance of lying beyond |t| on one side. At t = 0 the beta function is 1 and the tail
    // 0.5, so the result is 0.5 as it should be for a symmetric curve.
    const double tail = 0.5 * IncompleteBeta(degrees / 2, 0.5, degrees / (degrees + t * t));
    return t >= 0 ? 1 - tail : tail;
}

// The sample variance, divided by n - 1, so it needs at least two values; WelchDifference makes
// sure of that before it calls.
double Variance(const std::vector<double>& values, double mean) {
    double sum = 0;
    for (double v : values) sum += (v - mean) * (v - mean);
    return sum / static_cast<double>(values.size() - 1);
}

} // namespace

// Finds t by bisection on StudentTCdf. The search starts at 0, so p has to be 0.5 or more. First
// `high` is doubled until it lies beyond the answer: for p 0.975 and 10 degrees, with an answer
// near 2.23, it goes 1, 2, 4.
double StudentTQuantile(double p, double degrees) {
    double low = 0;
    double high = 1;
    while (StudentTCdf(high, degrees) < p && high < 1e12) high *= 2;
    // Each round halves the range and keeps the half that holds the answer; 200 rounds go beyond
    // what a double can tell apart.
    for (int i = 0; i < 200; ++i) {
        const double middle = (low + high) / 2;
        (StudentTCdf(middle, degrees) < p ? low : high) = middle;
    }
    return (low + high) / 2;
}

MeanDifference WelchDifference(const std::vector<double>& a, const std::vector<double>& b) {
    MeanDifference result;
    result.meanA = Mean(a);
    result.meanB = Mean(b);
    result.difference = result.meanB - result.meanA;
    // Until an interval can be worked out, both ends lie on the difference itself. With fewer than
    // two values on either side `known` stays false, and the ends must not be read as an interval.
    result.low = result.high = result.difference;
    if (a.size() < 2 || b.size() < 2) return result;
    result.known = true;
    // The variance of each mean: the sample's variance divided by its size. The two samples may
    // differ in size and in spread.
    const double shareA = Variance(a, result.meanA) / static_cast<double>(a.size());
    const double shareB = Variance(b, result.meanB) / static_cast<double>(b.size());
    const double spread = shareA + shareB;
    // Two samples without any spread differ by exactly their means' difference.
    if (spread <= 0) return result;
    // The Welch-Satterthwaite degrees of freedom, which need not be whole. Two samples of 10 with
    // the same variance give 4 / (1/9 + 1/9) = 18.
    const double degrees = spread * spread / (shareA * shareA / static_cast<double>(a.size() - 1) +
                                              shareB * shareB / static_cast<double>(b.size() - 1));
    // Leaves 2.5 per cent out on each side, which makes a 95 per cent interval.
    const double half = StudentTQuantile(0.975, degrees) * std::sqrt(spread);
    result.low = result.difference - half;
    result.high = result.difference + half;
    return result;
}

namespace {

// A row of the comparison: its name and the function that takes one value per run out of the
// figures.
struct ComparedFigure {
    const char* what;
    std::vector<double> (*values)(const std::vector<SimRunFigures>&);
};

// The member is a template argument, so each figure gets a plain function that fits the pointer in
// ComparedFigure.
template <auto Member>
std::vector<double> Each(const std::vector<SimRunFigures>& runs) {
    std::vector<double> values;
    for (const auto& run : runs) values.push_back(static_cast<double>(run.*Member));
    return values;
}

// A run's share of its finished quests that succeeded, in per cent; a run without a finished
// quest has none.
std::vector<double> QuestSuccess(const std::vector<SimRunFigures>& runs) {
    std::vector<double> values;
    for (const auto& run : runs) {
        // Three successes and one failure give 75. Runs left out make this sample smaller than the
        // number of runs, and with fewer than two left the interval is unknown.
        const int finished = run.questsSucceeded + run.questsFailed;
        if (finished > 0) values.push_back(100.0 * run.questsSucceeded / finished);
    }
    return values;
}

const ComparedFigure COMPARED[] = {
    {"days survived", Each<&SimRunFigures::daysSurvived>},
    {"game overs", Each<&SimRunFigures::gameOvers>},
    {"gold earned", Each<&SimRunFigures::goldEarned>},
    {"guild level", Each<&SimRunFigures::guildLevel>},
    {"quest success (%)", QuestSuccess},
    {"adventurers hired", Each<&SimRunFigures::hired>},
    {"fatigued", Each<&SimRunFigures::fatigued>},
};

std::string Fixed(double value, int digits) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(digits) << value;
    return text.str();
}

} // namespace

// Prints a table of both folders' means with the interval of their difference, and writes a report
// only when an out folder is given. The folders may differ in seeds, runs and settings, since the
// samples are treated as independent. Returns 1 when a folder cannot be read or the report cannot
// be written.
int CompareSims(const std::filesystem::path& a, const std::filesystem::path& b, const std::filesystem::path& outDir,
                const std::filesystem::path& chartScript, const std::string& python, std::ostream& out,
                std::ostream& err) {
    SimFolder folders[2];
    for (int i = 0; i < 2; ++i) {
        if (const std::string refused = ReadSimFolder(i == 0 ? a : b, folders[i]); !refused.empty()) {
            err << "sim compare: " << refused << "\n";
            return 1;
        }
    }
    const std::vector<SimRunFigures> runsA = FiguresOf(folders[0].runs);
    const std::vector<SimRunFigures> runsB = FiguresOf(folders[1].runs);
    std::vector<std::vector<std::string>> cells;
    for (const ComparedFigure& figure : COMPARED) {
        const MeanDifference d = WelchDifference(figure.values(runsA), figure.values(runsB));
        cells.push_back({figure.what, Fixed(d.meanA, 2), Fixed(d.meanB, 2), Fixed(d.difference, 2),
                         d.known ? Fixed(d.low, 2) + " to " + Fixed(d.high, 2) : "unknown"});
    }
    const std::vector<std::string> heads{"per run", "A", "B", "B - A", "95 % interval"};
    std::vector<std::size_t> widths{heads[0].size() + 1, 0, 0, 0, 0};
    // The headings set the smallest widths here, and the cells widen them where needed.
    for (std::size_t i = 1; i < heads.size(); ++i) widths[i] = heads[i].size() + 2;
    for (const auto& line : cells) {
        widths[0] = std::max(widths[0], line[0].size() + 1);
        for (std::size_t i = 1; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size() + 2);
    }
    std::ostringstream table;
    const auto write = [&](const std::vector<std::string>& line) {
        table << std::left << std::setw(static_cast<int>(widths[0])) << line[0] << std::right;
        for (std::size_t i = 1; i < line.size(); ++i) table << std::setw(static_cast<int>(widths[i])) << line[i];
        table << "\n";
    };
    write(heads);
    for (const auto& line : cells) write(line);
    table << "\nA: " << a.string() << " (" << runsA.size() << " runs), B: " << b.string() << " (" << runsB.size()
          << " runs); the interval is Welch's, for B less A\n";
    // Printed before the out folder is touched, so the table is there even if the report then
    // fails.
    out << table.str();
    if (outDir.empty()) return 0;

    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Guildhall balance: A against B</title>\n"
            "<style>body{font-family:sans-serif;max-width:60em;margin:2em auto}img{max-width:100%}"
            "pre{background:#f4f1ea;padding:1em}</style></head><body>\n<h1>Guildhall balance: A against B</h1>\n<pre>"
         << HtmlEscaped(table.str()) << "</pre>\n";
    for (int i = 0; i < 2; ++i) {
        std::string refused;
        const auto options = OptionsOf(folders[i].experiment, refused);
        html << "<h2>" << (i == 0 ? "A" : "B") << ": " << HtmlEscaped(folders[i].dir.string()) << "</h2>\n";
        // An experiment.json that cannot be turned into options costs only this paragraph; the
        // table does not need it.
        if (options) {
            html << "<p>Policy " << AutoplayPolicy::StyleName(options->style) << ", " << options->runs
                 << " runs of up to " << options->days << " days, perks "
                 << HtmlEscaped(options->perks.empty() ? "none" : GetNGPStoreItemNames(options->perks)) << ".</p>\n"
                 << ChangedSettingsHtml(options->rules);
        }
    }
    // Stays false when the script is absent or fails, and the page then carries a note in place of
    // the images.
    bool charts = false;
    try {
        std::filesystem::create_directories(outDir);
        std::error_code ignored;
        if (!chartScript.empty() && std::filesystem::is_regular_file(chartScript, ignored)) {
            charts = RunChartScript(python, {chartScript.string(), "--compare", a.string(), b.string(), outDir.string()},
                                    outDir, err);
        } else {
            err << "No charts: the chart script " << chartScript.string() << " is not there\n";
        }
        if (charts) {
            for (const auto& chart : COMPARE_CHARTS) {
                html << "<h2>" << chart[1] << "</h2>\n<img src=\"" << chart[0] << "\" alt=\"" << chart[1] << "\">\n";
            }
        } else {
            html << "<p>No charts were drawn: they need Python's matplotlib (on Debian: apt-get install "
                    "python3-matplotlib).</p>\n";
        }
        html << "</body></html>\n";
        // Written after the chart script has run, since the page depends on its success.
        WriteFile(outDir / "report.html", html.str());
    } catch (const std::exception& error) {
        err << "sim compare: " << error.what() << "\n";
        return 1;
    }
    out << "The comparison's report is in " << outDir.string() << "\n";
    return 0;
}
