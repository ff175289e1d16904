#include "platform/Routine.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Time.h"

namespace routine_detail {
// One started routine: the outermost coroutine, the innermost one now running (a child being
// awaited, or the outermost itself) and what that innermost one waits for.
struct Task : std::enable_shared_from_this<Task> {
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;
    Wait wait;
    long long waitFrame = 0;      // the frame in which the wait began
    bool finished = false;
    bool running = false;         // being resumed, or its wait condition tested, right now
    bool stopRequested = false;   // stopped while running: ends once control is back here
};
}  // namespace routine_detail

using routine_detail::Task;
using routine_detail::WaitKind;

namespace {
// Sums of float frame steps fall a hair short of the decimal they stand for (45 steps of
// 1/60 s against 0.75 s); a wait counts as over when it is within this of its end.
constexpr double kWaitTolerance = 1e-5;

void BeginWait(Routine::Handle routine, routine_detail::Wait wait) {
    Task* task = routine.promise().task;
    task->wait = wait;
    task->waitFrame = Time::FrameCount();
}

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an error that is not a std::exception";
    }
}
}  // namespace

// --- Routine ---------------------------------------------------------------------------------

Routine Routine::promise_type::get_return_object() { return Routine(Handle::from_promise(*this)); }

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    if (promise.parent) {
        // Hand the task back to the routine that awaited this one; it carries on at once.
        promise.task->leaf = promise.parent;
        return promise.parent;
    }
    return std::noop_coroutine();
}

Routine::Routine(Routine&& other) noexcept : handle_(other.Release()) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.Release();
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::Release() noexcept {
    Handle handle = handle_;
    handle_ = nullptr;
    return handle;
}

bool Routine::ChildAwaiter::await_ready() const noexcept { return !child.Valid(); }

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& promise = child.handle_.promise();
    promise.task = parent.promise().task;
    promise.parent = parent;
    promise.task->leaf = child.handle_;
    promise.task->wait = {};
    return child.handle_;
}

void Routine::ChildAwaiter::await_resume() {
    if (child.Valid() && child.handle_.promise().error) {
        std::rethrow_exception(child.handle_.promise().error);
    }
}

// --- Awaitables ------------------------------------------------------------------------------

void NextFrame::await_suspend(Routine::Handle routine) const noexcept {
    BeginWait(routine, {WaitKind::NextFrame, 0.0, nullptr});
}

void Seconds::await_suspend(Routine::Handle routine) const noexcept {
    BeginWait(routine, {WaitKind::Seconds, Time::Now() + static_cast<double>(seconds), nullptr});
}

void While::await_suspend(Routine::Handle routine) const noexcept {
    BeginWait(routine, {WaitKind::While, 0.0, &predicate});
}

void Until::await_suspend(Routine::Handle routine) const noexcept {
    BeginWait(routine, {WaitKind::Until, 0.0, &predicate});
}

// --- RoutineHandle ---------------------------------------------------------------------------

void RoutineHandle::Stop() {
    // This handle may live in the frame the stop destroys; the task outlives the call.
    const std::shared_ptr<Task> task = task_;
    if (task && !task->finished) task->scheduler->Stop(*task);
}

bool RoutineHandle::IsRunning() const { return task_ && !task_->finished; }

// --- RoutineScheduler ------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine) {
    if (!routine.Valid()) return {};
    auto task = std::make_shared<Task>();
    task->scheduler = this;
    task->root = routine.Release();
    task->leaf = task->root;
    task->root.promise().task = task.get();
    if (!iterating_) Compact();
    tasks_.push_back(task);
    Step(task);
    return RoutineHandle(task);
}

bool RoutineScheduler::IsReady(const Task& task) {
    const routine_detail::Wait& wait = task.wait;
    switch (wait.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return Time::FrameCount() != task.waitFrame;
        case WaitKind::Seconds:
            return Time::FrameCount() != task.waitFrame && Time::Now() + kWaitTolerance >= wait.endTime;
        case WaitKind::While:
            return !(*wait.predicate)();
        case WaitKind::Until:
            return (*wait.predicate)();
    }
    return true;
}

void RoutineScheduler::Tick() {
    if (iterating_) {
        Log::Error("Routines ticked from inside a routine; the inner tick was skipped");
        return;
    }
    iterating_ = true;
    // Routines started during this tick have had their turn at Start.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Task> task = tasks_[i];  // a copy: Start may grow the list meanwhile
        if (task->finished) continue;
        bool ready = false;
        // The wait condition lives in the routine's frame: a stop it makes is kept until it returns.
        task->running = true;
        try {
            ready = IsReady(*task);
        } catch (...) {
            task->running = false;
            Log::Error("A routine ended with an error in its wait condition: " + Describe(std::current_exception()));
            Finish(*task);
            continue;
        }
        task->running = false;
        if (task->stopRequested) {
            Finish(*task);
        } else if (ready) {
            Step(task);
        }
    }
    iterating_ = false;
    Compact();
}

void RoutineScheduler::Step(const std::shared_ptr<Task>& task) {
    if (task->finished) return;
    task->running = true;
    task->wait = {};
    task->leaf.resume();
    task->running = false;
    if (task->root.done()) {
        if (task->root.promise().error) {
            Log::Error("A routine ended with an error: " + Describe(task->root.promise().error));
        }
        Finish(*task);
    } else if (task->stopRequested) {
        Finish(*task);
    }
}

void RoutineScheduler::Stop(Task& task) {
    if (task.finished) return;
    if (task.running) {
        // Its frame is on the call stack; it ends when it next suspends.
        task.stopRequested = true;
        return;
    }
    Finish(task);
}

void RoutineScheduler::Finish(Task& task) {
    if (task.finished) return;
    // The frame may hold the last handle of its own task.
    const std::shared_ptr<Task> keep = task.shared_from_this();
    task.finished = true;
    Routine::Handle root = task.root;
    task.root = nullptr;
    task.leaf = nullptr;
    task.wait = {};
    // Destroying the outermost frame destroys the child it awaits too, and every local.
    // Their destructors may start or stop other routines; the task is already marked done.
    root.destroy();
}

void RoutineScheduler::StopAll() {
    const bool wasIterating = iterating_;
    iterating_ = true;
    // Destructors run by a stop may start new routines; those are stopped too.
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        std::shared_ptr<Task> task = tasks_[i];
        Stop(*task);
    }
    iterating_ = wasIterating;
    if (!iterating_) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(tasks_, [](const std::shared_ptr<Task>& task) { return task->finished; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const std::shared_ptr<Task>& task) { return !task->finished; }));
}

// --- Routines --------------------------------------------------------------------------------

namespace {
RoutineScheduler* installedScheduler = nullptr;
}

RoutineScheduler& Routines::Scheduler() {
    if (installedScheduler) return *installedScheduler;
    static RoutineScheduler builtIn;
    return builtIn;
}

void Routines::Install(RoutineScheduler* scheduler) { installedScheduler = scheduler; }
