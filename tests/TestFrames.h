#pragma once
#include <cmath>

#include "platform/Input.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"

// Frames on the simulated clock, in the order the game's frame loop runs them: the clock
// advances, input is delivered, routines and tweens run, the scene tidies up.
namespace TestFrames {

inline constexpr float Step = 1.0f / 60.0f;

inline void RunFrame(Scene* scene = nullptr, float dt = Step) {
    Time::Advance(dt);
    if (scene != nullptr && Input::current != nullptr) Input::current->Dispatch(*scene);
    Routines::Tick();
    Tween::Update(dt);
    if (scene != nullptr) scene->Update(dt);
}

inline void RunFrames(int count, Scene* scene = nullptr) {
    for (int i = 0; i < count; ++i) RunFrame(scene);
}

// Whole frames covering `seconds` of game time (rounded to the nearest frame).
inline void RunSeconds(double seconds, Scene* scene = nullptr) {
    RunFrames(static_cast<int>(std::lround(seconds / Step)), scene);
}

// A press and release at the centre of a screen part, delivered in one frame.
inline void Tap(Scene& scene, const Node& node) {
    const Vec2 centre = node.WorldRect().Centre();
    Input::PointerDown(centre.x, centre.y);
    Input::PointerUp(centre.x, centre.y);
    RunFrame(&scene);
}

// Back to time 0 with no routine or tween left from an earlier test.
inline void ResetClock() {
    Routines::StopAll();
    Tween::CancelAll();
    Time::Reset();
}

} // namespace TestFrames
