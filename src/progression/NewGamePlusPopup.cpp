/*
 * Runs the perk store between two runs, from building its rows to handing the purchases on.
 * Opening goes through a one-time introduction if the save has not seen it, then refills the
 * balance, clears old ticks, sets the locks and sorts the rows. Taps on rows move points between
 * the balance and the ticks, and the ticks themselves are the record of what is bought. Closing
 * announces unspent points, collects the ticked perks and passes both to resetRun. The rows must
 * exist before the store opens, so opening creates them if start-up has not.
 */
#include "progression/NewGamePlusPopup.h"

#include <algorithm>

#include "core/LoadUtility.h"
#include "core/SaveUtility.h"
#include "platform/GameError.h"
#include "progression/AchievementQueries.h"
#include "ui/BackKey.h"
#include "ui/BackgroundMusic.h"
#include "ui/Cutscene.h"
#include "ui/GameLook.h"
#include "ui/ListRow.h"
#include "ui/ParchmentPanel.h"
#include "ui/ReadableInk.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"
#include "ui/ToastMessage.h"

namespace {
constexpr Vec2 PanelSize{1000.0f, 1660.0f};
constexpr float RowHeight = 176.0f;
constexpr float PictureSize = 136.0f;
// The texts start right of the picture and end left of the price.
constexpr float TextLeft = Style::SpaceM + PictureSize + Style::SpaceM;
constexpr float TextWidth = 510.0f;
constexpr float CostWidth = 150.0f;
constexpr Color CostAffordable{0, 0, 0, 255};
// Red, in a shade that reads on the row's parchment.
const Color CostTooDear = ReadableInk({255, 0, 0, 255});

std::string RowName(NGPStoreItem item) { return "NewGamePlusPopup.row." + GetNGPStoreItemEnumName(item); }

Label& RowLabel(Node& parent, const std::string& name, float y, float height, float size) {
    return AddRowLabel(parent, name, {TextLeft, y}, {TextWidth, height}, size);
}

const std::vector<CutsceneDialogue>& IntroductionLines() {
    using E = AssistantExpressionType;
    // Built on the first call and kept, so the reference handed out stays valid.
    static const std::vector<CutsceneDialogue> lines{
        {E::Talk, "Boss, it's not over yet!"},
        {E::Happy, "We can start again whenever we want."},
        {E::Sad, "The downside is we lose all our adventurers and our guild level resets."},
        {E::Talk, "But we have access to the <color=#006400>New Game Plus Store</color>!"},
        {E::Talk, "This store has many perks that can help us run our next guild."},
        {E::Talk, "We use a special currency obtained from completing <color=#006400>Achievements</color> to buy perks."},
        {E::Talk, "I'll take you to the shop now."},
    };
    return lines;
}
} // namespace

