// What a change of the game state costs on a realistic mid-game state, and how much the
// grouping of one decision's saves into one write saves.
//
//  Transaction          one SaveUtility transaction (AddGoldToSave), one commit
//  MotivationAll        AddMotivationToAllUnit on the roster, one commit per change
//  MotivationAllBatched the same inside one SaveBatch (as within one frame)
//  RawAtomicWrite       writing the same file bytes atomically, no JSON work
//  HireBatched          one complete hire decision inside one SaveBatch
//  HireEveryCommit      the same decision, one commit per operation
//  HireSqlite           the same changes in SQLite (WAL, synchronous=FULL), one transaction
//                       per operation
//
// The ratios Transaction / RawAtomicWrite and HireBatched / HireSqlite are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unistd.h>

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

using namespace statehire;

// The state layer on a folder of the real disk (beside the benchmark), filled once.
struct Bench {
    // The process id in the folder name keeps two runs started from the same directory apart. The
    // order matters: the manager and both utilities must exist before the setup call, and the
    // state is copied out once midgame::Build() has filled it.
    Bench() : folder(fs::current_path() / ("state-bench-data-" + std::to_string(::getpid()))) {
        // Messages logged during a run are dropped, so they add no console time to the
        // measurements and do not break up the result table.
        Log::SetSink([](LogLevel, const std::string&) {});
        fs::remove_all(folder);
        persistence = std::make_unique<DataPersistenceManager>(folder, false);
        load = std::make_unique<LoadUtility>();
        save = std::make_unique<SaveUtility>();
        DataPersistenceManager::SetupDataPersistenceManager();
        midgame::Build();
        midGame = LoadUtility::GetGameData();
    }
    ~Bench() {
        // The members would be destroyed after this body has run, which is too late for the
        // folder. They are reset by hand, in reverse order of creation, and the folder is removed
        // once the manager that saves into it is gone.
        save.reset();
        load.reset();
        persistence.reset();
        fs::remove_all(folder);
    }

    // Puts the mid-game state back in memory, without touching the disk, and reads the lists
    // once, as a running game's screens have before any decision.
    void Restore() const { statehire::Restore(midGame); }

    fs::path folder;
    std::unique_ptr<DataPersistenceManager> persistence;
    std::unique_ptr<LoadUtility> load;
    std::unique_ptr<SaveUtility> save;
    // Reference copy of the state, held by value so that changes to the live state do not reach
    // it. Restore() starts from it, and the raw write and the SQLite tables take their contents
    // from it.
    GameData midGame;
};

// Built on the first call and shared by the benchmarks after that. The library may call a
// benchmark function several times while it looks for an iteration count, so the setup must not be
// repeated in each call.
Bench& TheBench() {
    static Bench bench;
    return bench;
}

// Call it after the loop, with a count taken after Restore(): 500 writes more over 1000 iterations
// give 0.5 writes/op.
void CountWrites(benchmark::State& state, long long writesBefore) {
    state.counters["writes/op"] = benchmark::Counter(
        static_cast<double>(DataPersistenceManager::FileWriteCount() - writesBefore) /
        static_cast<double>(state.iterations()));
}

void Transaction(benchmark::State& state) {
    auto& bench = TheBench();
    bench.Restore();
    const long long writes = DataPersistenceManager::FileWriteCount();
    // Adding 1 and taking it away again keeps the gold within one coin of its start, so the state
    // written stays the same size however many iterations run.
    int sign = 1;
    for (auto _ : state) {
        SaveUtility::AddGoldToSave(sign);
        sign = -sign;
    }
    CountWrites(state, writes);
}

void MotivationAll(benchmark::State& state) {
    auto& bench = TheBench();
    bench.Restore();
    const long long writes = DataPersistenceManager::FileWriteCount();
    // The sign alternates so that motivation does not drift towards one end of its range over
    // thousands of iterations.
    int sign = 1;
    for (auto _ : state) {
        SaveUtility::AddMotivationToAllUnit(sign, false);
        sign = -sign;
    }
    CountWrites(state, writes);
}

void MotivationAllBatched(benchmark::State& state) {
    auto& bench = TheBench();
    bench.Restore();
    const long long writes = DataPersistenceManager::FileWriteCount();
    int sign = 1;
    for (auto _ : state) {
        // The batch lives for one iteration, so whatever it does on closing falls inside the timed
        // body.
        SaveBatch frame;
        SaveUtility::AddMotivationToAllUnit(sign, false);
        sign = -sign;
    }
    CountWrites(state, writes);
}

