#include "core/DataPersistenceManager.h"

#include <algorithm>
#include <utility>

#include "core/SaveBatch.h"
#include "platform/GameError.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
std::function<void(long long)>& HandOverWatcher() {
    static std::function<void(long long)> watcher;
    return watcher;
}
long long handOversInProcess = 0;
} // namespace

void DataPersistenceManager::WatchHandOvers(std::function<void(long long)> watcher) {
    HandOverWatcher() = std::move(watcher);
}

DataPersistenceManager::DataPersistenceManager(std::filesystem::path dataFolder, bool useEncryption)
    : useEncryption(useEncryption), dataFolder(std::move(dataFolder)) {}

DataPersistenceManager::~DataPersistenceManager() {
    if (held) {
        if (held->unsaved) Write(held->state, true, true);
    } else if (unsavedChanges) {
        Write(gameData, true, true);
    }
    if (dataHandler) dataHandler->WaitForWrites();
}

DataPersistenceManager& DataPersistenceManager::Current() {
    if (current == nullptr) throw GameError("The save-file manager does not exist");
    return *current;
}

void DataPersistenceManager::SetupDataPersistenceManager() {
    auto& self = Current();
    self.dataHandler = std::make_unique<FileDataHandler>(self.dataFolder, self.fileName, self.useEncryption);
    // The game holds the folder's lock by now, so what a temporary file holds is no other
    // game's save in the making.
    self.dataHandler->RemoveStaleTemporaryFiles();
    self.dataPersistenceObjects = IDataPersistence::LiveParticipants();
    LoadGame();
}

void DataPersistenceManager::LoadGame() {
    auto& self = Current();
    if (!self.dataHandler) throw GameError("The save-file manager was not set up");
    // Changes waiting for the end of the frame are newer than the file: reading the file now
    // would throw them away, so the state in memory is handed out again instead.
    if (!self.unsavedChanges) {
        if (auto loaded = self.dataHandler->Load()) {
            self.gameData = std::move(*loaded);
        } else {
            Log::Info("No data was found. Init data to defaults.");
            NewGame();
        }
    }
    for (auto* participant : self.dataPersistenceObjects) participant->LoadData(self.gameData);
}

void DataPersistenceManager::NewGame() { Current().gameData = GameData(); }

void DataPersistenceManager::CheckSetUp() {
    if (!Current().dataHandler) throw GameError("The save-file manager was not set up");
}

void DataPersistenceManager::SaveGame() {
    CheckSetUp();
    auto& self = Current();
    ++self.commits;
    for (auto* participant : self.dataPersistenceObjects) participant->SaveData(self.gameData);
    // The state just made is now the reference copy; the readers get it as they would from a
    // fresh read of the file.
    for (auto* participant : self.dataPersistenceObjects) participant->LoadData(self.gameData);
    self.unsavedChanges = true;
    // Outside every frame a change is on disk when the operation returns, as its caller
    // expects.
    if (!SaveBatch::IsOpen() && self.Write(self.gameData, true, true)) self.unsavedChanges = false;
}

void DataPersistenceManager::ForceFindAllDataPersistenceObjects() {
    Current().dataPersistenceObjects = IDataPersistence::LiveParticipants();
}

void DataPersistenceManager::FlushNow() {
    if (current == nullptr) return;
    DataPersistenceManager& self = *current;
    // Quitting and going to the background: everything is on disk before the app may go.
    if (self.held) {
        // Half of a step that belongs together is never written: the file keeps (or gets)
        // the state from before the step.
        if (self.held->unsaved && self.Write(self.held->state, true, true)) self.held->unsaved = false;
        if (self.dataHandler && self.dataHandler->WaitForWrites()) self.held->unsaved = true;
        return;
    }
    if (self.unsavedChanges && self.Write(self.gameData, true, true)) self.unsavedChanges = false;
    self.WaitForWrites();
}

void DataPersistenceManager::WriteChanges() {
    if (current == nullptr) return;
    current->NoteFinishedWrites();
    if (!current->unsavedChanges || current->held) return;
    if (current->Write(current->gameData, false, false)) current->unsavedChanges = false;
}

void DataPersistenceManager::WaitUntilWritten() {
    if (current != nullptr) current->WaitForWrites();
}

