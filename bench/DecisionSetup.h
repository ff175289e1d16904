#pragma once
// A running game on the mid-game state (MidGameState.h) with a chosen card at the front of the
// day's deck, dragged past the threshold and about to be let go: the set-up shared by the
// decision benchmark and its profiling driver.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "MidGameState.h"
#include "app/Game.h"
#include "app/HeadlessDriver.h"
#include "cards/FrontPaper.h"
#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/AtomicFile.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/FadeTransition.h"
#include "ui/NoInteraction.h"

namespace decision {

namespace fs = std::filesystem;

inline fs::path BenchFolder() {
    static const fs::path folder = fs::current_path() / ("decision-bench-data-" + std::to_string(::getpid()));
    return folder;
}

inline std::unique_ptr<Game> StartGame(const fs::path& data) {
    return std::make_unique<Game>(GameOptions{data, GUILDHALL_CONTENT_DIR, 7, CreateHeadlessBackend({})});
}

// A request of an adventurer at home: 50 gold for 2 motivation.
inline RequestData GoldRequest() {
    RequestData request;
    request.UnitDataId = midgame::Adventurer(2).Id;
    request.Text = "Guild master,\nmay I have a little gold for new boots?";
    request.RequirementType = RequestRequirementType::Gold;
    request.RequirementAmount = 50;
    request.AcceptResultType = RequestRewardType::MotivationUp;
    request.AcceptResultAmount = 2;
    request.AcceptMessage = "Thank you!";
    request.RejectResultType = RequestRewardType::MotivationDown;
    request.RejectResultAmount = 1;
    request.RejectMessage = "Oh well.";
    return request;
}

// The save file bytes of the mid-game state with `front` at the front of the day's deck,
// made once through the state layer of a running game.
inline std::string MidGameSave(const PaperDecision& front) {
    const fs::path folder = BenchFolder() / "build";
    fs::remove_all(folder);
    {
        auto game = StartGame(folder);
        midgame::Build();
        std::vector<PaperDecision> deck = midgame::Deck();
        deck.front() = front;
        // Quests in a deck are as generated: no party yet, so no chance worked out.
        for (auto& card : deck) {
            if (auto* quest = std::get_if<QuestData>(&card)) quest->SuccessChance = 0;
        }
        SaveUtility::SavePaperDecisions(deck);
        game->Quit();
    }
    std::string bytes = ReadWholeFile(folder / "data.game");
    fs::remove_all(folder);
    return bytes;
}

inline const std::string& SaveWithRequestFront() {
    static const std::string bytes = MidGameSave(GoldRequest());
    return bytes;
}
inline const std::string& SaveWithApplicantFront() {
    static const std::string bytes = MidGameSave(midgame::Deck().front());
    return bytes;
}

inline bool FrontCardReady() {
    const PaperDecisionManager* deck = PaperDecisionManager::current;
    return deck != nullptr && deck->frontPaper != nullptr && !PaperDecisionManager::IsSwipeEndAnimationInProgress() &&
           !deck->frontPaper->IsShaking() && !FadeTransition::IsFadeInProgress() && !NoInteraction::IsShown();
}

// A game on `save` whose finger has dragged the front card half a screen to the right and is
// about to let go.
struct ReadyToRelease {
    explicit ReadyToRelease(const std::string& save) {
        const fs::path data = BenchFolder() / "play";
        fs::remove_all(data);
        WriteFileAtomically(data / "data.game", save);
        game = StartGame(data);
        driver = std::make_unique<HeadlessDriver>(*game);
        for (int frame = 0; frame < 1200 && !FrontCardReady(); ++frame) game->Frame();
        if (!FrontCardReady()) throw std::runtime_error("the deck never came up");
        const Vec2 start = driver->FrontCardCentre();
        end = start + Vec2{0.5f * static_cast<float>(game->GetScene().ScreenWidth()), 0.0f};
        Input::PointerDown(start.x, start.y);
        game->Frame();
        for (int step = 1; step <= HeadlessDriver::DRAG_FRAMES; ++step) {
            const Vec2 at = start + (end - start) * (static_cast<float>(step) / HeadlessDriver::DRAG_FRAMES);
            Input::PointerMove(at.x, at.y);
            game->Frame();
        }
        savedBefore = LoadUtility::GetPaperDecisionsData()->size();
    }
    // The release and its frame: the decision is applied and written when the frame ends.
    void Release() const {
        Input::PointerUp(end.x, end.y);
        game->Frame();
    }
    bool Decided() const { return LoadUtility::GetPaperDecisionsData()->size() + 1 == savedBefore; }

    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessDriver> driver;
    Vec2 end;
    std::size_t savedBefore = 0;
};

} // namespace decision
