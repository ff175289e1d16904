/*
 * Plays the end of a run as a chain of routines and button presses. GameOverInit starts
 * StartGameOver, which fades the title in and hands over to InitCutscene; there the flags choose
 * between a rescue through SecondChance and a farewell typed word by word. The farewell moves on
 * by clicks, tracked in dialogues and dialogueIndex, until ConcludeGameOver records the
 * achievements and starts GameOverQuote for the summary, the quotation and the store. The handles
 * sequence_, typing_ and quoting_ hold these routines, so a running stage can be detected or
 * stopped.
 */
#include "day/GameOver.h"

#include <algorithm>

#include "cards/PaperDecisionManager.h"
#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "day/DayCycle.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "progression/AchievementQueries.h"
#include "progression/NewGamePlusPopup.h"
#include "records/RuleSettings.h"
#include "ui/BackKey.h"
#include "ui/BackgroundMusic.h"
#include "ui/Cutscene.h"
#include "ui/Header.h"
#include "ui/ParchmentPanel.h"
#include "ui/SettingsPopup.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "ui/Typewriter.h"

namespace {
using E = AssistantExpressionType;

const std::vector<CutsceneDialogue> ResetLines{
    {E::Sad, "Looks like things didn't work out."},
    {E::Happy, "That's alright. Let's try again and do our best!"},
};
const std::vector<CutsceneDialogue> NoChanceLines{
    {E::Sad, "Oh no, we ran out of money."},
    {E::Happy, "Well, don't worry, we can always try again!\nAnd I'll always be there to help you!"},
};
const std::vector<CutsceneDialogue> SecondChanceLines{
    {E::Sad, "Oh no, we ran out of money."},
    {E::Happy, "But don't worry, I kept an emergency fund for this situation!"},
};

std::vector<std::pair<std::string, std::string>> Quotations() {
    return {
        {"Success is not final, failure is not fatal: it is the courage to continue that counts.", "Winston Churchill"},
        {"Success consists of going from failure to failure without loss of enthusiasm.", "Winston Churchill"},
        {"I have not failed. I've just found 10,000 ways that won't work.", "Thomas Edison"},
        {"Our greatest weakness lies in giving up. The most certain way to succeed is always to try just one more time.",
         "Thomas Edison"},
        {"Our greatest glory is not in never falling, but in rising every time we fall.", "Confucius"},
        {"It does not matter how slowly you go as long as you do not stop.", "Confucius"},
        {"Failure is simply the opportunity to begin again, this time more intelligently.", "Henry Ford"},
        {"Ever tried. Ever failed. No matter. Try again. Fail again. Fail better.", "Samuel Beckett"},
        {"Anyone who has never made a mistake has never tried anything new.", "Albert Einstein"},
        {"The only real mistake is the one from which we learn nothing.", "John Powell"},
        {"I've failed over and over and over again in my life. And that is why I succeed.", "Michael Jordan"},
        {"It is impossible to live without failing at something, unless you live so cautiously that you might as "
         "well not have lived at all.",
         "J.K. Rowling"},
        {"Do not judge me by my success, judge me by how many times I fell down and got back up again.",
         "Nelson Mandela"},
        {"You may encounter many defeats, but you must not be defeated.", "Maya Angelou"},
        {"It's not whether you get knocked down, it's whether you get up.", "Vince Lombardi"},
        {"Only those who dare to fail greatly can ever achieve greatly.", "Robert F. Kennedy"},
        {"Mistakes are the portals of discovery.", "James Joyce"},
    };
}

// A count of the run, or what the game can honestly say of one it did not keep.
std::string CountText(const std::optional<int>& count) {
    return count ? std::to_string(*count) : std::string("not recorded for this run");
}

// Advances t, which the caller keeps between frames, by this frame's share of duration: with a
// duration of 0.5 and a frame of 0.1 seconds, t grows by 0.2. t itself may pass 1, which ends the
// caller's loop, while the returned value stops at exactly 1, so a fade lands on its end value. A
// zero or negative duration finishes in one step and avoids the division.
float Fade(float& t, float duration) {
    t += duration > 0.0f ? Time::Delta() / duration : 1.0f;
    return std::clamp(t, 0.0f, 1.0f);
}
} // namespace