// The parts are built in the order the class declares them, so row must stay declared ahead of the
// parts added to it, and lock ahead of lockText.
NGPRow::NGPRow(NewGamePlusPopup& store, Node& content, NGPStoreItem item)
    : row(content.Add<Button>(RowName(item))),
      name(RowLabel(row, RowName(item) + ".name", 18.0f, 64.0f, Style::FontBody)),
      description(RowLabel(row, RowName(item) + ".description", 84.0f, 80.0f, Style::FontCaption)),
      picture(row.Add<Image>(RowName(item) + ".picture")),
      cost(row.Add<Label>(RowName(item) + ".cost")),
      tick(row.Add<Image>(RowName(item) + ".tick")),
      lock(row.Add<Image>(RowName(item) + ".lock")),
      lockText(lock.Add<Label>(RowName(item) + ".lockText")),
      store_(store) {
    StyleListRow(row, RowHeight);
    row.pressedScale = 0.98f;
    // The handler keeps this row's address. That holds because the store owns its rows through
    // unique_ptr: when rows_ grows, the pointers move but the rows stay put.
    row.onClick = [this] { OnClickItem(); };
    name.bold = true;
    description.color = Style::InkSoft;
    description.wrap = true;
    description.minFontSize = Style::FontCaption - 6.0f;
    picture.Place({0.0f, 0.5f}, {Style::SpaceM, 0.0f}, {PictureSize, PictureSize}, {0.0f, 0.5f});
    picture.preserveAspect = true;

    cost.Place({1.0f, 0.5f}, {-Style::SpaceL, 0.0f}, {CostWidth, 110.0f}, {1.0f, 0.5f});
    cost.face = FontFace::Display;
    cost.fontSize = Style::FontLarge;
    cost.bold = true;
    cost.wrap = false;
    tick.Place({1.0f, 0.5f}, {-Style::SpaceL - 20.0f, 0.0f}, {110.0f, 110.0f}, {1.0f, 0.5f});
    // The radius is half of the 110 by 110 size, which rounds the square into a disc.
    tick.SetFill(GameLook::GetPositiveColor(), 55.0f);
    auto& mark = tick.Add<Label>(RowName(item) + ".tickMark", "<b>OK</b>");
    // Within the round plate, clear of its edge.
    mark.Stretch(14.0f, 14.0f, 14.0f, 14.0f);
    mark.color = Style::ButtonText;
    mark.fontSize = Style::FontSmall;
    // The tick's visibility is the selection itself: IsTicked reads it, and the closing sequence
    // collects perks by it. Hiding the tick for looks alone would drop the purchase.
    tick.visible = false;

    lock.Stretch();
    lock.SetFill(Color{30, 20, 12, 200}, Style::RadiusSmall);
    lock.blocksInput = true;
    // What unlocks the perk stands left of its cost, which still shows through the cover.
    lockText.Stretch(Style::SpaceM, 0.0f, Style::SpaceL + CostWidth + Style::SpaceS, 0.0f);
    lockText.hAlign = HAlign::Right;
    lockText.fontSize = Style::FontSmall;
    lockText.bold = true;
    lockText.color = Style::TextOnWood;
    // The cover's visibility is likewise the locked state that IsLocked reports.
    lock.visible = false;
}

// Must run before Lock, which takes the day it shows from the stored itemInfo.
void NGPRow::SetNGPStoreItemInfo(const NGPStoreItemInfo& info) {
    itemInfo = info;
    name.SetText(info.Name);
    description.SetText(info.Description);
    picture.SetImage(GameLook::GetImageByPath("perk/" + info.ImageName));
    cost.SetText(std::to_string(info.Cost));
}

void NGPRow::Lock() {
    lock.visible = true;
    lockText.SetText("Requires\nDay " + std::to_string(itemInfo.UnlockDays));
}

void NGPRow::Unlock() {
    lock.visible = false;
    lockText.SetText("");
}

// Changes the display and the selection but pays nothing back. OnClickItem returns the points
// itself, and Open sets the whole balance afresh.
void NGPRow::ClearTick() {
    tick.visible = false;
    cost.visible = true;
}

void NGPRow::OnClickItem() {
    // The lock cover takes the touch; this is the same rule for a touch that reaches the row.
    if (IsLocked()) return;
    SoundEffect::PlaySound("button");
    // Each tap says what it did and what it cost: a second tap gives the perk back.
    const std::string points = std::to_string(itemInfo.Cost) + (itemInfo.Cost == 1 ? " point" : " points");
    if (IsTicked()) {
        store_.AddAchievementPoints(itemInfo.Cost);
        ClearTick();
        ToastMessage::ShowToast("Returned " + itemInfo.Name + ": " + points + " back", ToastMessageType::Neutral);
    } else if (store_.GetAchievementPoints() - itemInfo.Cost < 0) {
        // Reached when the cost exceeds the balance; a cost equal to it is accepted. With 3 points
        // a perk for 3 leaves 0, while one for 4 is refused. Nothing has changed here, so the
        // prices need no new colours.
        ToastMessage::ShowToast("Not Enough Points", ToastMessageType::Negative);
        return;
    } else {
        store_.AddAchievementPoints(-itemInfo.Cost);
        tick.visible = true;
        cost.visible = false;
        ToastMessage::ShowToast("Chosen " + itemInfo.Name + " for " + points + ". Tap again to return it.",
                                ToastMessageType::Neutral);
    }
    // Comes after the balance has changed, since one purchase or return can alter which of the
    // other rows are affordable.
    store_.UpdateRowsCostText();
}

