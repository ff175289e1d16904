/*
 * Reads and checks the export in full before touching the data folder, then makes the folder,
 * locks it and swaps the run in. The exit status follows the stage: a refusal while reading gives
 * 2, a failure to make, lock or write the folder gives 1. The report comes last, built from what
 * the read and the swap hand back.
 */
#include "app/ImportSave.h"

#include <ostream>
#include <system_error>

#include "core/DataPersistenceManager.h"
#include "core/SaveTransfer.h"
#include "platform/FolderLock.h"
#include "platform/Log.h"

int RunImportSave(const std::filesystem::path& file, const std::filesystem::path& dataDir, std::ostream& out,
                  std::ostream& err) {
    ImportedSave imported;
    try {
        imported = SaveTransfer::ReadExportFile(file);
    } catch (const ImportRefused& refused) {
        err << "Nothing was imported from " << file.string() << ": " << refused.what();
        if (!refused.detail.empty()) err << " (" << refused.detail << ")";
        err << "\n";
        return 2;
    }
    // With an error code a failure is reported here instead of thrown, as this call stands outside
    // both try blocks. A folder that already exists is no error.
    std::error_code made;
    std::filesystem::create_directories(dataDir, made);
    if (made) {
        err << "The data folder " << dataDir.string() << " cannot be made: " << made.message() << "\n";
        return 1;
    }
    try {
        // A game playing on the folder would write its run over the imported one.
        FolderLock lock(dataDir / "data.game.lock");
        // Must stay in the same block as `lock`, which holds the folder until the block ends.
        const SaveTransfer::Replaced replaced = SaveTransfer::ReplaceRun(dataDir, imported, SCRAMBLE_SAVE_BY_DEFAULT);
        for (const auto& repair : imported.repairs) Log::Warning("Repaired the imported save: " + repair);
        out << "Imported the guild in " << file.string() << " (" << SaveTransfer::Describe(imported.state)
            << ", exported by Guildhall " << imported.version << ") into " << (dataDir / "data.game").string() << ".\n";
        if (!imported.repairs.empty()) {
            out << imported.repairs.size() << " of its values were out of range and were repaired, as the game repairs "
                << "a save it loads.\n";
        }
        // Either path may be unset, and then its line is left out.
        if (replaced.save) out << "The run it replaced was kept as " << replaced.save->string() << ".\n";
        if (replaced.preferences) out << "The settings it replaced were kept as " << replaced.preferences->string() << ".\n";
        out << "Start Guildhall to play the imported guild.\n";
        return 0;
    } catch (const std::exception& failure) {
        err << "Nothing was imported: " << failure.what() << "\n";
        return 1;
    }
}
