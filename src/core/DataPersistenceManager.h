#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FileDataHandler.h"
#include "core/GameData.h"
#include "core/IDataPersistence.h"
#include "platform/Manager.h"

// Whether the save file is scrambled unless a caller says otherwise: a build setting.
#ifdef GUILDHALL_SCRAMBLE_SAVE
inline constexpr bool SCRAMBLE_SAVE_BY_DEFAULT = true;
#else
inline constexpr bool SCRAMBLE_SAVE_BY_DEFAULT = false;
#endif

// Owns the one game state and its save file. The state in memory is the reference copy:
// every save makes the participants' changes the state, hands it back to them, and writes
// the file: at once outside a frame, or when the frame's SaveBatch closes. A frame never waits
// for the disk: it hands a copy of the state of its one save to a writer thread, which makes
// the bytes and writes them (see FileWriter); quitting and going to the background wait for
// the last write.
class DataPersistenceManager : public PersistentManager<DataPersistenceManager> {
public:
    explicit DataPersistenceManager(std::filesystem::path dataFolder, bool useEncryption = SCRAMBLE_SAVE_BY_DEFAULT);
    // Writes a state that still has unwritten changes, so nothing is lost at teardown.
    ~DataPersistenceManager();

    // Creates the file handler, collects the participants and loads the state.
    static void SetupDataPersistenceManager();
    // Reads the save file into memory (a new game when there is none) and hands the state
    // to every participant.
    static void LoadGame();
    // Replaces the state in memory by a brand-new game.
    static void NewGame();
    // Lets every participant change the state, hands the result back to them and writes it:
    // at once outside a SaveBatch, when the outermost SaveBatch closes inside one.
    static void SaveGame();
    // Raises the GameError that SaveGame would raise when there is no set-up manager.
    static void CheckSetUp();
    static void ForceFindAllDataPersistenceObjects();
    // Writes unwritten changes now, even inside a SaveBatch: the quit save, and the save when
    // the window loses focus or the app goes to the background. While a SaveTogether is open
    // it writes the state as it was when that opened. Waits until every write handed over is
    // on disk (or has failed).
    static void FlushNow();
    // The frame's end: notes the writes finished meanwhile, and hands the state's bytes to the
    // writer thread when it has unwritten changes; never waits for the disk. While the file
    // cannot be written, a new try waits SAVE_RETRY_INTERVAL of game time after the last one,
    // so that a full disk is not hammered (and the log not flooded) every frame.
    static void WriteChanges();
    // Returns once every write handed over is finished (a failed one marks the changes again).
    static void WaitUntilWritten();
    // A write handed to the writer thread is not finished yet.
    static bool WritesInFlight();
    // How many commits (SaveGame calls) there have been: a decision makes several, written
    // together at the end of its frame.
    static long long CommitCount();
    // How many states have been handed to the writer (a failed write counts too).
    static long long SavesHandedOver();
    // Called right after each state is handed to the writer, with how many this process has
    // handed over so far (the first is 1); empty: nobody. The kill tests end the process there
    // (see KillAtSave).
    static void WatchHandOvers(std::function<void(long long)> watcher);
    // The bytes of the last state handed to the writer (empty: none), once the writer thread
    // has made them (this waits for that, not for the disk).
    static std::string LastSaveText();
    // What tells the size of the last state's bytes once the writer thread has made them,
    // without waiting unless told to (see FileDataHandler::LastSaveSize).
    static FileDataHandler::SizeTeller LastSaveSize();

    // The last write of the save file failed and none has succeeded since: the player's
    // progress is not being kept. Cleared by the first write that succeeds.
    static bool SaveFailing();
    // Where the unreadable saves met since start-up were kept aside, oldest first.
    static std::vector<std::filesystem::path> UnreadableSavesKeptAs();
    // An unreadable save could not be kept aside: it is left in place and never written over.
    static bool UnreadableSaveLeftInPlace();
    // The save file's name, "data.game".
    static std::string SaveFileName();
    // The data folder the save lives in. Raises a GameError when there is no manager.
    static const std::filesystem::path& DataFolder();
    // The state as a whole step leaves it: while a SaveTogether is open, the state from before
    // it (what the file gets), otherwise the state in memory. Raises a GameError when there is
    // no manager.
    static const GameData& WholeState();

    // Seconds of game time between two tries of a save that cannot be written.
    static constexpr double SAVE_RETRY_INTERVAL = 5.0;

    // Whether the state in memory has changes that are not yet in the file.
    static bool HasUnsavedChanges();
    // How many states have been handed to the writer since this manager was created, less
    // the writes that failed (known once finished).
    static long long FileWriteCount();

    std::string fileName = "data.game";
    bool useEncryption;
    GameData gameData;
    std::vector<IDataPersistence*> dataPersistenceObjects;
    std::unique_ptr<FileDataHandler> dataHandler;

private:
    static DataPersistenceManager& Current();
    // One try at writing `state`: its bytes handed to the writer thread and, with `wait`,
    // waited for on disk. `now`: even when a failing save is not yet due again.
    bool Write(const GameData& state, bool now, bool wait);
    // Notes the writes finished: a failed newest one marks its changes as unwritten again.
    void NoteFinishedWrites();
    void WaitForWrites();
    void Forget(IDataPersistence* participant);
    // SaveTogether's side: keep the state as it is, then drop it (the changes stand) or put
    // it back (the changes are undone).
    static void HoldState();
    static void ReleaseHeldState(bool keepChanges);

    friend class IDataPersistence;
    friend class SaveTogether;

    std::filesystem::path dataFolder;
    bool unsavedChanges = false;
    long long fileWrites = 0;
    long long commits = 0;
    double lastWriteTry = 0.0;

    // The state when the open SaveTogether began, and whether it was unwritten then.
    struct Held {
        GameData state;
        bool unsaved = false;
    };
    std::optional<Held> held;
    int holdDepth = 0;
};
