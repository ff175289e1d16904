#include "core/DataPersistenceManager.h"

#include <algorithm>
#include <utility>

#include "core/SaveBatch.h"
#include "platform/GameError.h"
#include "platform/Log.h"

DataPersistenceManager::DataPersistenceManager(std::filesystem::path dataFolder, bool useEncryption)
    : useEncryption(useEncryption), dataFolder(std::move(dataFolder)) {}

DataPersistenceManager::~DataPersistenceManager() {
    if (unsavedChanges) WriteFile();
    if (dataHandler) dataHandler->WaitForWrites();
}

DataPersistenceManager& DataPersistenceManager::Current() {
    if (current == nullptr) throw GameError("The save-file manager does not exist");
    return *current;
}

void DataPersistenceManager::SetupDataPersistenceManager() {
    auto& self = Current();
    self.dataHandler = std::make_unique<FileDataHandler>(self.dataFolder, self.fileName, self.useEncryption);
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
    if (!SaveBatch::IsOpen()) {
        self.WriteFile();
        self.WaitForWrites();
    }
}

void DataPersistenceManager::ForceFindAllDataPersistenceObjects() {
    Current().dataPersistenceObjects = IDataPersistence::LiveParticipants();
}

void DataPersistenceManager::FlushNow() {
    if (current == nullptr) return;
    // Quitting and going to the background: everything is on disk before the app may go.
    if (current->unsavedChanges) current->WriteFile();
    current->WaitForWrites();
}

void DataPersistenceManager::WriteChanges() {
    if (current == nullptr) return;
    current->NoteFinishedWrites();
    if (current->unsavedChanges) current->WriteFile();
}

void DataPersistenceManager::WaitUntilWritten() {
    if (current != nullptr) current->WaitForWrites();
}

bool DataPersistenceManager::WritesInFlight() {
    return current != nullptr && current->dataHandler && current->dataHandler->WritesInFlight();
}

long long DataPersistenceManager::CommitCount() { return current == nullptr ? 0 : current->commits; }

long long DataPersistenceManager::SavesHandedOver() { return current == nullptr ? 0 : current->fileWrites; }

std::size_t DataPersistenceManager::LastSaveBytes() {
    return current != nullptr && current->dataHandler ? current->dataHandler->LastSaveBytes() : 0;
}

bool DataPersistenceManager::HasUnsavedChanges() { return current != nullptr && current->unsavedChanges; }

long long DataPersistenceManager::FileWriteCount() {
    if (current == nullptr) return 0;
    // Handed to the writer, less those that the disk refused.
    return current->fileWrites - (current->dataHandler ? current->dataHandler->FailedWriteCount() : 0);
}

void DataPersistenceManager::WriteFile() {
    if (!dataHandler) return;
    // The bytes are made here; the writer thread puts them on disk.
    if (dataHandler->SaveInBackground(gameData)) {
        unsavedChanges = false;
        ++fileWrites;
    }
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
