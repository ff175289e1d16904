/*
 * Checks once a frame whether the persistence manager reports a damaged save, and opens a popup
 * when there is something new to tell. Build starts the Watch routine, which calls ShowNewDamage
 * and then looks for the back key. What the player has already been told is kept in told_ and
 * toldLeftInPlace_, so closing the popup is not undone on the next frame.
 */
#include "ui/DamagedSavePopup.h"

#include "core/DataPersistenceManager.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "ui/ParchmentPanel.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {

constexpr Vec2 PanelSize{860.0f, 800.0f};
constexpr Vec2 OkButtonSize{340.0f, 112.0f};

} // namespace

DamagedSavePopup::DamagedSavePopup()
    : root_("DamagedSavePopup.screen"),
      screen(*root_),
      panel(AddFramedPopupPanel(screen, "DamagedSavePopup", PanelSize)),
      messageText([this]() -> Label& {
          // The title has no member of its own, so it is added here, on the way to the message.
          // The panel is already made, because it is declared before messageText.
          auto& title = AddPanelText(panel, "DamagedSavePopup.titleText", "Save Damaged", 110.0f, 100.0f);
          title.face = FontFace::Display;
          title.fontSize = Style::FontHeading + 8.0f;
          title.bold = true;
          title.color = Style::Ink;
          title.wrap = false;
          return AddPanelText(panel, "DamagedSavePopup.messageText", "", 300.0f, 240.0f);
      }()),
      fileText(AddPanelText(panel, "DamagedSavePopup.fileText", "", 465.0f, 100.0f)),
      okButton(AddStyledButton(panel, "DamagedSavePopup.okButton", "OK", true)) {
    screen.Stretch();
    screen.visible = false;

    messageText.fontSize = Style::FontBody;
    messageText.color = Style::InkSoft;
    messageText.lineSpacing = 1.1f;

    // A file name has no spaces to break at: it shrinks to fit instead.
    fileText.fontSize = Style::FontSmall;
    fileText.minFontSize = 18.0f;
    fileText.wrap = false;
    fileText.bold = true;
    fileText.color = Style::Ink;

    okButton.Place({0.5f, 0.0f}, {0.0f, 600.0f}, OkButtonSize, {0.5f, 0.0f});
    okButton.onClick = [this] { OnClickOk(); };
}

// Watch uses this popup's members every frame, so it has to stop before they go.
DamagedSavePopup::~DamagedSavePopup() { watch_.Stop(); }

void DamagedSavePopup::Build(Node& parent) {
    root_.AttachTo(parent);
    watch_ = Routines::Start(Watch());
}

void DamagedSavePopup::OnClickOk() {
    SoundEffect::PlaySound("button");
    screen.visible = false;
}

Routine DamagedSavePopup::Watch() {
    for (;;) {
        ShowNewDamage();
        // The key counts only while the popup is open; otherwise each back press would play the
        // button sound.
        if (IsOpen() && Input::BackPressed()) OnClickOk();
        co_await NextFrame();
    }
}

void DamagedSavePopup::ShowNewDamage() {
    const auto kept = DataPersistenceManager::UnreadableSavesKeptAs();
    // With one kept file and told_ at 0 the popup opens and told_ becomes 1; later frames compare
    // 1 > 1 and stay quiet. If several files appear at once, the last is named and all count as
    // told.
    if (kept.size() > told_) {
        told_ = kept.size();
        messageText.SetText("Your saved guild could not be read, so a new guild has begun. The damaged save was kept "
                            "beside the new one as:");
        fileText.SetText(kept.back().filename().string());
        Log::Info("The player was told that the damaged save was kept as " + kept.back().string());
        screen.visible = true;
    } else if (!toldLeftInPlace_ && DataPersistenceManager::UnreadableSaveLeftInPlace()) {
        // This notice is given once in the popup's lifetime, whatever happens to the save later.
        toldLeftInPlace_ = true;
        messageText.SetText("Your saved guild could not be read, and it could not be moved aside either. It is left "
                            "untouched, so this new guild cannot be saved.");
        fileText.SetText(DataPersistenceManager::SaveFileName());
        screen.visible = true;
    }
}
