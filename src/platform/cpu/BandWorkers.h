#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A frame drawn on the CPU is cut into bands of rows that can be drawn at once, each by
// whichever thread is free: these threads and the one that asks.
class BandWorkers {
public:
    // `threads` besides the caller's own (0: the caller draws every band).
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Calls work(band) once for every band of [0, count), on the workers and the calling
    // thread, and returns when every call has returned.
    void Run(int count, const std::function<void(int)>& work);
    int Threads() const { return static_cast<int>(threads_.size()); }

    // The threads worth having besides the caller's on this machine: the cores but one,
    // at most three (more bands than that gain little on a screen's worth of rows).
    static int Suggested();

private:
    void Serve();
    void Take();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* work_ = nullptr;
    std::atomic<int> next_{0};
    int count_ = 0;
    int busy_ = 0;
    unsigned long long round_ = 0;
    bool stopping_ = false;
};
