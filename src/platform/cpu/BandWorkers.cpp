#include "platform/cpu/BandWorkers.h"

#include <SDL.h>

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#endif

BandWorkers::BandWorkers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Serve(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

int BandWorkers::Suggested() {
    int cores = SDL_GetCPUCount();
#ifdef __linux__
    // The cores this process may run on, which a container or `taskset` can make fewer.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = std::min(cores, CPU_COUNT(&allowed));
#endif
    return std::clamp(cores - 1, 0, 3);
}

void BandWorkers::Take() {
    for (int band = next_.fetch_add(1); band < count_; band = next_.fetch_add(1)) (*work_)(band);
}

void BandWorkers::Run(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    if (threads_.empty()) {
        for (int band = 0; band < count; ++band) work(band);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_ = &work;
        count_ = count;
        next_.store(0);
        ++round_;
    }
    wake_.notify_all();
    Take();
    // Every band is taken; wait for those still being drawn.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    work_ = nullptr;
    count_ = 0;
}

void BandWorkers::Serve() {
    // Whatever SDL keeps for this thread goes with it.
    struct ThreadEnd {
        ~ThreadEnd() { SDL_TLSCleanup(); }
    } end;
    unsigned long long seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) return;
        seen = round_;
        // A worker woken late, after the caller has seen every band done, finds none left.
        if (work_ == nullptr || next_.load() >= count_) continue;
        ++busy_;
        lock.unlock();
        Take();
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}
