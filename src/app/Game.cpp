#include "app/Game.h"

#include <string>

#include "app/GameStartManager.h"
#include "app/GameWiring.h"
#include "cards/PaperDecisionManager.h"
#include "core/DataPersistenceManager.h"
#include "core/LoadUtility.h"
#include "core/SaveBatch.h"
#include "core/SaveTransfer.h"
#include "core/SaveUtility.h"
#include "day/DayEndPopup.h"
#include "day/GameOver.h"
#include "day/GuildStatusBand.h"
#include "platform/GameError.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PackageFiles.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "progression/AchievementNotification.h"
#include "progression/AchievementPopup.h"
#include "progression/NewGamePlusPopup.h"
#include "progression/Objective.h"
#include "progression/ObjectiveCutscene.h"
#include "progression/ObjectiveHintText.h"
#include "progression/TreasureChest.h"
#include "quests/QuestCompleteChecker.h"
#include "quests/QuestDataManager.h"
#include "quests/QuestListPopup.h"
#include "quests/QuestSwipeManager.h"
#include "quests/QuestUnitList.h"
#include "requests/RequestDataManager.h"
#include "requests/RequestSwipeManager.h"
#include "tutorial/Tutorial.h"
#include "ui/BackgroundMusic.h"
#include "ui/Confetti.h"
#include "ui/Cutscene.h"
#include "ui/DamagedSavePopup.h"
#include "ui/FadeTransition.h"
#include "ui/Header.h"
#include "ui/HelpPopup.h"
#include "ui/MainScreen.h"
#include "ui/QuitConfirmation.h"
#include "ui/NoInteraction.h"
#include "ui/RequestReplyToast.h"
#include "ui/SaveFailureBanner.h"
#include "ui/SaveTransferPopup.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "ui/ToastMessage.h"
#include "units/MaxSlotPopup.h"
#include "units/ResumeDataManager.h"
#include "units/ResumeSwipeManager.h"
#include "units/TraitInfoSystem.h"
#include "units/UnitDetailsSingle.h"
#include "units/UnitsListPopup.h"

#ifndef GUILDHALL_VERSION
#define GUILDHALL_VERSION "unknown"
#endif

namespace {
bool gameAlive = false;

// The lock file lies beside the save, in a folder made for it if need be.
std::filesystem::path LockFileIn(const std::filesystem::path& dataDir) {
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    return dataDir / "data.game.lock";
}

// Runs one step of the frame; a game error abandons that step only.
template <class Step>
void Guarded(const char* what, Step&& step) {
    try {
        step();
    } catch (const GameError& error) {
        Log::Error(std::string(what) + ": " + error.what());
    }
}
} // namespace

Game::EngineSession::EngineSession(const GameOptions& options, RoutineScheduler& scheduler) {
    if (gameAlive) throw GameError("A second game was refused: one is still running");
    gameAlive = true;
    Time::Reset();
    Random::Seed(options.seed);
    // The content folder is set before anything reads a packed file.
    PackageFiles::SetRoot(options.contentDir);
    Routines::Install(&scheduler);
}

Game::EngineSession::~EngineSession() {
    Routines::StopAll();
    Tween::CancelAll();
    Routines::Install(nullptr);
    Time::Reset();
    gameAlive = false;
}

Game::Game(GameOptions options)
    : dataDir_(options.dataDir), session_(options, scheduler_), lock_(LockFileIn(dataDir_)),
      backend_(std::move(options.backend)), skipTutorial_(options.skipTutorial) {
    if (!backend_) throw BackendUnavailable("The game was given nowhere to run");
    try {
        OpenGuild();
    } catch (...) {
        // The managers go with the members; what runs on them must end first.
        backend_->onFocusLost = nullptr;
        backend_->onWillEnterBackground = nullptr;
        SaveTransferPopup::replaceRun = nullptr;
        StopEverything();
        lock_.GiveUp();
        throw;
    }
}

void Game::OpenGuild() {
    GameWiring::Connect();
    MakeManagers();
    BuildScreens();
    ConnectManagers();
    // Start-up writes its changes together, as a frame does.
    SaveBatch startUp;
    Guarded("Start-up", [] { GameStartManager::Start(); });
}

void Game::ConnectManagers() {
    GameStartManager::current->newGuildSkipsTutorial = skipTutorial_;
    // Losing the window's focus, or being sent to the background on a phone, may be the
    // last moment the app gets: what the player did is written at once.
    backend_->onFocusLost = [] { DataPersistenceManager::FlushNow(); };
    backend_->onWillEnterBackground = [] { DataPersistenceManager::FlushNow(); };
    // Where the game may end itself, the player's Yes to "Quit the game?" ends it as closing
    // the window does: the loop sees the request and quits, saving.
    QuitConfirmation::quitGame = nullptr;
    if (backend_->CanQuit()) {
        Backend* backend = backend_.get();
        QuitConfirmation::quitGame = [backend] { backend->RequestQuit(); };
    }
    SaveTransferPopup::gameVersion = GUILDHALL_VERSION;
    // A confirmed import is opened once the frame that confirmed it has ended.
    SaveTransferPopup::replaceRun = [this](ImportedSave imported) {
        confirmedImport_ = std::make_unique<ImportedSave>(std::move(imported));
    };
}

