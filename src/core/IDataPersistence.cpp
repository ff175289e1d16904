#include "core/IDataPersistence.h"

#include <algorithm>

#include "core/DataPersistenceManager.h"

namespace {
std::vector<IDataPersistence*>& Live() {
    static std::vector<IDataPersistence*> live;
    return live;
}
} // namespace

IDataPersistence::IDataPersistence() { Live().push_back(this); }

IDataPersistence::~IDataPersistence() {
    std::erase(Live(), this);
    // A participant that goes away must not be called by a later save.
    if (DataPersistenceManager::current != nullptr) DataPersistenceManager::current->Forget(this);
}

std::vector<IDataPersistence*> IDataPersistence::LiveParticipants() { return Live(); }
