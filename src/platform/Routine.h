#pragma once
#include "platform/Coroutine.h"
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// Timed step-wise sequences written as C++20 coroutines:
//
//     Routine FadeOut() {
//         co_await Seconds(0.75f);
//         while (overlay.alpha > 0) { overlay.alpha -= Time::Delta() / 0.5f; co_await NextFrame(); }
//     }
//     Routines::Start(FadeOut());
//
// A routine does nothing until it is started. Routines::Start runs it at once up to its first
// suspension; after that the scheduler resumes it once per frame (Routines::Tick), in the
// order routines were started, whenever the thing it waits for has come.
// A frame is one Time::Advance: the frame loop advances the clock, handles input, then ticks
// the routines. A wait begun in a frame is over in a later frame at the earliest, so a tick
// without an Advance before it resumes no routine that waits for a frame or for seconds.
//
// What a routine can wait for:
// - `co_await NextFrame()`   the next frame.
// - `co_await Seconds(s)`    until s seconds of game time have passed (Time::Now); always at
//                            least until the next frame, even for s <= 0. At 1/60 s a frame,
//                            Seconds(0.75f) resumes in the 45th frame after it began.
// - `co_await While(pred)`   as long as pred() holds; tested at once, then once per frame.
// - `co_await Until(pred)`   until pred() holds; tested at once, then once per frame.
//                            A lambda written in place may capture by value only what needs
//                            no destruction; name it first otherwise (see WaitCondition).
// - `co_await OtherRoutine()` runs the other routine as a child, at once, and carries on when
//                            it has finished (in the same frame). An error escaping the child
//                            is thrown again at the co_await, as from a function call. A
//                            routine held in a variable is awaited as `co_await std::move(r)`.
//
// Stopping a routine destroys its coroutine frame, so its locals are cleaned up by their
// destructors, and a child it is awaiting is stopped with it. A routine that stops itself runs
// on to its next co_await and ends there; one stopped by its own wait condition ends when the
// condition has returned, without being resumed. A routine may keep its own handle in a local. An error (GameError or any other exception) that
// escapes a started routine is written to the log and ends only that routine.
//
// A routine's frame keeps its parameters but not the object it was called on: a member
// routine needs its object to outlive it, and a lambda that is a coroutine must outlive its
// routine too (or capture nothing and take what it needs as parameters).
class Routine;

namespace routine_detail {
struct Task;

enum class WaitKind { None, NextFrame, Seconds, While, Until };

// g++ 12 destroys a lambda made inside a co_await expression twice once the await is over (and
// when the routine is stopped during it), so whatever the lambda captured by value is released
// twice: a RoutineHandle or shared_ptr frees its routine while others still use it, a string is
// freed twice. A condition handed to While or Until as a temporary may therefore only capture
// what has nothing to release (references, pointers, numbers, tween handles); one that keeps
// anything else is named first, which that compiler handles correctly:
//     const auto cleared = [clearing] { return !clearing.IsRunning(); };
//     co_await Until(cleared);
template <class F>
concept WaitCondition = std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
                        std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;

// What the innermost running routine of a task waits for.
struct Wait {
    WaitKind kind = WaitKind::None;
    double endTime = 0.0;                              // Seconds
    const std::function<bool()>* predicate = nullptr;  // While / Until; lives in the awaiter
};
}  // namespace routine_detail

class Routine {
public:
    struct promise_type {
        routine_detail::Task* task = nullptr;           // set when started or awaited
        std::coroutine_handle<promise_type> parent;     // the routine awaiting this one
        std::exception_ptr error;

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // False for a default-made or moved-from routine (one that has been started, for example).
    bool Valid() const { return handle_ != nullptr; }

    // `co_await routine` inside another routine: run it as a child and wait for its end.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() && noexcept;

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() noexcept;

    Handle handle_;
    friend class RoutineScheduler;
};

// Holds the child while its parent waits, so destroying the parent destroys the child.
struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept;
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept { return ChildAwaiter{std::move(*this)}; }

// The awaitables. Each one may only be awaited inside a Routine.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    explicit Seconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct While {
    template <class F>
        requires routine_detail::WaitCondition<F>
    explicit While(F&& predicate) : predicate(std::forward<F>(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate(); }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

struct Until {
    template <class F>
        requires routine_detail::WaitCondition<F>
    explicit Until(F&& predicate) : predicate(std::forward<F>(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle routine) const noexcept;
    void await_resume() const noexcept {}
};

// A started routine, as seen by whoever started it. Copies refer to the same routine.
// A default-made handle refers to none: IsRunning() is false and Stop() does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // Ends the routine (and the child it awaits) now; nothing happens if it has already ended.
    void Stop();
    bool IsRunning() const;

private:
    explicit RoutineHandle(std::shared_ptr<routine_detail::Task> task) : task_(std::move(task)) {}
    std::shared_ptr<routine_detail::Task> task_;
    friend class RoutineScheduler;
};

// Runs the started routines once per frame, after input and before drawing.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();  // stops every routine still running
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first suspension and keeps it until it ends.
    // Starting an empty routine gives a handle that is not running.
    RoutineHandle Start(Routine routine);
    // Resumes, in the order they were started, every routine whose wait is over. A routine
    // started during a tick has already had its turn this frame and is next resumed on the
    // following tick.
    void Tick();
    void StopAll();
    // Routines started and not yet ended.
    std::size_t Count() const;

private:
    void Step(const std::shared_ptr<routine_detail::Task>& task);
    void Stop(routine_detail::Task& task);
    void Finish(routine_detail::Task& task);
    void Compact();
    static bool IsReady(const routine_detail::Task& task);

    std::vector<std::shared_ptr<routine_detail::Task>> tasks_;
    bool iterating_ = false;  // inside Tick or StopAll: the list may grow but not shrink
    friend class RoutineHandle;
};

// The game's one scheduler, reached statically.
class Routines {
public:
    // The scheduler in use: the one installed with Install, else a built-in one.
    static RoutineScheduler& Scheduler();
    // Makes `scheduler` the one in use (nullptr returns to the built-in one). The caller keeps
    // ownership and must install another before destroying it.
    static void Install(RoutineScheduler* scheduler);

    static RoutineHandle Start(Routine routine) { return Scheduler().Start(std::move(routine)); }
    static void Tick() { Scheduler().Tick(); }
    static void StopAll() { Scheduler().StopAll(); }
    static std::size_t Count() { return Scheduler().Count(); }
};
