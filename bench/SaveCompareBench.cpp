// What a save costs, with every candidate measured side by side in one process: the machine is
// shared and noisy, so the candidates alternate op by op within each round (in a rotating
// order), and each round gives each candidate its median. Reported: the min and the median of
// the rounds' medians, in microseconds, and the ratios of the medians.
//
//   change        one state change (AddGoldToSave) out of a frame: bytes made, handed to the
//                 writer thread and waited for, so it is on disk when it returns
//   raw           the same file's bytes written atomically, no game work
//   hire          one hire decision as the game stores it, its commits grouped (one frame), then
//                 waited for on disk
//   gold request  the same for accepting a request that costs gold for motivation
//   sqlite/op     the decision's changes in SQLite (WAL, synchronous=FULL), one transaction per
//                 commit of the game
//   sqlite/dec    the same in one transaction per decision
//   journal       what an append-only journal beside the save would pay per decision: one entry
//                 of the decision's changed records (JOURNAL_ENTRY bytes) written in place into a
//                 preallocated file and flushed with fdatasync (no game work, no folding)
// SQLite's log is warmed with a few hundred transactions before any round.
//
// Then the growth table: a hire and the raw write for rosters of 10, 100 and 1,000 adventurers
// and decks of 12 and 100 cards, and the hire's frame alone (the changes and the save's bytes
// made and handed to the writer, not waited for).
//
//   SaveCompareBench [ROUNDS] [OPS-PER-ROUND] [all|growth|frame]
// "growth" prints only the growth table; "frame" only times the hire's frame with 1,000
// adventurers and 100 cards, over and over (for a profiler).
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MidGameState.h"
#include "StateHire.h"
#include "core/DataPersistenceManager.h"
#include "core/LoadUtility.h"
#include "core/SaveBatch.h"
#include "core/SaveUtility.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

struct Candidate {
    std::string name;
    std::function<void()> prepare;  // untimed, before every op
    std::function<void()> op;
};

