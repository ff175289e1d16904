#pragma once
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"

// One line per frame, so that anyone can check that no frame went over its budget:
//     frame game_cpu_ms draw_cpu_ms wall_ms written
//     1 0.412 3.118 4.020 data.game:48213
//     2 0.006 0.950 1.004 -
// `game_cpu_ms` is the processor time of the game's own work on the frame's thread (events,
// input, routines, tweens, scene and handing its save to the writer), `draw_cpu_ms` that of
// drawing, `wall_ms` the frame's wall time from the end of the frame pacing (a window's wait
// for the next frame is no work) to its end, drawing and presenting included. `written` names
// the save handed to the writer thread in that frame, with its size in bytes (0 for one whose
// bytes could not be made), or "-". The writer thread makes the bytes: a frame's line is
// written once their size is known, which no frame waits for.
// Notes close the file as comment lines: "# first-shown-frame 2" names the first frame the
// window showed (those before it were held back while the first screen was made: launch, not
// play), and others may be added (`Note`), e.g. "# resident-kb 98304".
// The only clocks of the app layer besides the seed: the game itself never reads them.
class FrameLog : public FrameTimer {
public:
    // Throws std::runtime_error when the file cannot be made.
    explicit FrameLog(const std::filesystem::path& file);
    // The lines still waiting are written, once their saves' bytes are made.
    ~FrameLog() override;

    void FrameStarts() override;
    void DrawingStarts() override;
    void DrawingEnds() override;
    void FrameEnds(Written written) override;
    void FirstFrameShown() override { Note("first-shown-frame " + std::to_string(frame_)); }

    // A line "# TEXT" written after every frame's line, when the log closes.
    void Note(const std::string& text) { notes_ += "# " + text + "\n"; }

    // The worst frame so far.
    double WorstGameCpuMs() const { return worstGameCpu_; }
    double WorstWallMs() const { return worstWall_; }
    std::uint64_t Frames() const { return frame_; }

private:
    // Writes the waiting lines whose saves are told, in order; all of them with `wait`.
    void WriteLines(bool wait);

    struct Line {
        std::string times;
        Written written;
    };
    std::deque<Line> waiting_;
    std::ofstream out_;
    std::string notes_;
    std::uint64_t frame_ = 0;
    std::int64_t wallStart_ = 0, cpuStart_ = 0, drawCpuStart_ = 0, drawCpu_ = 0;
    double worstGameCpu_ = 0.0, worstWall_ = 0.0;
};