// The reference members are bound in the order the class declares them, so root_ comes first and
// each group exists before the parts added to it.
GameOver::GameOver()
    : root_("GameOver.screen"),
      quotes(Quotations()),
      screen(*root_),
      tint(screen.Add<Image>("GameOver.tint")),
      title(screen.Add<Node>("GameOver.title")),
      titleRect(title.Add<Node>("GameOver.titleRect")),
      dialogue(screen.Add<Node>("GameOver.dialogue")),
      text(dialogue.Add<Label>("GameOver.text")),
      continueButton(AddStyledButton(dialogue, "GameOver.continueButton", "Continue", true)),
      summary(screen.Add<Node>("GameOver.summary")),
      summaryText(summary.Add<Label>("GameOver.summaryText")),
      summaryContinueButton(AddStyledButton(summary, "GameOver.summaryContinueButton", "Continue", true)),
      quote(screen.Add<Node>("GameOver.quote")),
      quoteText(quote.Add<Label>("GameOver.quoteText")) {
    screen.Stretch();
    screen.blocksInput = true;
    tint.Stretch();
    tint.coversWindow = true;
    tint.SetFill(Color{12, 8, 5, 235});
    tint.blocksInput = true;
    // The end of a run is not left with the back key.
    tint.onBack = [] {};

    title.Stretch();
    titleRect.anchorMin = {0.0f, 0.4f};
    titleRect.anchorMax = {1.0f, 0.9f};
    titleRect.offsetMin = {0.0f, 0.0f};
    titleRect.offsetMax = {0.0f, 0.0f};
    auto& titleText = titleRect.Add<Label>("GameOver.titleText", "GAME OVER");
    titleText.Stretch();
    titleText.face = FontFace::Display;
    titleText.fontSize = 150.0f;
    titleText.bold = true;
    titleText.color = Style::WaxRed;
    titleText.wrap = false;
    titleText.shadowColor = Color{0, 0, 0, 200};
    titleText.shadowOffset = {0.0f, 6.0f};

    // The assistant stands above her text box at the foot of the screen.
    dialogue.Stretch();
    // The order counts: ShowExpression uses an expression's numeric value as an index into
    // assistant, so both lists must follow the values of AssistantExpressionType.
    const char* pictures[4] = {"Talk", "Neutral", "Happy", "Sad"};
    const char* files[4] = {"talk", "neutral", "happy", "sad"};
    for (std::size_t i = 0; i < 4; ++i) {
        auto& picture = dialogue.Add<Image>(std::string("GameOver.assistant") + pictures[i]);
        picture.Place({0.5f, 1.0f}, {0.0f, -560.0f}, {760.0f, 760.0f}, {0.5f, 1.0f});
        picture.SetImage(std::string("portrait/npc/npc0_") + files[i] + ".png");
        picture.preserveAspect = true;
        assistant[i] = &picture;
    }
    auto& box = dialogue.Add<Image>("GameOver.textBox");
    box.Place({0.5f, 1.0f}, {0.0f, -60.0f}, {980.0f, 500.0f}, {0.5f, 1.0f});
    StyleParchmentPanel(box);
    // The label and the button had to be bound as references before this box existed, so they were
    // made under dialogue and move into the box now.
    text.SetParent(box);
    text.Stretch(Style::SpaceXL, Style::SpaceL, Style::SpaceXL, 170.0f);
    text.fontSize = Style::FontBody;
    text.color = Style::Ink;
    text.hAlign = HAlign::Left;
    text.vAlign = VAlign::Top;
    continueButton.SetParent(box);
    continueButton.Place({1.0f, 1.0f}, {-Style::SpaceL, -Style::SpaceL}, {360.0f, 120.0f}, {1.0f, 1.0f});
    continueButton.onClick = [this] { OnClickContinue(); };
    continueButton.confirmsWithEnter = true;

    summary.Stretch();
    auto& summaryPanel = summary.Add<Image>("GameOver.summaryPanel");
    summaryPanel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 680.0f});
    StyleParchmentPanel(summaryPanel);
    auto& summaryTitle = summaryPanel.Add<Label>("GameOver.summaryTitle", "Run summary");
    summaryTitle.Place({0.5f, 0.0f}, {0.0f, Style::SpaceXL}, {940.0f - 2.0f * Style::SpaceXL, 110.0f}, {0.5f, 0.0f});
    summaryTitle.face = FontFace::Display;
    summaryTitle.fontSize = Style::FontHeading;
    summaryTitle.bold = true;
    summaryTitle.color = Style::Ink;
    summaryTitle.wrap = false;
    summaryText.SetParent(summaryPanel);
    summaryText.Stretch(Style::SpaceXL, Style::SpaceXL + 130.0f, Style::SpaceXL, 170.0f);
    summaryText.fontSize = Style::FontBody;
    summaryText.color = Style::Ink;
    summaryText.hAlign = HAlign::Left;
    summaryText.vAlign = VAlign::Top;
    summaryContinueButton.SetParent(summaryPanel);
    summaryContinueButton.Place({1.0f, 1.0f}, {-Style::SpaceL, -Style::SpaceL}, {360.0f, 120.0f}, {1.0f, 1.0f});
    summaryContinueButton.onClick = [this] {
        // Takes one press per summary: ShowSummary clears summaryDone before the panel appears and
        // sets it again when the fade-out begins, so later presses make no sound and change
        // nothing.
        if (summaryDone || !summary.visible) return;
        SoundEffect::PlaySound("button");
        summaryDone = true;
    };
    summaryContinueButton.confirmsWithEnter = true;

    quote.Stretch();
    auto& quotePanel = quote.Add<Image>("GameOver.quotePanel");
    quotePanel.Place({0.5f, 0.5f}, {0.0f, 0.0f}, {940.0f, 720.0f});
    StyleParchmentPanel(quotePanel);
    quoteText.SetParent(quotePanel);
    quoteText.Stretch(Style::SpaceXL, Style::SpaceXL, Style::SpaceXL, Style::SpaceXL);
    quoteText.fontSize = Style::FontBody;
    quoteText.color = Style::Ink;

    // The back key does what the continue button does while the assistant speaks.
    auto& back = screen.Add<BackKey>("GameOver.back");
    back.onBack = [this] {
        if (summary.visible) {
            summaryDone = true;
            return true;
        }
        if (!dialogue.visible || Cutscene::IsActive()) return false;
        OnClickContinue();
        return true;
    };

    ToggleVisibility(false);
}

