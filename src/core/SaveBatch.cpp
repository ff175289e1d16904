#include "core/SaveBatch.h"

#include "core/DataPersistenceManager.h"

SaveBatch::~SaveBatch() {
    // The save-file handler logs a failed write and never throws, so closing is always safe.
    if (--depth == 0) DataPersistenceManager::WriteChanges();
}
