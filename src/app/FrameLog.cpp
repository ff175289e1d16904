/*
 * Measures each frame in wall time and in the processor time of the calling thread, and queues its
 * line until the size of its save is known. FrameStarts comes first, then DrawingStarts and
 * DrawingEnds in pairs, then FrameEnds, all on the same thread, since ThreadCpuNs reads the clock
 * of whichever thread calls it.
 */
#include "app/FrameLog.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {
std::int64_t ThreadCpuNs() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t WallNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Ms(std::int64_t ns) { return static_cast<double>(ns) / 1e6; }
} // namespace

FrameLog::FrameLog(const std::filesystem::path& file) : out_(file, std::ios::trunc) {
    if (!out_) throw std::runtime_error("The frame log " + file.string() + " cannot be written");
    out_ << "# frame game_cpu_ms draw_cpu_ms wall_ms written\n";
}

void FrameLog::FrameStarts() {
    ++frame_;
    drawCpu_ = 0;
    wallStart_ = WallNs();
    cpuStart_ = ThreadCpuNs();
}

void FrameLog::DrawingStarts() { drawCpuStart_ = ThreadCpuNs(); }

// Added up rather than set, so a frame may draw in several stretches.
void FrameLog::DrawingEnds() { drawCpu_ += ThreadCpuNs() - drawCpuStart_; }

FrameLog::~FrameLog() {
    WriteLines(true);
    out_ << notes_;
}

void FrameLog::WriteLines(bool wait) {
    while (!waiting_.empty()) {
        // Without `wait`, the first save still unfinished stops the loop, even if later ones are
        // ready, which keeps the lines in frame order.
        const auto written = waiting_.front().written(wait);
        if (!written) return;
        out_ << waiting_.front().times << *written << '\n';
        waiting_.pop_front();
    }
}

void FrameLog::FrameEnds(Written written) {
    const std::int64_t cpu = ThreadCpuNs() - cpuStart_;
    const double wall = Ms(WallNs() - wallStart_);
    // The thread's total includes drawing, so 5 ms with 3 ms of drawing leaves 2 ms for the game.
    const double game = Ms(cpu - drawCpu_);
    if (game > worstGameCpu_) worstGameCpu_ = game;
    if (wall > worstWall_) worstWall_ = wall;
    char line[160];
    std::snprintf(line, sizeof line, "%llu %.3f %.3f %.3f ", static_cast<unsigned long long>(frame_), game, Ms(drawCpu_),
                  wall);
    waiting_.push_back({line, std::move(written)});
    WriteLines(false);
}
