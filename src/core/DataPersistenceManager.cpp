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
    for (auto* participant : self.dataPersistenceObjects) participant->SaveData(self.gameData);
    // The state just made is now the reference copy; the readers get it as they would from a
    // fresh read of the file.
    for (auto* participant : self.dataPersistenceObjects) participant->LoadData(self.gameData);
    self.unsavedChanges = true;
    if (!SaveBatch::IsOpen()) self.WriteFile();
}

void DataPersistenceManager::ForceFindAllDataPersistenceObjects() {
    Current().dataPersistenceObjects = IDataPersistence::LiveParticipants();
}

void DataPersistenceManager::FlushNow() {
    if (current != nullptr && current->unsavedChanges) current->WriteFile();
}

bool DataPersistenceManager::HasUnsavedChanges() { return current != nullptr && current->unsavedChanges; }

long long DataPersistenceManager::FileWriteCount() { return current == nullptr ? 0 : current->fileWrites; }

void DataPersistenceManager::WriteFile() {
    if (!dataHandler) return;
    // A failed write keeps the changes marked, so the next save or flush tries again.
    if (dataHandler->Save(gameData)) {
        unsavedChanges = false;
        ++fileWrites;
    }
}

void DataPersistenceManager::Forget(IDataPersistence* participant) {
    std::erase(dataPersistenceObjects, participant);
}
