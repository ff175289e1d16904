#include "core/SaveBatch.h"

#include "core/DataPersistenceManager.h"

SaveBatch::~SaveBatch() {
    // The save-file handler logs a failed write and never throws, so closing is always safe.
    if (--depth == 0) DataPersistenceManager::WriteChanges();
}

SaveTogether::SaveTogether() { DataPersistenceManager::HoldState(); }

// The batch closes after this body: what stands (or what was put back) is then written.
SaveTogether::~SaveTogether() { DataPersistenceManager::ReleaseHeldState(committed_); }