NewGamePlusPopup::NewGamePlusPopup()
    : root_("NewGamePlusPopup.screen"),
      screen(*root_),
      panel([this]() -> Image& {
          // The dim is added ahead of the panel so that it lies behind it.
          AddPopupDim(screen, "NewGamePlusPopup.dim", Color{20, 13, 8, 235});
          return screen.Add<Image>("NewGamePlusPopup.panel");
      }()),
      balanceText(panel.Add<Label>("NewGamePlusPopup.balanceText", "0")),
      list(panel.Add<ScrollList>("NewGamePlusPopup.list")),
      closeButton(AddStyledButton(panel, "NewGamePlusPopup.closeButton", "Start next run", true)) {
    screen.Stretch();
    AddListPanelTitle(panel, PanelSize, "NewGamePlusPopup.title", "New Game Plus");
    auto& caption = panel.Add<Label>("NewGamePlusPopup.balanceCaption", "Achievement points to spend:");
    caption.Place({0.0f, 0.0f}, {Style::SpaceXL, 150.0f}, {640.0f, 64.0f}, {0.0f, 0.0f});
    caption.hAlign = HAlign::Left;
    caption.fontSize = Style::FontSmall;
    caption.color = Style::InkSoft;
    caption.wrap = false;
    auto& leftover = panel.Add<Label>("NewGamePlusPopup.leftoverText", "Points left unspent become 100 gold each for the next run.");
    leftover.Place({0.0f, 0.0f}, {Style::SpaceXL, 214.0f}, {PanelSize.x - 2.0f * Style::SpaceXL, 44.0f}, {0.0f, 0.0f});
    leftover.hAlign = HAlign::Left;
    leftover.fontSize = Style::FontCaption;
    leftover.minFontSize = Style::FontCaption - 6.0f;
    leftover.color = Style::InkSoft;
    leftover.wrap = false;
    balanceText.Place({1.0f, 0.0f}, {-Style::SpaceXL, 140.0f}, {220.0f, 84.0f}, {1.0f, 0.0f});
    balanceText.hAlign = HAlign::Right;
    balanceText.face = FontFace::Display;
    balanceText.fontSize = Style::FontLarge;
    balanceText.bold = true;
    balanceText.color = ReadableInk(Style::BrassDark);
    balanceText.wrap = false;

    // The insets keep the list clear of its neighbours: the leftover line ends at 214 + 44 = 258
    // from the top, and the button reaches 40 + 128 = 168 from the bottom.
    list.Stretch(Style::SpaceM, 270.0f, Style::SpaceM, 200.0f);
    list.spacing = Style::SpaceS;
    closeButton.Place({0.5f, 1.0f}, {0.0f, -40.0f}, {560.0f, 128.0f}, {0.5f, 1.0f});
    closeButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        CloseNewGamePlusStore();
    };
    // There is no way out of the store but into the next run: the back key closes it too.
    auto& back = screen.Add<BackKey>("NewGamePlusPopup.back");
    back.onBack = [this] {
        if (ToastMessage::IsToastShowing()) return false;
        CloseNewGamePlusStore();
        return true;
    };
    screen.visible = false;
}

NewGamePlusPopup::~NewGamePlusPopup() {
    // Both routines go on using this object after their waits, so they must not outlive it.
    introduction_.Stop();
    closing_.Stop();
}

void NewGamePlusPopup::Build(Node& parent) { root_.AttachTo(parent); }

// Searches by value because the rows are shown in another order; gives null for a perk without a
// row, as before the rows are made.
NGPRow* NewGamePlusPopup::Row(NGPStoreItem item) const {
    for (const auto& row : rows_) {
        if (row->itemInfo.Item == item) return row.get();
    }
    return nullptr;
}

void NewGamePlusPopup::InitNewGamePlusStore() {
    if (current == nullptr) return;
    auto& self = *current;
    // A repeated call leaves the existing rows alone, so no perk appears twice.
    if (!self.rows_.empty()) return;
    for (int number = 0; number < NGPStoreItemCount; ++number) {
        const auto item = static_cast<NGPStoreItem>(number);
        self.rows_.push_back(std::make_unique<NGPRow>(self, self.list.Content(), item));
        self.rows_.back()->SetNGPStoreItemInfo(NGPStoreItemInfoSystem::GetNGPStoreItemInfo(item));
        // order_ starts in value order and is sorted on opening; rows_ keeps ownership and its own
        // order.
        self.order_.push_back(self.rows_.back().get());
    }
}