struct Figures {
    double min = 0, median = 0;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

std::map<std::string, Figures> Alternate(const std::vector<Candidate>& candidates, int rounds, int ops) {
    std::map<std::string, std::vector<double>> roundMedians;
    for (int round = 0; round < rounds; ++round) {
        std::map<std::string, std::vector<double>> times;
        for (int i = 0; i < ops; ++i) {
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                const Candidate& candidate = candidates[(c + static_cast<std::size_t>(i + round)) % candidates.size()];
                if (candidate.prepare) candidate.prepare();
                const auto start = std::chrono::steady_clock::now();
                candidate.op();
                const auto end = std::chrono::steady_clock::now();
                times[candidate.name].push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
        }
        for (auto& [name, list] : times) roundMedians[name].push_back(Median(list));
    }
    std::map<std::string, Figures> figures;
    for (auto& [name, list] : roundMedians) {
        figures[name] = {*std::min_element(list.begin(), list.end()), Median(list)};
    }
    return figures;
}

// A state of `roster` adventurers and a deck of `deck` cards, otherwise the mid-game state.
GameData BuildState(int roster, int deck) {
    statehire::Restore(GameData{});
    {
        SaveBatch batch;
        SaveUtility::SetTutorialComplete(true);
        SaveUtility::SaveDay(23);
        SaveUtility::SetGold(1'000'000);
        SaveUtility::SaveUnitCapacity(roster + 10);
        std::vector<UnitData> units;
        for (int i = 0; i < roster; ++i) units.push_back(midgame::Adventurer(i));
        for (auto& unit : units) unit.Id = "ADV" + std::to_string(100000 + (&unit - units.data()));
        GameData data = LoadUtility::GetGameData();
        data.units = units;
        SaveUtility::SaveGameData(data);
        std::vector<PaperDecision> cards;
        while (static_cast<int>(cards.size()) < deck) {
            for (auto& card : midgame::Deck()) {
                if (static_cast<int>(cards.size()) < deck) cards.push_back(card);
            }
        }
        SaveUtility::SavePaperDecisions(cards);
        for (int a = 0; a < AchievementCount; ++a) {
            SaveUtility::AddValueToAchievementData(static_cast<Achievement>(a), 3 + 37 * a);
        }
        SaveUtility::SaveGuildData({4, 1, 3, {{ObjectiveType::HireUnit, 2}, {ObjectiveType::EarnGold, 1500}}});
        SaveUtility::SaveDayEndData({240, 50, 0, 120, 0, 0, 600, false});
    }
    DataPersistenceManager::WaitUntilWritten();
    return LoadUtility::GetGameData();
}

// The commits of one hire as the hiring decision makes them: pay (and the spending
// objective), book the fee, add the adventurer, the hiring objective, the hiring count, the
// rest of the deck.
void Hire(const UnitData& unit, const std::vector<PaperDecision>& rest) {
    SaveUtility::AddGoldToSave(-unit.HireCost);
    GuildData guild = LoadUtility::GetGuildData().value_or(GuildData{});
    guild.ObjectiveProgress += 1;
    SaveUtility::SaveGuildData(guild);
    DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
    dayEnd.HiringGold -= unit.HireCost;
    SaveUtility::SaveDayEndData(dayEnd);
    SaveUtility::AddUnitToSave(unit);
    guild.ObjectiveProgress += 1;
    SaveUtility::SaveGuildData(guild);
    SaveUtility::AddValueToAchievementData(Achievement::UnitsHiredTotal, 1);
    SaveUtility::SavePaperDecisions(rest);
}

// A request of 50 gold for 2 motivation accepted: pay, book it, the requester's motivation
// (its count and the adventurer), the rest of the deck.
void GoldRequest(const std::vector<PaperDecision>& rest) {
    SaveUtility::AddGoldToSave(-50);
    DayEndData dayEnd = LoadUtility::GetDayEndData().value_or(DayEndData{});
    dayEnd.RequestGold -= 50;
    SaveUtility::SaveDayEndData(dayEnd);
    UnitData requester = LoadUtility::GetUnitsData().at(2);
    requester.Motivation = 1;
    SaveUtility::AddMotivationToUnit(requester, 2);
    SaveUtility::SavePaperDecisions(rest);
}

// An entry of the size of one decision's changed records: the adventurer, the deck's front
// taken out, the gold, the day's books, an objective and an achievement, with a checksum.
constexpr std::size_t JOURNAL_ENTRY = 2048;
constexpr std::size_t JOURNAL_BYTES = 4 << 20;

class Journal {
public:
    explicit Journal(const fs::path& file) {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        if (fd_ < 0 || ::posix_fallocate(fd_, 0, JOURNAL_BYTES) != 0) throw std::runtime_error("cannot make the journal");
        const std::string zeros(JOURNAL_BYTES, '\0');
        if (::pwrite(fd_, zeros.data(), zeros.size(), 0) != static_cast<ssize_t>(zeros.size())) throw std::runtime_error("journal");
        ::fsync(fd_);
        entry_.assign(JOURNAL_ENTRY, 'j');
    }
    ~Journal() { ::close(fd_); }
    void Append() {
        if (::pwrite(fd_, entry_.data(), entry_.size(), static_cast<off_t>(at_)) != static_cast<ssize_t>(entry_.size()) ||
            ::fdatasync(fd_) != 0) {
            throw std::runtime_error("journal write");
        }
        at_ = (at_ + JOURNAL_ENTRY) % JOURNAL_BYTES;
    }

private:
    int fd_ = -1;
    std::size_t at_ = 0;
    std::string entry_;
};

class Sqlite {
public:
    Sqlite(const fs::path& file, const GameData& state) {
        fs::remove(file);
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open the database");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec("CREATE TABLE state(key TEXT PRIMARY KEY, value INTEGER)");
        Exec("CREATE TABLE units(id TEXT PRIMARY KEY, record TEXT)");
        Exec("CREATE TABLE achievements(id INTEGER PRIMARY KEY, progress INTEGER)");
        Exec("CREATE TABLE records(name TEXT PRIMARY KEY, record TEXT)");
        Exec("BEGIN");
        Exec("INSERT INTO state VALUES('gold', 1000000)");
        for (int a = 0; a < AchievementCount; ++a) Exec("INSERT INTO achievements VALUES(" + std::to_string(a) + ", 0)");
        for (const auto& unit : state.units) Bind("INSERT INTO units VALUES(?1, ?2)", unit.Id, ToCompactJson(unit));
        for (const char* name : {"dayEnd", "guild", "deck"}) Bind("INSERT INTO records VALUES(?1, ?2)", name, "{}");
        Exec("COMMIT");
        // The log is warmed: its file is made and grown before anything is measured.
        for (int i = 0; i < 300; ++i) Exec("UPDATE state SET value = value + 1 WHERE key = 'gold'");
    }
    ~Sqlite() { sqlite3_close(db_); }

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string text = error ? error : "unknown";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + text);
        }
    }
    void Bind(const char* sql, const std::string& first, const std::string& second) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, second.c_str(), -1, SQLITE_TRANSIENT);
        const int result = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE) throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db_));
    }

    // Statements of one decision, each run as its own transaction or all in one.
    using Steps = std::vector<std::function<void(Sqlite&)>>;
    void Run(const Steps& steps, bool onePerDecision) {
        if (onePerDecision) Exec("BEGIN");
        for (const auto& step : steps) {
            if (!onePerDecision) Exec("BEGIN");
            step(*this);
            if (!onePerDecision) Exec("COMMIT");
        }
        if (onePerDecision) Exec("COMMIT");
    }