void RawAtomicWrite(benchmark::State& state) {
    auto& bench = TheBench();
    // The text is built before the loop, which leaves the file write as the one thing timed.
    const std::string bytes = GameDataToJson(bench.midGame);
    const fs::path file = bench.folder / "raw.game";
    for (auto _ : state) WriteFileAtomically(file, bytes);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// Shared body of both hire benchmarks; `batched` decides whether the operations are grouped. Each
// iteration starts from the restored state, because a second hire on top of the first would add
// the same unit id again and make the roster longer.
void Hire(benchmark::State& state, bool batched) {
    auto& bench = TheBench();
    const UnitData unit = Applicant();
    auto deck = midgame::Deck();
    // The first card stands for the applicant being decided, and the rest is the deck saved after
    // the hire. The deck must hold at least one card.
    deck.erase(deck.begin());
    long long writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Restore();
        const long long before = DataPersistenceManager::FileWriteCount();
        state.ResumeTiming();
        if (batched) {
            // The scope ends before the write count is read below, so a write made on closing the
            // batch is counted for this iteration.
            SaveBatch decision;
            HireDecision(unit, deck);
        } else {
            HireDecision(unit, deck);
        }
        writes += DataPersistenceManager::FileWriteCount() - before;
    }
    state.counters["writes/op"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
}

void HireBatched(benchmark::State& state) { Hire(state, true); }
void HireEveryCommit(benchmark::State& state) { Hire(state, false); }

// --- The same decision in SQLite --------------------------------------------------------

class Sqlite {
public:
    // Creates the tables and fills them from the mid-game state. The file of an earlier call is
    // removed first, since CREATE TABLE fails on a table that already exists.
    explicit Sqlite(const fs::path& file) {
        fs::remove(file);
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open the database");
        Exec("PRAGMA journal_mode=WAL");
        // In WAL mode FULL syncs the log at each commit; with NORMAL a commit could return before
        // its data is on the disk, and it would look cheaper than it is.
        Exec("PRAGMA synchronous=FULL");
        Exec("CREATE TABLE state(key TEXT PRIMARY KEY, value INTEGER)");
        Exec("CREATE TABLE units(id TEXT PRIMARY KEY, record TEXT)");
        Exec("CREATE TABLE achievements(id INTEGER PRIMARY KEY, progress INTEGER, complete INTEGER)");
        Exec("CREATE TABLE records(name TEXT PRIMARY KEY, record TEXT)");
        Exec("INSERT INTO state VALUES('gold', 6400)");
        // Each achievement needs its row now: an UPDATE that matches no row succeeds without
        // changing anything, so a gap would go unnoticed in the timed loop.
        for (int a = 0; a < AchievementCount; ++a) {
            Exec("INSERT INTO achievements VALUES(" + std::to_string(a) + ", 0, 0)");
        }
        for (const auto& unit : LoadUtility::GetUnitsData()) Insert("INSERT INTO units VALUES(?, ?)", unit.Id, ToCompactJson(unit));
        // All three records must be present in the mid-game state, as they are dereferenced
        // directly.
        Insert("INSERT INTO records VALUES(?, ?)", "dayEnd", ToCompactJson(*TheBench().midGame.dayEndData));
        Insert("INSERT INTO records VALUES(?, ?)", "guild", ToCompactJson(*TheBench().midGame.guildData));
        Insert("INSERT INTO records VALUES(?, ?)", "deck", PaperDecisionsToText(TheBench().midGame.paperDecisionData->ToVector()));
    }
    ~Sqlite() { sqlite3_close(db); }

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            // The message belongs to SQLite, so it is copied before sqlite3_free releases it and
            // the copy goes into the exception.
            std::string text = error ? error : "unknown";
            sqlite3_free(error);
            throw std::runtime_error(sql + ": " + text);
        }
    }

    // Runs one statement with two text parameters, an UPDATE as well as an INSERT. If preparing
    // fails, the statement stays null, the step then does not return SQLITE_DONE, and the function
    // throws.
    void Insert(const char* sql, const std::string& first, const std::string& second) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, second.c_str(), -1, SQLITE_TRANSIENT);
        const int result = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE) throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
    }

    // One operation, one transaction, as the per-change model does it.
    void Transaction(const std::string& sql) { Exec("BEGIN; " + sql + "; COMMIT"); }
    void RecordTransaction(const char* name, const std::string& record) {
        Exec("BEGIN");
        // The numbered parameters let the name be bound first and the record second although SET
        // comes before WHERE. The row must exist already; the constructor inserts "dayEnd",
        // "guild" and "deck".
        Insert("UPDATE records SET record = ?2 WHERE name = ?1", name, record);
        Exec("COMMIT");
    }

    long long transactions = 0;