void NewGamePlusPopup::OpenNewGamePlusStore() {
    if (current == nullptr) throw GameError("There is no New Game Plus store");
    auto& self = *current;
    if (self.rows_.empty()) InitNewGamePlusStore();
    if (!LoadUtility::GetTutorialGameOverComplete()) {
        // A second call while the introduction plays must not start another, which would show the
        // scene again and open the store twice.
        if (!self.introduction_.IsRunning()) self.introduction_ = Routines::Start(self.Introduction());
        return;
    }
    self.Open();
}

Routine NewGamePlusPopup::Introduction() {
    SoundEffect::PlaySound("positive");
    Cutscene::ShowCutscene(IntroductionLines());
    co_await While([] { return Cutscene::IsActive(); });
    // Written after the scene has ended, so a game closed halfway through plays it again at the
    // next opening.
    SaveUtility::SetTutorialGameOverComplete(true);
    Open();
}

void NewGamePlusPopup::Open() {
    SoundEffect::PlaySoundOnChannel("store", 4);
    BackgroundMusic::Play();
    // AddAchievementPoints adds to what is there, so the last visit's rest must go first: 4 left
    // over and 12 earned would otherwise give 16 instead of 12.
    achievementPoints = 0;
    AddAchievementPoints(AchievementQueries::GetAchivementPoints());

    // Without a stored entry this is 0, which leaves just the perks with unlock day 0 open. At 12
    // the Rogue (12) is open and Quest Success +10% (15) is locked.
    const int highestDay = AchievementQueries::GetAchievementProgress(Achievement::DayHighest);
    for (auto* row : order_) {
        // A tick kept from an earlier visit would count as bought although the new balance never
        // paid for it.
        row->ClearTick();
        if (highestDay < row->itemInfo.UnlockDays) {
            row->Lock();
        } else {
            row->Unlock();
        }
    }
    UpdateRowsCostText();
    // Sorts by unlock day, then by price. As the locks follow from the unlock day, the open perks
    // come before the locked ones, and the next to unlock heads the locked group.
    std::ranges::stable_sort(order_, [](const NGPRow* a, const NGPRow* b) {
        if (a->itemInfo.UnlockDays != b->itemInfo.UnlockDays) return a->itemInfo.UnlockDays < b->itemInfo.UnlockDays;
        if (a->IsLocked() != b->IsLocked()) return a->IsLocked();
        return a->itemInfo.Cost < b->itemInfo.Cost;
    });
    // Sorting moves pointers only; the nodes in the list must be put in the same order.
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->row.SetSiblingIndex(i);
    list.ScrollToTop();
    screen.visible = true;
    closeButtonIsActive = true;
}

// Takes a negative value for a payment and keeps the number and its text in step. It does not
// check for a balance below zero; OnClickItem does that before paying.
void NewGamePlusPopup::AddAchievementPoints(int value) {
    achievementPoints += value;
    balanceText.SetText(std::to_string(achievementPoints));
}

void NewGamePlusPopup::UpdateRowsCostText() {
    // Uses the same limit as OnClickItem, so a red price on an unticked row is one a tap would
    // refuse.
    for (auto* row : order_) row->cost.color = achievementPoints < row->itemInfo.Cost ? CostTooDear : CostAffordable;
}

void NewGamePlusPopup::CloseNewGamePlusStore() {
    // Open sets this flag and the first close clears it, so further taps or back keys during the
    // closing toast cannot start a second reset.
    if (!closeButtonIsActive) return;
    closeButtonIsActive = false;
    closing_ = Routines::Start(CloseSequence());
}

Routine NewGamePlusPopup::CloseSequence() {
    const int left = achievementPoints;
    if (left > 0) {
        // The gold is worked out here for the message alone; resetRun receives the points. With 7
        // left the toast says +700 Gold and 7 is passed on.
        ToastMessage::ShowToast("<color=green>+" + std::to_string(left * 100) + " Gold</color> from unspent points.",
                                ToastMessageType::Neutral);
        // Holds the store open until the message is gone. With no points left there is neither
        // toast nor wait.
        co_await While([] { return ToastMessage::IsToastShowing(); });
    }
    std::vector<NGPStoreItem> bought;
    for (const auto* row : order_) {
        if (row->IsTicked()) bought.push_back(row->itemInfo.Item);
    }
    // Calling an empty std::function would throw, so an unwired reset is skipped and the store
    // just closes. The screen is hidden after the call has returned.
    if (resetRun) resetRun(bought, left);
    screen.visible = false;
}