// The routines use this object's members and must end before those go. The settings hook is
// cleared too, so nothing is left pointing at this screen's start.
GameOver::~GameOver() {
    sequence_.Stop();
    typing_.Stop();
    quoting_.Stop();
    SettingsPopup::startPlayerResetGameOver = nullptr;
}

// The hook is static, so its lambda captures nothing and goes through current. The flag is set
// before the start because InitCutscene reads it to pick the reset farewell.
void GameOver::Build(Node& parent) {
    root_.AttachTo(parent);
    SettingsPopup::startPlayerResetGameOver = [] {
        ToggleResetGameTriggeredTrue();
        GameOverInit();
    };
}

// The sequence_ test covers the title and the rescue, and quoting_ covers the summary and the
// quotation. In between, while the farewell waits for clicks, neither routine runs, and the
// visible screen is what keeps a second start out.
void GameOver::GameOverInit() {
    if (current == nullptr) return;
    auto& self = *current;
    // One game over at a time: a second call while one runs (a reset asked for during the
    // evening's game over) changes nothing.
    if (self.sequence_.IsRunning() || self.quoting_.IsRunning() || IsShown()) return;
    self.sequence_ = Routines::Start(self.StartGameOver());
}

void GameOver::ToggleResetGameTriggeredTrue() {
    if (current != nullptr) current->resetGameTriggered = true;
}

