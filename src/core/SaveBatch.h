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

// Makes the changes of a step of play that runs over many frames (the evening: the fee, the
// cleared day, the night) one change of the save file: written together once Commit has been
// called and the scope closes, or not at all.
//
// Meanwhile a flush (the quit save, losing focus, going to the background) writes the state
// as it was when the scope opened; and a scope that closes without Commit (its routine
// stopped at quit, or ended by an error) puts that state back. The file therefore never holds
// half of the step, and a game that is left in the middle of it plays the step again, whole,
// at the next launch. A scope opened inside another joins it: the outer one decides.
//
//   SaveTogether evening;
//   Header::AddToGold(-fee, true, "");   // held
//   co_await Seconds(countDown);         // a quit here leaves the file as before the fee
//   SaveUtility::SavePaperDecisions(std::nullopt);
//   evening.Commit();                    // both reach the file when `evening` closes
class SaveTogether {
public:
    SaveTogether();
    ~SaveTogether();

    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;

    // The step is whole: its changes stand.
    void Commit() noexcept { committed_ = true; }

private:
    SaveBatch batch_;
    bool committed_ = false;
};
