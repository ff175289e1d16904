// guildhall_artgen OUTDIR [PICTURE ...]
// Draws every picture of the game (or only the named ones, e.g. "ui/card.png") into OUTDIR.
// The same program always writes the same bytes for the same picture.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ArtJobs.h"

namespace {

namespace fs = std::filesystem;

std::string RunJob(const artgen::ArtJob& job, const fs::path& outDir) {
    try {
        const fs::path file = outDir / job.Path;
        fs::create_directories(file.parent_path());
        artgen::Canvas canvas(job.Width, job.Height);
        job.Paint(canvas);
        canvas.WritePng(file);
        return {};
    } catch (const std::exception& e) {
        return job.Path + ": " + e.what();
    }
}

// Where this program lives, so the tests can run it again into a folder of their own.
std::string OwnPath(const char* argv0) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error) return self.string();
    return fs::absolute(argv0).string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: " << argv[0] << " OUTDIR [PICTURE ...]\n";
        return 2;
    }
    const fs::path outDir = argv[1];
    const std::vector<artgen::ArtJob> all = artgen::AllArtJobs();
    std::vector<const artgen::ArtJob*> jobs;
    if (argc == 2) {
        for (const auto& job : all) jobs.push_back(&job);
    } else {
        std::set<std::string> wanted(argv + 2, argv + argc);
        for (const auto& job : all) {
            if (wanted.erase(job.Path) > 0) jobs.push_back(&job);
        }
        if (!wanted.empty()) {
            std::cerr << "unknown picture: " << *wanted.begin() << "\n";
            return 2;
        }
    }

    std::vector<std::string> errors(jobs.size());
    std::atomic<std::size_t> next{0};
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < jobs.size(); i = next++) errors[i] = RunJob(*jobs[i], outDir);
        });
    }
    for (auto& worker : workers) worker.join();
    // Hand back Cairo's and fontconfig's font caches so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();

    int failed = 0;
    for (const auto& error : errors) {
        if (!error.empty()) {
            std::cerr << "artgen: " << error << "\n";
            ++failed;
        }
    }
    if (failed > 0) return 1;

    if (argc == 2) {
        std::ofstream stamp(outDir / ".artgen-stamp", std::ios::trunc);
        stamp << "generator=" << OwnPath(argv[0]) << "\n" << "pictures=" << jobs.size() << "\n";
        if (!stamp) {
            std::cerr << "artgen: unable to write the stamp in " << outDir << "\n";
            return 1;
        }
    }
    return 0;
}
