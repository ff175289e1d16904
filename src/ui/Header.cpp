/*
 * Builds the day and gold strip and carries a change of gold from the check through the save to
 * the counting label. AddToGold checks the stored gold, tells the listeners, stores the result and
 * starts GoldChangeAnimation, which counts from what the label shows to what the save holds and
 * sets GoldSourceFade going beside it. The gold label's text is itself state: the next count reads
 * its start from it, so ShownGold must be able to parse whatever is written there. A new count
 * stops the old one, but source fades may overlap.
 */
#include "ui/Header.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "records/Achievement.h"
#include "ui/GameLook.h"
#include "ui/Pace.h"
#include "ui/ReadableInk.h"
#include "ui/Style.h"
#include "ui/ToastMessage.h"

namespace {

// The gold's change is counted in red or green on the beam, light enough for its lightest planks.
constexpr Color BeamWood{120, 82, 50, 255};
Color ChangeInk(int amount) {
    return ReadableLightInk(amount < 0 ? Color{255, 0, 0, 255} : Color{0, 255, 0, 255}, BeamWood);
}

// The whole part of a number, towards zero, as the label shows it.
std::string WholePart(float value) { return std::to_string(static_cast<long long>(std::trunc(value))); }

// Returns the target itself once it is within reach, which lets GoldChangeAnimation end on an
// exact comparison: a step of 3 from 148 towards 150 gives 150, not 151.
float MoveTowards(float value, float target, float maxStep) {
    if (std::fabs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The number the gold label shows: the part before a change figure, if one follows it.
float ShownGold(const std::string& labelText) {
    std::string_view part = labelText;
    // A count stopped midway leaves its change figure in the label. Cutting at the first space
    // keeps 120 from a text that shows 120 followed by -170.
    if (const auto space = part.find(' '); space != std::string_view::npos) part = part.substr(0, space);
    part = Trim(part);
    float value = 0.0f;
    const char* end = part.data() + part.size();
    const auto [stop, error] = std::from_chars(part.data(), end, value);
    // from_chars stops at the first character it cannot use and accepts "inf" and "nan", so a full
    // match and a finite value are checked separately.
    if (part.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        throw GameError("Invalid input: " + std::string(part) + " for " + labelText);
    }
    return value;
}

} // namespace

Header::Header()
    : root_("Header.panel"),
      panel(*root_),
      dayText(panel.Add<Label>("Header.dayText", "Day\n1")),
      goldIcon(panel.Add<Image>("Header.goldIcon")),
      goldText(panel.Add<Label>("Header.goldText", "0")),
      goldSourceText(panel.Add<Label>("Header.goldSourceText")) {
    // Both vertical anchors lie on the parent's top edge, so the strip keeps its height whatever
    // the parent's, while the horizontal ones stretch it across the full width.
    panel.pivot = {0.5f, 0.0f};
    panel.anchorMin = {0.0f, 0.0f};
    panel.anchorMax = {1.0f, 0.0f};
    panel.offsetMin = {0.0f, 0.0f};
    panel.offsetMax = {0.0f, Style::HeaderHeight};
    // The beam itself is the main screen's, drawn window-wide behind this strip.
    panel.SetFill(Colors::Clear);

    // The day on the left: the word over the number.
    dayText.Place({0.0f, 0.0f}, {Style::ScreenMargin, 12.0f}, {280.0f, 162.0f}, {0.0f, 0.0f});
    dayText.hAlign = HAlign::Left;
    dayText.fontSize = Style::FontBody + 8.0f;
    dayText.lineSpacing = 0.9f;
    dayText.face = FontFace::Display;
    dayText.bold = true;
    dayText.color = Style::TextOnWood;
    dayText.shadowColor = Style::Shadow;
    dayText.wrap = false;

    // The gold on the right, the coin at the edge and the number counting beside it; the
    // number keeps clear of the status band in the middle (it ends at x 720), shrinking while a
    // long figure and its change count.
    constexpr float coinSize = 92.0f;
    constexpr float bandRight = 720.0f;
    constexpr float goldWidth =
        Scene::ReferenceWidth - Style::ScreenMargin - coinSize - Style::SpaceS - bandRight - Style::SpaceXS;
    goldIcon.Place({1.0f, 0.0f}, {-Style::ScreenMargin, 32.0f}, {coinSize, coinSize}, {1.0f, 0.0f});
    goldIcon.SetImage(GameLook::GetGoldCurrencySprite());
    goldIcon.preserveAspect = true;

    goldText.Place({1.0f, 0.0f}, {-Style::ScreenMargin - coinSize - Style::SpaceS, 30.0f}, {goldWidth, 96.0f},
                   {1.0f, 0.0f});
    goldText.hAlign = HAlign::Right;
    goldText.fontSize = Style::FontLarge + 8.0f;
    goldText.face = FontFace::Display;
    goldText.bold = true;
    goldText.color = Style::TextOnWood;
    goldText.shadowColor = Style::Shadow;
    goldText.wrap = false;
    goldText.minFontSize = Style::FontSmall;

    goldSourceText.Place({1.0f, 0.0f}, {-Style::ScreenMargin - coinSize - Style::SpaceS, 126.0f}, {goldWidth, 48.0f},
                         {1.0f, 0.0f});
    goldSourceText.hAlign = HAlign::Right;
    goldSourceText.fontSize = Style::FontCaption + 4.0f;
    goldSourceText.bold = true;
    goldSourceText.shadowColor = Style::Shadow;
    goldSourceText.shadowOffset = {0.0f, 2.0f};
    goldSourceText.wrap = false;
    goldSourceText.visible = false;
}

Header::~Header() {
    // The routines work on this header's labels: none may outlive it.
    goldChangeAnimation.Stop();
    for (auto& fade : sourceFades_) fade.Stop();
}

void Header::Build(Node& parent) { root_.AttachTo(parent); }

// Turns a missing header into a GameError. AddToGold calls this first, so without a header nothing
// is stored and no listener is told.
Header& Header::Current() {
    if (current == nullptr) throw GameError("The header is not set up");
    return *current;
}

void Header::SetupHeader() { Current().LoadText(); }

void Header::LoadText() {
    dayText.SetText("Day\n" + std::to_string(LoadUtility::GetDay()));
    goldText.SetText(std::to_string(LoadUtility::GetGold()));
}

bool Header::AddToGold(int amount, bool allowNegative, const std::string& goldSource) {
    Header& header = Current();
    // Hidden until GoldSourceFade shows it again, so a refused payment never displays its source.
    header.goldSourceText.visible = false;
    header.goldSourceText.SetText(goldSource);

    const int gold = LoadUtility::GetGold();
    // Widened so that a large gain cannot overflow int in the check. With 150 gold, -200 gives -50
    // and is not covered, while -150 gives 0 and passes.
    if (static_cast<long long>(amount) + gold < 0) {
        if (!allowNegative) {
            ToastMessage::ShowToast("Not enough gold", ToastMessageType::Negative);
            return false;
        }
        // A charge the guild cannot cover takes what there is; nothing counts as spent.
        SaveUtility::AddGoldToSave(-gold);
    } else {
        if (amount <= 0) {
            // Passed on as a positive number: -30 reports 30 spent. A change of 0 also comes this
            // way and reports 0.
            if (onGoldSpent) onGoldSpent(-amount);
        } else {
            if (onGoldEarned) onGoldEarned(amount);
            SaveUtility::AddValueToAchievementData(Achievement::GoldEarnedTotal, amount);
            SaveUtility::AddToRunTally(amount, 0);
        }
        SaveUtility::AddGoldToSave(amount);
    }
    // Starts from the requested amount even when the charge was clamped: with 150 gold and -200,
    // the label counts 150 down to 0 while the figure beside it runs from -200 to -50.
    StartGoldChangeAnimation(amount);
    return true;
}

void Header::StartGoldChangeAnimation(int amount) {
    Header& header = Current();
    header.goldChangeAnimation.Stop();
    header.goldChangeAnimation = Routines::Start(header.GoldChangeAnimation(amount));
}

Routine Header::GoldChangeAnimation(int amount) {
    // Drops the handles of finished fades so the list does not grow with each change. Running ones
    // are kept because the destructor has to stop them.
    std::erase_if(sourceFades_, [](const RoutineHandle& fade) { return !fade.IsRunning(); });
    sourceFades_.push_back(Routines::Start(GoldSourceFade(amount)));
    co_await Seconds(COUNT_DELAY);

    float shown = ShownGold(goldText.Text());
    const std::string colour = GameLook::GetColorHex(ChangeInk(amount));
    const std::string sign = amount >= 0 ? "+" : "";
    // Read after the delay, so the count heads for the gold stored by then, not for the shown
    // number plus amount.
    const int storedGold = LoadUtility::GetGold();
    const float target = static_cast<float>(storedGold);
    // The whole distance is covered in the same time whatever its size: 50 gold in 1.25 s is 40 a
    // second. With no distance the rate is 0 and the loop ends on its first pass.
    const float rate = std::fabs(target - shown) / Pace::Seconds(COUNT_DURATION);
    float figure = static_cast<float>(amount);

    for (;;) {
        if (shown == target) {
            // Written from the int, because a float cannot hold every whole number above 16777216.
            // This also removes the change figure.
            goldText.SetText(std::to_string(storedGold));
            co_return;
        }
        const float step = rate * Time::Delta();
        shown = MoveTowards(shown, target, step);
        // Moves at the same speed as the gold but stops at 1, so a gain of 50 holds at +1 for the
        // last moment instead of reaching +0.
        figure = MoveTowards(figure, 1.0f, step);
        goldText.SetText(WholePart(shown) + "  <color=" + colour + ">" + sign + WholePart(figure) + "</color>");
        co_await NextFrame();
    }
}

Routine Header::GoldSourceFade(int amount) {
    // Each fade takes a new number, and only the holder of the latest may change the label.
    // Without this, an older fade would dim or hide the text of a newer change.
    const unsigned serial = ++sourceFadeSerial_;
    const auto isNewest = [this, serial] { return serial == sourceFadeSerial_; };

    goldSourceText.color = ChangeInk(amount);
    goldSourceText.alpha = 1.0f;
    goldSourceText.visible = true;
    co_await Seconds(COUNT_DELAY);

    const double start = Time::Now();
    for (;;) {
        const float elapsed = static_cast<float>(Time::Now() - start);
        // Set before the end test so that the last pass reaches 0; the clamp covers a frame that
        // overshoots. Halfway through, the opacity is 0.5.
        if (isNewest()) goldSourceText.alpha = 1.0f - std::clamp(elapsed / COUNT_DURATION, 0.0f, 1.0f);
        if (elapsed >= COUNT_DURATION) break;
        co_await NextFrame();
    }
    if (isNewest()) goldSourceText.visible = false;
}
