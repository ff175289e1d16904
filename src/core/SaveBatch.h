#pragma once

// Groups the saves of one frame into a single write of the save file. The frame loop opens
// one for every frame; while any is open a change only marks the state as changed, and when
// the outermost one closes a changed state is written once, atomically. Everything that one
// touch, one button or one routine step does within a frame therefore reaches the disk
// together or not at all. Scopes nest; outside every scope each change is written at once.
class SaveBatch {
public:
    SaveBatch() noexcept { ++depth; }
    ~SaveBatch();

    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    static bool IsOpen() noexcept { return depth > 0; }

private:
    static inline int depth = 0;
};
