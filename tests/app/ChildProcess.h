#pragma once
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

struct Killed {
    bool exitedFirst = false;  // the child had finished before the kill
    int status = -1;
};

// Starts the game with these arguments and kills it (SIGKILL: no quit save, no destructor)
// after `delay`; without a delay it runs to its end. What it writes to standard error goes to
// work/child.err.
inline Killed RunAndKill(const std::vector<std::string>& arguments, const std::filesystem::path& work,
                  std::optional<std::chrono::microseconds> delay) {
    std::vector<std::string> words{GUILDHALL_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto errFile = work / "child.err";

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null < 0 || err < 0) ::_exit(127);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Killed killed;
    if (pid < 0) return killed;
    if (delay) {
        std::this_thread::sleep_for(*delay);
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            killed.exitedFirst = true;
            killed.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return killed;
        }
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        killed.exitedFirst = true;
        killed.status = WEXITSTATUS(status);
    }
    return killed;
}