void Game::OpenImportedRun() {
    const std::unique_ptr<ImportedSave> imported = std::move(confirmedImport_);
    // The run as the player leaves it is whole on disk before it is kept aside.
    DataPersistenceManager::FlushNow();
    if (Preferences::current != nullptr) Preferences::current->Save();
    const bool scramble = DataPersistenceManager::current->useEncryption;
    backend_->onFocusLost = nullptr;
    backend_->onWillEnterBackground = nullptr;
    QuitConfirmation::quitGame = nullptr;
    SaveTransferPopup::replaceRun = nullptr;
    StopEverything();
    managers_.Clear();
    StopEverything();

    // No manager holds the files now: nothing writes over them behind the import.
    std::optional<SaveTransfer::Replaced> replaced;
    std::string failure;
    try {
        replaced = SaveTransfer::ReplaceRun(dataDir_, *imported, scramble);
    } catch (const std::exception& error) {
        failure = error.what();
        Log::Error("The import could not be carried out: " + failure);
    }

    OpenGuild();
    if (replaced) {
        SaveTransferPopup::current->ShowImported(SaveTransfer::Describe(imported->state), *replaced);
    } else {
        SaveTransferPopup::current->ShowImportFailed(failure);
    }
}

void Game::MakeManagers() {
    // The engine's own objects first: everything below relies on them.
    input_ = &managers_.Make<Input>();
    scene_ = &managers_.Make<Scene>(backend_->ScreenWidth(), backend_->ScreenHeight());
    // The game holds the folder's lock by now: a temporary file of the settings is no other
    // game's write in the making.
    managers_.Make<Preferences>(dataDir_).RemoveStaleTemporaryFiles();

    // The state: the save-file manager, then its two participants in the order they take
    // part in every load and save.
    managers_.Make<DataPersistenceManager>(dataDir_);
    managers_.Make<LoadUtility>();
    managers_.Make<SaveUtility>();

    // Rules and generators.
    managers_.Make<TraitInfoSystem>();
    managers_.Make<ResumeDataManager>();
    managers_.Make<RequestDataManager>();
    managers_.Make<QuestDataManager>();
    managers_.Make<Objective>();

    // The handlers of the three kinds of card.
    managers_.Make<ResumeSwipeManager>();
    managers_.Make<RequestSwipeManager>();
    managers_.Make<QuestSwipeManager>();

    // Sound.
    Audio& audio = backend_->GetAudio();
    managers_.Make<BackgroundMusic>(audio);
    managers_.Make<SoundEffect>(audio);

    // Screens, in the order they are drawn.
    managers_.Make<MainScreen>();
    managers_.Make<Header>();
    managers_.Make<GuildStatusBand>();
    managers_.Make<PaperDecisionManager>();
    managers_.Make<Tutorial>();
    managers_.Make<SettingsPopup>();
    managers_.Make<HelpPopup>();
    managers_.Make<MaxSlotPopup>();
    managers_.Make<QuestUnitList>();
    managers_.Make<DayEndPopup>();
    managers_.Make<GameOver>();
    managers_.Make<UnitsListPopup>();
    managers_.Make<UnitDetailsSingle>();
    managers_.Make<UnitImageZoom>();
    managers_.Make<AchievementPopup>();
    managers_.Make<NewGamePlusPopup>();
    managers_.Make<ObjectiveHintText>();
    managers_.Make<TreasureChest>();
    managers_.Make<QuestListPopup>();
    managers_.Make<QuestCompleteChecker>();
    managers_.Make<Cutscene>();
    managers_.Make<ObjectiveCutscene>();
    managers_.Make<DamagedSavePopup>();
    managers_.Make<SaveTransferPopup>();
    managers_.Make<QuitConfirmation>();
    managers_.Make<RequestReplyToast>();
    managers_.Make<NoInteraction>();
    managers_.Make<ToastMessage>();
    managers_.Make<Confetti>();
    managers_.Make<AchievementNotification>();
    managers_.Make<SaveFailureBanner>();
    managers_.Make<FadeTransition>();

    // Last, as it starts everything above.
    managers_.Make<GameStartManager>();
}

