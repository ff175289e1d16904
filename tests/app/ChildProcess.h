#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/KillAtSave.h"

// Runs the real `guildhall` executable as a child process, as a player's shell would, and
// collects its exit status and what it printed.
struct ChildResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    bool timedOut = false;  // it was still running after the time given, and was stopped
    std::string out;
    std::string err;
};

inline std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the executable in `workDir` without waiting for it; what it prints goes to
// workDir/child.out and child.err. `environment` is added to (or replaces entries of) the
// test's own environment. The caller waits for (or ends) the child.
inline pid_t StartGuildhall(const std::vector<std::string>& arguments, const std::filesystem::path& workDir,
                            const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    const auto outFile = workDir / "child.out";
    const auto errFile = workDir / "child.err";
    std::vector<std::string> words{GUILDHALL_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // Made before the fork: the child only calls what is safe between fork and exec.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        bool replaced = false;
        for (const auto& [key, value] : environment) replaced = replaced || variable.starts_with(key + "=");
        if (!replaced) variables.push_back(variable);
    }
    for (const auto& [key, value] : environment) variables.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0) ::_exit(127);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::dup2(in, STDIN_FILENO);
        if (::chdir(workDir.c_str()) != 0) ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// Runs the executable to its end. With a time limit (seconds of the test's own clock), a child
// still running then is killed, so that a hanging game fails its test instead of stalling the
// suite.
inline ChildResult RunGuildhall(const std::vector<std::string>& arguments, const std::filesystem::path& workDir,
                                const std::vector<std::pair<std::string, std::string>>& environment = {},
                                double timeLimit = 0.0) {
    const pid_t pid = StartGuildhall(arguments, workDir, environment);
    const auto outFile = workDir / "child.out";
    const auto errFile = workDir / "child.err";
    ChildResult result;
    int status = 0;
    pid_t waited = -1;
    if (pid > 0 && timeLimit > 0.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeLimit);
        while ((waited = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (waited == 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            waited = ::waitpid(pid, &status, 0);
        }
    } else if (pid > 0) {
        waited = ::waitpid(pid, &status, 0);
    }
    if (waited == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    result.out = ReadWhole(outFile);
    result.err = ReadWhole(errFile);
    return result;
}

// How a run that was to end itself at one of its saves ended.
struct Killed {
    bool exitedFirst = false;  // it reached its end before that save, and exited
    int status = -1;           // its exit status then
    int signal = 0;            // the signal that ended it otherwise (SIGKILL: it ended itself)
};

// Where a run ends itself at its save (see app/KillAtSave.h).
enum class KillPoint {
    HandedOver,  // right after the save is handed to the writer thread: the write may be under way
    Written,     // once the save is on disk
};

inline std::string Describe(long long save, KillPoint point) {
    return "save " + std::to_string(save) + (point == KillPoint::Written ? ", written" : ", handed over");
}

// Starts the game with these arguments and lets it end itself (SIGKILL: no quit save, no
// destructor) at its `save`-th save; a run with fewer saves goes to its end. What it writes to
// standard error goes to work/child.err.
inline Killed RunKilledAtSave(const std::vector<std::string>& arguments, const std::filesystem::path& work,
                              long long save, KillPoint point) {
    const std::string value = std::to_string(save) + (point == KillPoint::Written ? ",written" : "");
    const pid_t pid = StartGuildhall(arguments, work, {{KILL_AT_SAVE_VARIABLE, value}});
    Killed killed;
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return killed;
    if (WIFEXITED(status)) {
        killed.exitedFirst = true;
        killed.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        killed.signal = WTERMSIG(status);
    }
    return killed;
}

// Plays the same run once for every save it makes and each way of ending at it, `prepare`d
// afresh each time, until a run makes fewer saves and ends by itself; `check(save, point)` is
// told of each kill, after it (the run that went to its end is not). Stops at the first
// failure. Gives how many saves the whole run makes.
template <class Prepare, class Check>
long long KillAtEverySave(const std::vector<std::string>& arguments, const std::filesystem::path& work, Prepare&& prepare,
                          Check&& check) {
    // Far more than any of the sequences killed here makes: a run that keeps saving is a fault.
    constexpr long long MOST_SAVES = 500;
    for (long long save = 1; save <= MOST_SAVES; ++save) {
        for (const KillPoint point : {KillPoint::HandedOver, KillPoint::Written}) {
            SCOPED_TRACE(Describe(save, point));
            prepare();
            const Killed killed = RunKilledAtSave(arguments, work, save, point);
            if (killed.exitedFirst) {
                EXPECT_EQ(killed.status, 0) << ReadWhole(work / "child.err");
                return save - 1;
            }
            EXPECT_EQ(killed.signal, SIGKILL) << "the run ended otherwise: " << ReadWhole(work / "child.err");
            if (!::testing::Test::HasFailure()) check(save, point);
            if (::testing::Test::HasFailure()) return save;
        }
    }
    ADD_FAILURE() << "the run was still saving after " << MOST_SAVES << " saves";
    return MOST_SAVES;
}