bool GameOver::IsShown() { return current != nullptr && current->screen.visible; }

// Integer division makes the fund grow in steps and not day by day. With a step of 5, a rise of
// 750 and a base of 250, day 4 gives 0 x 750 + 250 = 250 and day 12 gives 2 x 750 + 250 = 1750.
int GameOver::EmergencyFund(int day) {
    const RuleSettings& rules = Rules();
    return (day / rules.EMERGENCY_FUND_DAYS_TO_INCREASE) * rules.EMERGENCY_FUND_INCREASE + rules.EMERGENCY_FUND_BASE;
}

std::vector<std::string> GameOver::SummaryLines(int day, const std::optional<GuildData>& guild,
                                                const RecordList<UnitData>& roster) {
    std::vector<std::string> lines;
    lines.push_back("Days lasted: " + std::to_string(day));
    lines.push_back("Gold earned: " + CountText(guild ? guild->GoldEarned : std::nullopt));
    lines.push_back("Quests won: " + CountText(guild ? guild->QuestsWon : std::nullopt));
    const UnitData* best = nullptr;
    for (const auto& unit : roster) {
        // Strict comparisons keep the earlier unit on a full tie. For level 3 with 90 experience,
        // level 4 with 10, level 4 with 25 and again level 4 with 25, best moves to the second,
        // then to the third, and stays there.
        if (best == nullptr || unit.Level > best->Level || (unit.Level == best->Level && unit.Experience > best->Experience)) {
            best = &unit;
        }
    }
    lines.push_back(best == nullptr ? std::string("Best adventurer: none left on the roster")
                                    : "Best adventurer: " + best->Name + ", level " + std::to_string(best->Level) + " " +
                                          GetUnitClassName(best->Class));
    return lines;
}

void GameOver::ToggleVisibility(bool shown) {
    screen.visible = shown;
    tint.visible = shown;
    title.visible = shown;
    dialogue.visible = shown;
    summary.visible = shown;
    quote.visible = shown;
}

std::pair<std::string, std::string> GameOver::GetRandomQuote() const {
    // The list's size is passed as the upper bound, so Range has to leave that bound out for the
    // index to stay inside the list.
    return quotes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(quotes.size())))];
}

Routine GameOver::StartGameOver() {
    ToggleVisibility(false);
    screen.visible = true;
    tint.visible = true;
    BackgroundMusic::Stop();
    SoundEffect::PlaySoundOnChannel("gameover", 4);
    title.visible = true;
    // The fade takes 40 percent of the sound's length, so a clip of 5 seconds gives a fade of 2.
    // The sound is started on channel 4 first, because the length is asked of that channel.
    const float duration = 0.4f * SoundEffect::GetAudioClipLength(4);
    title.alpha = 0.0f;
    // The band's place is computed from k afresh each frame and not added up, so a later game over
    // starts from the low position again. At k = 0.5 the band spans 0.325 to 0.825.
    for (float t = 0.0f; t < 1.0f;) {
        const float k = Fade(t, duration);
        title.alpha = k;
        // In screen terms the band's top edge rises from 0.4 to 0.25 and its foot from 0.9 to 0.75.
        titleRect.anchorMin.y = 0.4f - 0.15f * k;
        titleRect.anchorMax.y = 0.9f - 0.15f * k;
        co_await NextFrame();
    }
    co_await Seconds(1.0f);
    co_await While([] { return SoundEffect::IsSoundPlaying(4); });
    co_await InitCutscene();
}