bool DataPersistenceManager::WritesInFlight() {
    return current != nullptr && current->dataHandler && current->dataHandler->WritesInFlight();
}

long long DataPersistenceManager::CommitCount() { return current == nullptr ? 0 : current->commits; }

long long DataPersistenceManager::SavesHandedOver() { return current == nullptr ? 0 : current->fileWrites; }

std::string DataPersistenceManager::LastSaveText() {
    return current != nullptr && current->dataHandler ? current->dataHandler->LastSaveText() : std::string();
}

FileDataHandler::SizeTeller DataPersistenceManager::LastSaveSize() {
    if (current == nullptr || !current->dataHandler) return [](bool) { return std::optional<std::size_t>(0); };
    return current->dataHandler->LastSaveSize();
}

bool DataPersistenceManager::HasUnsavedChanges() { return current != nullptr && current->unsavedChanges; }

long long DataPersistenceManager::FileWriteCount() {
    if (current == nullptr) return 0;
    // Handed to the writer, less those that the disk refused.
    return current->fileWrites - (current->dataHandler ? current->dataHandler->FailedWriteCount() : 0);
}

bool DataPersistenceManager::SaveFailing() {
    return current != nullptr && current->dataHandler && current->dataHandler->SaveFailing();
}

std::vector<std::filesystem::path> DataPersistenceManager::UnreadableSavesKeptAs() {
    if (current == nullptr || !current->dataHandler) return {};
    return current->dataHandler->UnreadableKeptAs();
}

bool DataPersistenceManager::UnreadableSaveLeftInPlace() {
    return current != nullptr && current->dataHandler && current->dataHandler->UnreadableLeftInPlace();
}

std::string DataPersistenceManager::SaveFileName() { return current != nullptr ? current->fileName : "data.game"; }

const std::filesystem::path& DataPersistenceManager::DataFolder() { return Current().dataFolder; }

const GameData& DataPersistenceManager::WholeState() {
    const auto& self = Current();
    return self.held ? self.held->state : self.gameData;
}

bool DataPersistenceManager::Write(const GameData& state, bool now, bool wait) {
    if (!dataHandler) return false;
    // Every failure in handling the file is here, in one place: the handler logs the first
    // failure of an episode, and this paces the tries.
    if (!now && dataHandler->SaveFailing() && Time::Now() < lastWriteTry + SAVE_RETRY_INTERVAL) return false;
    lastWriteTry = Time::Now();
    // A copy of the state goes to the writer thread, which makes the bytes and puts them on
    // disk.
    if (!dataHandler->SaveInBackground(state)) return false;
    ++fileWrites;
    ++handOversInProcess;
    if (const auto& watcher = HandOverWatcher()) watcher(handOversInProcess);
    return !wait || !dataHandler->WaitForWrites();
}

void DataPersistenceManager::HoldState() {
    if (current == nullptr) return;
    DataPersistenceManager& self = *current;
    // Inside an open hold a new one joins it: the outermost decides.
    if (self.holdDepth++ > 0) return;
    self.held = Held{self.gameData, self.unsavedChanges};
}

void DataPersistenceManager::ReleaseHeldState(bool keepChanges) {
    if (current == nullptr) return;
    DataPersistenceManager& self = *current;
    if (self.holdDepth == 0 || --self.holdDepth > 0) return;
    if (!keepChanges && self.held) {
        self.gameData = std::move(self.held->state);
        self.unsavedChanges = self.held->unsaved;
        for (auto* participant : self.dataPersistenceObjects) participant->LoadData(self.gameData);
    }
    self.held.reset();
}

void DataPersistenceManager::NoteFinishedWrites() {
    if (!dataHandler) return;
    // A failed write marks the changes again, so the next save or flush tries again. A
    // failure of a state that a newer one replaces needs nothing: the newer holds it all.
    if (dataHandler->CollectWrites()) unsavedChanges = true;
}

void DataPersistenceManager::WaitForWrites() {
    if (!dataHandler) return;
    if (dataHandler->WaitForWrites()) unsavedChanges = true;
}

void DataPersistenceManager::Forget(IDataPersistence* participant) {
    std::erase(dataPersistenceObjects, participant);
}
