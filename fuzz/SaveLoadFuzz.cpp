// Feeds arbitrary bytes to the save loader, as a plain and as a scrambled "data.game".
// Whatever the bytes, loading must end in a state or in a refusal, never in a crash or a hang;
// a state that loads must survive a save and reload unchanged; and the game's own operations
// on it must leave a state that loads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "core/DataPersistenceManager.h"
#include "core/FileDataHandler.h"
#include "core/GameDataValidation.h"
#include "core/LoadUtility.h"
#include "core/SaveBatch.h"
#include "core/SaveUtility.h"
#include "day/UtilGeneral.h"
#include "platform/GameError.h"
#include "platform/Log.h"

namespace {
// Read as the game loads a save (values out of range repaired, so a repaired state must load
// again unchanged), or strictly.
std::optional<GameData> TryRead(std::string_view text, bool scrambled, bool repair = true) {
    try {
        std::vector<std::string> repairs;
        return FileDataHandler::ReadSaveText(text, scrambled, repair ? &repairs : nullptr);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void Require(bool condition) {
    if (!condition) std::abort();
}

// The state layer, built once. A SaveBatch stays open for the whole run, so the operations
// below change the state in memory and never write the file.
struct StateLayer {
    StateLayer()
        : folder(std::filesystem::temp_directory_path() / ("guildhall-fuzz-" + std::to_string(::getpid()))) {
        Log::SetSink([](LogLevel, const std::string&) {});
        std::filesystem::remove_all(folder);
        persistence = std::make_unique<DataPersistenceManager>(folder, false);
        load = std::make_unique<LoadUtility>();
        save = std::make_unique<SaveUtility>();
        DataPersistenceManager::SetupDataPersistenceManager();
        batch = std::make_unique<SaveBatch>();
    }
    std::filesystem::path folder;
    std::unique_ptr<DataPersistenceManager> persistence;
    std::unique_ptr<LoadUtility> load;
    std::unique_ptr<SaveUtility> save;
    std::unique_ptr<SaveBatch> batch;
};

template <class Operation>
void Attempt(Operation&& operation) {
    try {
        operation();
    } catch (const GameError&) {
        // A refused operation ("Gold less than 0", a capacity error) is a valid answer.
    }
}

void PlayWith(const GameData& data) {
    static StateLayer layer;
    DataPersistenceManager::current->gameData = data;
    LoadUtility::current->LoadData(DataPersistenceManager::current->gameData);

    Attempt([] { UtilGeneral::IsAtMaxUnitCapacity(); });
    Attempt([] { UtilGeneral::GetAvailableUnits(); });
    Attempt([] { UtilGeneral::GetFatiguedUnits(true); });
    Attempt([] { UtilGeneral::GetMaleCount(); });
    Attempt([] { UtilGeneral::IsNearUnitCapacity(); });
    Attempt([] { LoadUtility::GetPaperDecisionsData(); });
    Attempt([] { LoadUtility::GetQuestCompleteTracker(); });
    Attempt([] { SaveUtility::AddMotivationToAllUnit(2, true); });
    Attempt([] { SaveUtility::AddMotivationToAllUnit(-3, false); });
    Attempt([] { SaveUtility::AddGoldToSave(-250); });
    Attempt([] { SaveUtility::AddGoldToSave(2000000000); });
    Attempt([] { SaveUtility::IncrementQuestInProgressDay(); });
    Attempt([] { SaveUtility::UpdateFrontRequestDataWithInvestigatePurchased(); });
    Attempt([] { SaveUtility::DecrementTreasureChestCooldown(); });
    Attempt([] { SaveUtility::AddValueToAchievementData(Achievement::GoldEarnedTotal, 2147483647); });
    Attempt([] {
        for (const auto& unit : LoadUtility::GetUnitsData()) SaveUtility::LeveUnitFromSave(unit, 2147483647);
    });
    Attempt([] { SaveUtility::IncrementDayAndSave(); });

    // What the game made of a loadable state must load again.
    const GameData after = LoadUtility::GetGameData();
    ValidateGameData(after);
    Require(TryRead(GameDataToJson(after), false, false) == after);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);

    const auto plain = TryRead(text, false);
    // Unscrambling arbitrary bytes must refuse cleanly as well.
    (void)TryRead(text, true);

    // The same text scrambled reads exactly like the plain one.
    std::optional<std::string> scrambled;
    try {
        scrambled = FileDataHandler::EncryptDecrypt(text);
    } catch (const std::exception&) {
    }
    if (scrambled) {
        Require(scrambled->size() == text.size());
        Require(FileDataHandler::EncryptDecrypt(*scrambled) == text);
        Require(TryRead(*scrambled, true) == plain);
    }

    if (plain) {
        // A loaded state survives the round trip through its own file text.
        Require(TryRead(GameDataToJson(*plain), false) == plain);
        PlayWith(*plain);
    }
    return 0;
}