// Picks one of three endings. A reset is tested first and so ends the run even if the emergency
// fund is unused; otherwise the saved chance flag decides. The two farewells leave this routine
// once their first line is started and go on by clicks, while the rescue stays in it until the
// cutscene closes.
Routine GameOver::InitCutscene() {
    tint.visible = false;
    // The assistant stands where the title is: the title makes way for her.
    title.visible = false;
    text.SetText("");
    for (auto* picture : assistant) picture->visible = false;
    dialogue.visible = true;
    if (resetGameTriggered) {
        PlayDialogue(ResetLines);
    } else if (LoadUtility::GetGameOverChanceUsed()) {
        PlayDialogue(NoChanceLines);
    } else {
        Cutscene::ShowCutscene(SecondChanceLines);
        co_await While([] { return Cutscene::IsActive(); });
        SecondChance();
    }
}

void GameOver::SecondChance() {
    // All in one frame: the save file holds the grant whole, or no grant at all.
    SaveUtility::SetGameOverChanceUsed(true);
    // Gold is set to zero first, so a debt is not taken off the fund: the guild goes on with the
    // fund alone, whatever it had before.
    SaveUtility::SetGold(0);
    Header::AddToGold(EmergencyFund(LoadUtility::GetDay()), false, "");
    SaveUtility::AddMotivationToAllUnit(Rules().SECOND_CHANCE_MOTIVATION, false);
    ToggleVisibility(false);
    SaveUtility::SavePaperDecisions(std::nullopt);
    SaveUtility::ResetDayEndData();
    DayCycle::TransitionToNextDay();
}

// Takes its own copy, since NextDialogue empties dialogues at the end and the line lists above
// must stay whole for a later game over.
void GameOver::PlayDialogue(std::vector<CutsceneDialogue> lines) {
    dialogues = std::move(lines);
    dialogueIndex = 0;
    NextDialogue();
}

// The pictures are all hidden first, so at most one shows. A value beyond the array leaves none
// visible.
void GameOver::ShowExpression(AssistantExpressionType expression) {
    for (auto* picture : assistant) picture->visible = false;
    const auto index = static_cast<std::size_t>(expression);
    if (index < assistant.size()) assistant[index]->visible = true;
}

// A press during typing completes the line, and the next press moves on. Two lines thus take up to
// four presses: finish, next, finish, conclude. With dialogues empty no farewell is open, so a
// late press does nothing.
void GameOver::OnClickContinue() {
    if (dialogues.empty()) return;
    SoundEffect::PlaySound("button");
    if (isTextPlaying) {
        SkipTextAnimation();
    } else {
        NextDialogue();
    }
}

void GameOver::NextDialogue() {
    // dialogueIndex already points past the line just finished, because SkipTextAnimation advances
    // it. The list is emptied before the run is concluded, so another press cannot count the game
    // over twice.
    if (dialogueIndex >= dialogues.size()) {
        dialogues.clear();
        dialogueIndex = 0;
        ConcludeGameOver();
        return;
    }
    const CutsceneDialogue& line = dialogues[dialogueIndex];
    ShowExpression(line.Expression);
    typing_.Stop();
    isTextPlaying = true;
    // The text is passed by value because the routine outlives this call and must not depend on
    // the reference into dialogues.
    typing_ = Routines::Start(TextAnimation(line.Text));
}

// Shows the line growing by one word and a space at a time; the closing call then swaps in the
// stored text with its own spacing and line breaks.
Routine GameOver::TextAnimation(std::string line) {
    text.SetText("");
    std::string shown;
    for (const auto& word : Typewriter::SplitWords(line)) {
        shown += word + " ";
        text.SetText(shown);
        SoundEffect::PlaySoundOnChannel("word", 2);
        co_await Seconds(Typewriter::WordDelay(word));
    }
    SkipTextAnimation();
}

void GameOver::SkipTextAnimation() {
    // Also called by the typing itself at its end: a routine that stops itself ends at its
    // next suspension, so this is safe from inside it.
    isTextPlaying = false;
    if (dialogueIndex < dialogues.size()) text.SetText(dialogues[dialogueIndex].Text);
    // A finished line moves the index exactly once, whether typed out or skipped: a skip stops the
    // typing, so the routine does not reach its own closing call.
    ++dialogueIndex;
    typing_.Stop();
}