void Game::BuildScreens() {
    MainScreen& main = *MainScreen::current;
    main.Build(*scene_);
    Header::current->Build(main.HeaderArea());
    GuildStatusBand::current->Build(main.HeaderArea());
    Objective::current->Build(main.HeaderArea());
    PaperDecisionManager::current->Build(*main.deck, *main.remainingText);
    // The practice pieces lie over the deck and under every popup and the dialogue.
    Tutorial::current->Build(main.Popups());
    SettingsPopup::current->Build(main.Popups());
    HelpPopup::current->Build(main.Popups());
    MaxSlotPopup::current->Build(main.Popups());
    QuestUnitList::current->Build(main.Popups());
    DayEndPopup::current->Build(main.Popups());
    GameOver::current->Build(main.Popups());
    UnitsListPopup::current->Build(main.Popups());
    UnitDetailsSingle::current->Build(main.Popups());
    UnitImageZoom::current->Build(main.Popups());
    AchievementPopup::current->Build(main.Popups());
    NewGamePlusPopup::current->Build(main.Popups());
    ObjectiveHintText::current->Build(main.Popups(), Objective::current->panel);
    TreasureChest::current->Build(main.Popups());
    QuestListPopup::current->Build(main.Popups(), *main.questsButton);
    QuestCompleteChecker::current->Build(main.Popups());
    DamagedSavePopup::current->Build(main.Popups());
    QuitConfirmation::current->Build(main.Popups(), *main.screen, main.Popups());
    RequestReplyToast::current->Build(main.Overlays());
    ObjectiveCutscene::current->Build(main.Overlays());
    NoInteraction::current->Build(main.Overlays());
    // Above the layer that blocks the game: a day end that waits for the assistant to finish
    // blocks every touch but hers.
    Cutscene::current->Build(main.Overlays());
    // A file dropped while the assistant speaks is asked about over her.
    SaveTransferPopup::current->Build(main.Overlays());
    ToastMessage::current->Build(main.Overlays());
    Confetti::current->Build(main.Overlays());
    AchievementNotification::current->Build(main.Overlays());
    SaveFailureBanner::current->Build(main.Overlays());
    FadeTransition::current->Build(main.Top());
}

Game::~Game() {
    QuitConfirmation::quitGame = nullptr;
    SaveTransferPopup::replaceRun = nullptr;
    backend_->onFocusLost = nullptr;
    backend_->onWillEnterBackground = nullptr;
    // Routines and tweens refer to the managers: they end before the managers go.
    StopEverything();
    managers_.Clear();
    StopEverything();
    input_ = nullptr;
    scene_ = nullptr;
    // The back end (and its audio) goes next; the engine session last.
    backend_.reset();
}

void Game::StopEverything() {
    Routines::StopAll();
    Tween::CancelAll();
}

void Game::Frame() {
    const long long savesBefore = DataPersistenceManager::SavesHandedOver();
    RunFrame();
    if (frameTimer_) {
        const bool saved = DataPersistenceManager::SavesHandedOver() != savesBefore;
        FileDataHandler::SizeTeller size;
        if (saved) size = DataPersistenceManager::LastSaveSize();
        // The writer thread makes the save's bytes: their size is told once they are made.
        frameTimer_->FrameEnds([size = std::move(size)](bool wait) -> std::optional<std::string> {
            if (!size) return "-";
            const auto bytes = size(wait);
            if (!bytes) return std::nullopt;
            return "data.game:" + std::to_string(*bytes);
        });
        if (!firstShown_ && backend_->LastFrameShown()) {
            firstShown_ = true;
            frameTimer_->FirstFrameShown();
        }
    }
    // The frame's save is handed to the writer by now.
    if (observer_ != nullptr) observer_->FrameEnded(*this);
    if (confirmedImport_) OpenImportedRun();
}

void Game::RunFrame() {
    SaveBatch frame;
    Guarded("Events", [&] { backend_->PollEvents(*scene_); });
    Time::Advance(backend_->NextFrameDelta());
    if (frameTimer_) frameTimer_->FrameStarts();
    const float dt = Time::Delta();
    if (observer_ != nullptr) observer_->FrameBegun(*this);
    Guarded("Input", [&] { input_->Dispatch(*scene_); });
    Guarded("Routines", [] { Routines::Tick(); });
    Guarded("Tweens", [dt] { Tween::Update(dt); });
    Guarded("Scene", [&] { scene_->Update(dt); });
    if (frameTimer_) frameTimer_->DrawingStarts();
    Guarded("Drawing", [&] { backend_->RenderFrame(*scene_); });
    if (frameTimer_) frameTimer_->DrawingEnds();
}

void Game::Quit() {
    Guarded("Quit", [] { DataPersistenceManager::SaveGame(); });
    DataPersistenceManager::FlushNow();
    if (Preferences::current != nullptr) Preferences::current->Save();
    if (observer_ != nullptr) observer_->Quitted(*this);
}

bool Game::QuitRequested() const { return backend_->QuitRequested(); }
