#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "platform/Routine.h"
#include "core/RecordList.h"
#include "records/GuildData.h"
#include "records/UnitData.h"
#include "ui/Cutscene.h"
#include "ui/ScreenPart.h"

// The end of a run: the guild could not pay its fee, or the player asked for a reset in the
// settings. The title rises while it fades in; then either the assistant's emergency fund
// rescues the guild once per run and the next day begins, or she says goodbye, the run is
// counted into the achievements, its summary shows (days lasted, gold earned, quests won, the
// best adventurer) until the player goes on or a while has passed, a quotation fades in and
// out and the New Game Plus store opens.
//
// Screen parts:
//   GameOver.screen           the whole screen; takes every touch while it shows
//   GameOver.tint             the dark layer
//   GameOver.title            the title group (fades in), GameOver.titleRect the band that
//                             rises, GameOver.titleText "GAME OVER"
//   GameOver.dialogue         the assistant's own panel: GameOver.assistantTalk, .assistantNeutral,
//                             .assistantHappy, .assistantSad (one shows), GameOver.text the line
//                             being typed, GameOver.continueButton (finishes the line, then goes on)
//   GameOver.summary          the run's summary panel (fades): GameOver.summaryTitle "Run summary",
//                             GameOver.summaryText its lines, GameOver.summaryContinueButton
//                             (goes on to the quotation)
//   GameOver.quote            the quotation panel (fades), GameOver.quoteText
class GameOver : public Manager<GameOver> {
    ScreenPart<Node> root_;

public:
    GameOver();
    ~GameOver();
    void Build(Node& parent);

    static void GameOverInit();
    static void ToggleResetGameTriggeredTrue();
    // Whether the game-over screen shows.
    static bool IsShown();
    // The emergency fund of a first money game over: (day / 5) x 750 + 250.
    static int EmergencyFund(int day);
    // The summary of a run that ends on `day` with this guild record and roster, one line
    // each: the days lasted, the gold earned and the quests won (each said to be unknown when
    // the guild record does not know it) and the best adventurer on the roster (the highest
    // level, then the most experience, then the first hired).
    static std::vector<std::string> SummaryLines(int day, const std::optional<GuildData>& guild,
                                                 const RecordList<UnitData>& roster);
    // How long the summary waits for the player before going on by itself, seconds.
    static constexpr float SUMMARY_HOLD = 6.0f;

    void OnClickContinue();
    std::pair<std::string, std::string> GetRandomQuote() const;
    void ToggleVisibility(bool shown);

    // The 17 quotations (quotation, author).
    const std::vector<std::pair<std::string, std::string>> quotes;
    std::vector<CutsceneDialogue> dialogues;
    std::size_t dialogueIndex = 0;
    bool isTextPlaying = false;
    bool resetGameTriggered = false;
    // The player asked to go on from the summary.
    bool summaryDone = false;

    Node& screen;
    Image& tint;
    Node& title;
    Node& titleRect;
    Node& dialogue;
    std::array<Image*, 4> assistant{};
    Label& text;
    Button& continueButton;
    Node& summary;
    Label& summaryText;
    Button& summaryContinueButton;
    Node& quote;
    Label& quoteText;

private:
    Routine StartGameOver();
    Routine InitCutscene();
    Routine TextAnimation(std::string line);
    Routine GameOverQuote(std::string summaryText);
    Routine ShowSummary(std::string summaryText);
    void PlayDialogue(std::vector<CutsceneDialogue> lines);
    void NextDialogue();
    void SkipTextAnimation();
    void ShowExpression(AssistantExpressionType expression);
    void SecondChance();
    void ConcludeGameOver();

    RoutineHandle sequence_;
    RoutineHandle typing_;
    RoutineHandle quoting_;
};
