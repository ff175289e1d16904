#pragma once
#include <functional>
#include <utility>

#include "app/Game.h"

// How the game behaves on a phone around its screens: the screen stays awake while the
// assistant speaks or something is being revealed (a level-up, a chest, the quest reports, the
// night's curtain), a decided card gives a short buzz unless the player switched it off, and
// the first decision of a session asks the device to keep the game's storage. Told of every
// frame's end; the device's side is plugged in as functions (an empty one does nothing).
class PhoneManners : public FrameObserver {
public:
    struct Device {
        std::function<void(bool awake)> keepScreenAwake;
        std::function<void()> buzz;
        std::function<void()> askToKeepStorage;
    };
    explicit PhoneManners(Device device) : device_(std::move(device)) {}

    void FrameBegun(const Game&) override {}
    void FrameEnded(const Game& game) override;
    void Quitted(const Game&) override {}

    // Whether something that should keep the screen awake runs now.
    static bool SomethingRunsToWatch();
    // Whether the player lets a decided card buzz (the settings' switch).
    static bool BuzzWanted();

private:
    Device device_;
    bool awake_ = false;
    bool cardFlying_ = false;
    bool askedForStorage_ = false;
};
