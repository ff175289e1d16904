#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The platform log: diagnostic lines for the developer, never shown to the player.
// By default lines go to standard error; tests install a sink to capture them.
enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    // A text from outside the game (a file, a value) fit for one log line: itself when short,
    // otherwise its first `limit` bytes (never splitting a character), "..." and its length.
    static std::string Excerpt(std::string_view text, std::size_t limit = 80);

    // Replaces the sink; an empty sink restores the default (standard error).
    // Returns the previous sink so a scope can put it back.
    static Sink SetSink(Sink sink);
};

// Captures every log line while it lives; restores the previous sink afterwards.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    struct Line { LogLevel level; std::string text; };
    const std::vector<Line>& Lines() const { return lines_; }
    int Count(const std::string& needle) const;

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};