private:
    sqlite3* db = nullptr;
};

void HireSqlite(benchmark::State& state) {
    auto& bench = TheBench();
    bench.Restore();
    // Opened after Restore(), because the constructor copies the roster that LoadUtility holds at
    // that moment.
    Sqlite db(bench.folder / "state.sqlite");
    const UnitData unit = Applicant();
    const std::string unitRecord = ToCompactJson(unit);
    auto deck = midgame::Deck();
    deck.erase(deck.begin());
    long long transactions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The id is the primary key, so the row of the previous iteration has to go or the INSERT
        // below fails. It must match the id set by Applicant().
        db.Exec("DELETE FROM units WHERE id = 'HIRED001'");
        state.ResumeTiming();
        db.Transaction("UPDATE state SET value = value - " + std::to_string(unit.HireCost) + " WHERE key = 'gold'");
        DayEndData dayEnd{};
        dayEnd.HiringGold = -unit.HireCost;
        db.RecordTransaction("dayEnd", ToCompactJson(dayEnd));
        db.Exec("BEGIN");
        db.Insert("INSERT INTO units VALUES(?, ?)", unit.Id, unitRecord);
        db.Exec("COMMIT");
        for (const Achievement a : {Achievement::UnitsHiredTotal, Achievement::ArchersHired, Achievement::HireAllClasses,
                                    Achievement::HireUnitWith3PositiveTraits}) {
            db.Transaction("UPDATE achievements SET progress = progress + 1 WHERE id = " +
                           std::to_string(static_cast<int>(a)));
        }
        GuildData guild{4, 1, 3, {}};
        db.RecordTransaction("guild", ToCompactJson(guild));
        guild.ObjectiveProgress += 1;
        db.RecordTransaction("guild", ToCompactJson(guild));
        db.RecordTransaction("deck", PaperDecisionsToText(deck));
        // One commit for the gold, one for the day's end, one for the unit, four for achievements,
        // two for the guild and one for the deck make 10. Change this number together with the
        // statements above.
        transactions += 10;
    }
    state.counters["commits/op"] = static_cast<double>(transactions) / static_cast<double>(state.iterations());
}

// Keeps the mean real time of every benchmark, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark; otherwise its one run.
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // A single run is stored unless a median is already known for that benchmark, and a
            // median overwrites whatever was stored.
            if (median || (run.run_type == Run::RT_Iteration && !medians.count(run.run_name.function_name))) {
                // The plain function name is the key, without suffixes such as "/real_time", so
                // that Finalize() can look it up by the name in the code.
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
            if (median) medians.insert(run.run_name.function_name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        Ratio("Transaction / RawAtomicWrite", "Transaction", "RawAtomicWrite");
        Ratio("MotivationAll / RawAtomicWrite", "MotivationAll", "RawAtomicWrite");
        Ratio("HireEveryCommit / HireBatched", "HireEveryCommit", "HireBatched");
        Ratio("HireBatched / HireSqlite", "HireBatched", "HireSqlite");
    }

private:
    // Prints nothing when a filter has left out one of the two benchmarks. The times are in each
    // benchmark's own unit, so a ratio makes sense while both use the same one: 300 us over 100 us
    // prints 3.000.
    void Ratio(const char* label, const std::string& a, const std::string& b) {
        if (times.count(a) && times.count(b) && times[b] > 0) std::printf("%-34s %.3f\n", label, times[a] / times[b]);
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};

} // namespace

// Real time is used because a thread waiting for the disk uses almost no CPU time, and that wait
// is a large part of what a commit costs.
BENCHMARK(Transaction)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(RawAtomicWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(MotivationAll)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(MotivationAllBatched)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(HireBatched)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(HireEveryCommit)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(HireSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    // Initialize() takes the library's own flags out of argv, so whatever is left is unknown and
    // ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