private:
    sqlite3* db_ = nullptr;
};

Sqlite::Steps HireSteps(const UnitData& unit, const std::string& deckText) {
    const std::string record = ToCompactJson(unit);
    const std::string pay = "UPDATE state SET value = value - " + std::to_string(unit.HireCost) + " WHERE key = 'gold'";
    return {
        [pay](Sqlite& db) { db.Exec(pay); },
        [](Sqlite& db) { db.Bind("UPDATE records SET record = ?2 WHERE name = ?1", "guild", "{\"Level\":4,\"p\":1}"); },
        [](Sqlite& db) { db.Bind("UPDATE records SET record = ?2 WHERE name = ?1", "dayEnd", "{\"HiringGold\":-200}"); },
        [record, id = unit.Id](Sqlite& db) { db.Bind("INSERT OR REPLACE INTO units VALUES(?1, ?2)", id, record); },
        [](Sqlite& db) { db.Bind("UPDATE records SET record = ?2 WHERE name = ?1", "guild", "{\"Level\":4,\"p\":2}"); },
        [](Sqlite& db) { db.Exec("UPDATE achievements SET progress = progress + 1 WHERE id = 0"); },
        [deckText](Sqlite& db) { db.Bind("UPDATE records SET record = ?2 WHERE name = ?1", "deck", deckText); },
    };
}

Sqlite::Steps RequestSteps(const UnitData& requester, const std::string& deckText) {
    const std::string record = ToCompactJson(requester);
    return {
        [](Sqlite& db) { db.Exec("UPDATE state SET value = value - 50 WHERE key = 'gold'"); },
        [](Sqlite& db) { db.Bind("UPDATE records SET record = ?2 WHERE name = ?1", "dayEnd", "{\"RequestGold\":-50}"); },
        [](Sqlite& db) { db.Exec("UPDATE achievements SET progress = progress + 2 WHERE id = 1"); },
        [record, id = requester.Id](Sqlite& db) { db.Bind("UPDATE units SET record = ?2 WHERE id = ?1", id, record); },
        [deckText](Sqlite& db) { db.Bind("UPDATE records SET record = ?2 WHERE name = ?1", "deck", deckText); },
    };
}

struct Layer {
    explicit Layer(const fs::path& folder) {
        persistence = std::make_unique<DataPersistenceManager>(folder, false);
        load = std::make_unique<LoadUtility>();
        save = std::make_unique<SaveUtility>();
        DataPersistenceManager::SetupDataPersistenceManager();
    }
    ~Layer() {
        save.reset();
        load.reset();
        persistence.reset();
    }
    std::unique_ptr<DataPersistenceManager> persistence;
    std::unique_ptr<LoadUtility> load;
    std::unique_ptr<SaveUtility> save;
};

long long CommitsOf(const std::function<void()>& decision) {
    const long long before = DataPersistenceManager::CommitCount();
    decision();
    return DataPersistenceManager::CommitCount() - before;
}

void Print(const std::map<std::string, Figures>& figures) {
    for (const auto& [name, f] : figures) std::printf("  %-22s min %9.1f us   median %9.1f us\n", name.c_str(), f.min, f.median);
}