// The count of game overs goes up by one, while the three records change only when this run beats
// them: with a stored best of day 20, a run that ends on day 12 leaves it alone. An empty roster
// leaves top at 0.
void GameOver::ConcludeGameOver() {
    const int day = LoadUtility::GetDay();
    const LoadUtility::UnitsView rosterView = LoadUtility::GetUnitsView();
    const auto& roster = *rosterView;
    int top = 0;
    for (const auto& unit : roster) top = std::max(top, unit.Level);
    SaveUtility::AddValueToAchievementData(Achievement::GameOversCount, 1);
    if (AchievementQueries::GetAchievementProgress(Achievement::DayHighest) < day) {
        SaveUtility::SetValueToAchievementData(Achievement::DayHighest, day);
    }
    if (AchievementQueries::GetAchievementProgress(Achievement::UnitsHiredHighest) < static_cast<int>(roster.size())) {
        SaveUtility::SetValueToAchievementData(Achievement::UnitsHiredHighest, static_cast<int>(roster.size()));
    }
    if (AchievementQueries::GetAchievementProgress(Achievement::HighestLevelUnit) < top) {
        SaveUtility::SetValueToAchievementData(Achievement::HighestLevelUnit, top);
    }
    // The summary is of the run as it ended, read before anything of it changes.
    std::string lines;
    for (const auto& line : SummaryLines(day, LoadUtility::GetGuildData(), roster)) lines += (lines.empty() ? "" : "\n") + line;
    // Started at once, so the achievements and the store's flag reach the save file together:
    // a game killed in between can never count this game over twice.
    quoting_ = Routines::Start(GameOverQuote(std::move(lines)));
}

Routine GameOver::GameOverQuote(std::string summaryLines) {
    title.visible = false;
    dialogue.visible = false;
    tint.visible = true;
    // These saves must stay above the first co_await, so that they happen in the same step as the
    // achievements written by ConcludeGameOver.
    SaveUtility::SavePaperDecisions(std::nullopt);
    SaveUtility::SaveNewGamePlusStore(true);

    co_await ShowSummary(std::move(summaryLines));

    const auto [quotation, author] = GetRandomQuote();
    quoteText.SetText(quotation + "\n\n<b>- " + author + "</b>");
    quote.alpha = 0.0f;
    quote.visible = true;
    for (float t = 0.0f; t < 1.0f;) {
        quote.alpha = Fade(t, 1.0f);
        co_await NextFrame();
    }
    tint.visible = false;
    quote.alpha = 1.0f;
    PaperDecisionManager::ClearPaperDecisiions();
    co_await Seconds(4.0f);
    for (float t = 0.0f; t < 1.0f;) {
        quote.alpha = 1.0f - Fade(t, 1.0f);
        co_await NextFrame();
    }
    quote.alpha = 0.0f;
    ToggleVisibility(false);
    NewGamePlusPopup::OpenNewGamePlusStore();
}

Routine GameOver::ShowSummary(std::string lines) {
    summaryText.SetText(lines);
    // Cleared before the panel becomes visible, so a press from an earlier summary does not count,
    // while one made during the fade-in is kept and cuts the wait short.
    summaryDone = false;
    summary.alpha = 0.0f;
    summary.visible = true;
    for (float t = 0.0f; t < 1.0f;) {
        summary.alpha = Fade(t, 0.5f);
        co_await NextFrame();
    }
    summary.alpha = 1.0f;
    // The hold counts from the end of the fade-in. Left alone, the summary takes 0.5 + 6 + 0.5 = 7
    // seconds.
    const double shownAt = Time::Now();
    const auto goOn = [this, shownAt] { return summaryDone || Time::Now() - shownAt >= SUMMARY_HOLD; };
    co_await Until(goOn);
    // Also set when the time ran out, so the button ignores presses during the fade-out.
    summaryDone = true;
    for (float t = 0.0f; t < 1.0f;) {
        summary.alpha = 1.0f - Fade(t, 0.5f);
        co_await NextFrame();
    }
    summary.alpha = 0.0f;
    summary.visible = false;
}