double Ratio(const std::map<std::string, Figures>& f, const std::string& a, const std::string& b) {
    return f.at(a).median / f.at(b).median;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    const int ops = argc > 2 ? std::atoi(argv[2]) : 15;
    const std::string only = argc > 3 ? argv[3] : "all";
    Log::SetSink([](LogLevel, const std::string&) {});
    const fs::path folder = fs::current_path() / ("save-compare-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        Layer layer(folder / "state");
        const UnitData unit = statehire::Applicant();

        if (only == "frame") {
            const GameData state = BuildState(1000, 100);
            std::vector<PaperDecision> stateRest = state.paperDecisionData.value().ToVector();
            stateRest.erase(stateRest.begin());
            std::vector<double> times;
            for (int i = 0; i < rounds * ops; ++i) {
                statehire::Restore(state);
                const auto start = std::chrono::steady_clock::now();
                { SaveBatch frame; Hire(unit, stateRest); }
                times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
                DataPersistenceManager::WaitUntilWritten();
            }
            std::printf("hire frame, 1000 adventurers, 100 cards: median %.1f us\n", Median(times));
            fs::remove_all(folder);
            return 0;
        }
        if (only != "growth") {
        // --- The mid-game guild: 20 adventurers, a deck of 12 ---
        const GameData midGame = BuildState(20, 12);
        auto rest = midgame::Deck();
        rest.erase(rest.begin());
        const std::string restText = PaperDecisionsToText(rest);
        const std::string bytes = GameDataToJson(midGame);
        Sqlite sqlite(folder / "state.sqlite", midGame);
        Journal journal(folder / "journal");
        const auto hireSteps = HireSteps(unit, restText);
        const auto requestSteps = RequestSteps(midGame.units.at(2), restText);
        const auto restore = [&] { statehire::Restore(midGame); };
        const long long hireCommits = CommitsOf([&] {
            restore();
            SaveBatch frame;
            Hire(unit, rest);
        });
        const long long requestCommits = CommitsOf([&] {
            restore();
            SaveBatch frame;
            GoldRequest(rest);
        });
        DataPersistenceManager::WaitUntilWritten();
        std::printf("commits: hire %lld (sqlite steps %zu), gold request %lld (sqlite steps %zu)\n", hireCommits,
                    hireSteps.size(), requestCommits, requestSteps.size());

        int sign = 1;
        const std::vector<Candidate> candidates{
            {"change", restore, [&] { SaveUtility::AddGoldToSave(sign = -sign); }},
            {"raw", nullptr, [&] { WriteFileAtomically(folder / "raw.game", bytes); }},
            {"hire", restore, [&] {
                 { SaveBatch frame; Hire(unit, rest); }
                 DataPersistenceManager::WaitUntilWritten();
             }},
            {"gold request", restore, [&] {
                 { SaveBatch frame; GoldRequest(rest); }
                 DataPersistenceManager::WaitUntilWritten();
             }},
            {"hire sqlite/op", nullptr, [&] { sqlite.Run(hireSteps, false); }},
            {"hire sqlite/dec", nullptr, [&] { sqlite.Run(hireSteps, true); }},
            {"request sqlite/op", nullptr, [&] { sqlite.Run(requestSteps, false); }},
            {"request sqlite/dec", nullptr, [&] { sqlite.Run(requestSteps, true); }},
            {"journal append", nullptr, [&] { journal.Append(); }},
        };
        const auto figures = Alternate(candidates, rounds, ops);
        std::printf("mid-game guild (%zu bytes), %d rounds of %d ops:\n", bytes.size(), rounds, ops);
        Print(figures);
        std::printf("  change / raw                 %.3f\n", Ratio(figures, "change", "raw"));
        std::printf("  hire / sqlite per op         %.3f\n", Ratio(figures, "hire", "hire sqlite/op"));
        std::printf("  hire / sqlite per decision   %.3f\n", Ratio(figures, "hire", "hire sqlite/dec"));
        std::printf("  request / sqlite per op      %.3f\n", Ratio(figures, "gold request", "request sqlite/op"));
        std::printf("  request / sqlite per decision %.3f\n", Ratio(figures, "gold request", "request sqlite/dec"));
        std::printf("  journal / sqlite per decision %.3f\n", Ratio(figures, "journal append", "hire sqlite/dec"));
        std::printf("  journal / raw                %.3f\n", Ratio(figures, "journal append", "raw"));
        }

        // --- Growth ---
        std::printf("growth (hire and raw write alternating, median us; frame: the hire's frame alone):\n"
                    "  roster  deck  bytes     hire      raw   hire/raw    frame\n");
        for (const int roster : {10, 100, 1000}) {
            for (const int deck : {12, 100}) {
                const GameData state = BuildState(roster, deck);
                const std::string stateBytes = GameDataToJson(state);
                std::vector<PaperDecision> stateRest = state.paperDecisionData.value().ToVector();
                stateRest.erase(stateRest.begin());
                const auto again = [&] { statehire::Restore(state); };
                const auto grown = Alternate(
                    {{"hire", again, [&] {
                          { SaveBatch frame; Hire(unit, stateRest); }
                          DataPersistenceManager::WaitUntilWritten();
                      }},
                     {"frame", [&] { DataPersistenceManager::WaitUntilWritten(); again(); }, [&] {
                          SaveBatch frame;
                          Hire(unit, stateRest);
                      }},
                     {"raw", nullptr, [&] { WriteFileAtomically(folder / "raw.game", stateBytes); }}},
                    std::max(3, rounds / 2), std::max(3, ops / 2));
                std::printf("  %6d %5d %7zu %8.1f %8.1f %8.3f %8.1f\n", roster, deck, stateBytes.size(), grown.at("hire").median,
                            grown.at("raw").median, Ratio(grown, "hire", "raw"), grown.at("frame").median);
            }
        }
    }
    fs::remove_all(folder);
    return 0;
}
