/*
 * Carries a save out of the game and back in, with a message panel for results and a question
 * panel before anything is replaced. An arriving file goes through OfferImport, which reads it and
 * parks it in offered_; ConfirmImport hands it to replaceRun, and CancelImport drops it. The run
 * is not touched before the player confirms. This class does not report a successful import
 * itself: ShowImported and ShowImportFailed are there for whoever carried out the replacement.
 */
#include "ui/SaveTransferPopup.h"

#include "core/DataPersistenceManager.h"
#include "platform/FileTransfer.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "ui/ParchmentPanel.h"
#include "ui/SoundEffect.h"
#include "ui/Style.h"
#include "ui/StyledButton.h"

namespace {
constexpr Vec2 PanelSize{860.0f, 800.0f};
constexpr Vec2 OkButtonSize{340.0f, 112.0f};

constexpr const char* ImportTitle = "Import this save?";
} // namespace

SaveTransferPopup::SaveTransferPopup()
    : root_("SaveTransferPopup.screen"),
      screen(*root_),
      message(screen.Add<Node>("SaveTransferPopup.message")),
      panel(AddFramedPopupPanel(message, "SaveTransferPopup", PanelSize)),
      titleText([this]() -> Label& {
          auto& title = AddPanelText(panel, "SaveTransferPopup.titleText", "", 110.0f, 100.0f);
          title.face = FontFace::Display;
          title.fontSize = Style::FontHeading + 8.0f;
          title.bold = true;
          title.color = Style::Ink;
          title.wrap = false;
          return title;
      }()),
      messageText(AddPanelText(panel, "SaveTransferPopup.messageText", "", 300.0f, 240.0f)),
      fileText(AddPanelText(panel, "SaveTransferPopup.fileText", "", 465.0f, 100.0f)),
      okButton(AddStyledButton(panel, "SaveTransferPopup.okButton", "OK", true)),
      importQuestion(AddConfirmPanel(screen, "SaveTransferPopup.import", ImportTitle, "", "Import")) {
    screen.Stretch();
    message.Stretch();
    message.visible = false;

    messageText.fontSize = Style::FontBody;
    messageText.minFontSize = Style::FontSmall;
    messageText.color = Style::InkSoft;
    messageText.lineSpacing = 1.1f;

    // A path has no spaces to break at: it shrinks to fit instead.
    fileText.fontSize = Style::FontSmall;
    fileText.minFontSize = 14.0f;
    fileText.wrap = false;
    fileText.bold = true;
    fileText.color = Style::Ink;

    okButton.Place({0.5f, 0.0f}, {0.0f, 600.0f}, OkButtonSize, {0.5f, 0.0f});
    okButton.onClick = [this] {
        SoundEffect::PlaySound("button");
        CloseMessage();
    };
    // The back key closes the message just as OK does, without the button sound.
    message.onBack = [this] { CloseMessage(); };
    importQuestion.confirm.onClick = [this] {
        SoundEffect::PlaySound("button");
        ConfirmImport();
    };
    importQuestion.cancel.onClick = [this] {
        SoundEffect::PlaySound("button");
        CancelImport();
    };
    // Backing out of the question counts as a refusal, so the offered save is dropped too and not
    // merely hidden.
    importQuestion.dim.onBack = [this] { CancelImport(); };
}

// The callback is global and holds this object's pointer; left set, a file arriving later would
// call into a destroyed popup.
SaveTransferPopup::~SaveTransferPopup() { FileTransfer::onFileArrived = nullptr; }

void SaveTransferPopup::Build(Node& parent) {
    root_.AttachTo(parent);
    // Files are accepted from here on, so a file that arrives before Build does not reach this
    // popup.
    FileTransfer::onFileArrived = [this](const std::filesystem::path& file) { OfferImport(file); };
}

// There is one message panel, so a new message overwrites whatever is shown. Callers with no file
// to name pass an empty string, which also clears the previous one.
void SaveTransferPopup::Show(const std::string& title, const std::string& text, const std::string& file) {
    titleText.SetText(title);
    messageText.SetText(text);
    fileText.SetText(file);
    message.visible = true;
}

void SaveTransferPopup::CloseMessage() { message.visible = false; }

void SaveTransferPopup::Export() {
    // A failure in gathering, building or writing the export ends in a message and a log entry
    // instead of leaving this method.
    try {
        DataPersistenceManager::CheckSetUp();
        // Without a preferences object the export still goes ahead, with an empty settings object.
        const nlohmann::json settings =
            Preferences::current != nullptr ? Preferences::current->Document() : nlohmann::json::object();
        // Never half of a step that belongs together: what the save file gets.
        const std::string text = SaveTransfer::MakeExport(DataPersistenceManager::WholeState(), settings, gameVersion);
        if (FileTransfer::InBrowser()) {
            const std::string name = SaveTransfer::ExportFileName();
            FileTransfer::Download(name, text);
            Log::Info("The save was exported as the download " + name);
            Show("Save Exported", "Your browser saves your guild and its settings as the file below. Import it in "
                                  "another browser or on a computer to play on there.",
                 name);
        } else {
            // The desktop message gives the full path, because the player has to find the file; a
            // browser download has just a name.
            const auto file = SaveTransfer::WriteExport(DataPersistenceManager::DataFolder(), text);
            Log::Info("The save was exported to " + file.string());
            Show("Save Exported", "Your guild and its settings were written to the file below. Drop it on another "
                                  "Guildhall's window, or import it in a browser, to play on there.",
                 file.string());
        }
    } catch (const std::exception& failure) {
        Log::Error(std::string("The save could not be exported: ") + failure.what());
        Show("Save Not Exported", "The export file could not be made, so nothing was written.", failure.what());
    }
}

void SaveTransferPopup::Import() {
    // The picker is given the size limit for an export file. This method reads nothing itself; a
    // file is dealt with in OfferImport.
    if (FileTransfer::InBrowser()) {
        FileTransfer::OpenPicker(MAX_EXPORT_FILE_BYTES);
        return;
    }
    Show("Import Save", "Drop an exported save file on this window. The game asks before it replaces your guild. "
                        "From a terminal:",
         "guildhall --import-save FILE");
}

void SaveTransferPopup::OfferImport(const std::filesystem::path& file) {
    try {
        // Reading comes first: if it throws, the question's text and any earlier offer are still
        // as they were.
        ImportedSave imported = SaveTransfer::ReadExportFile(file);
        // A repaired save is still offered; the repairs go to the log and are not shown in the
        // question.
        for (const auto& repair : imported.repairs) Log::Warning("Repaired the imported save " + file.string() + ": " + repair);
        // The player's own guild can be described just when a persistence manager exists;
        // otherwise the sentence says plain "yours".
        std::string mine = "yours";
        if (DataPersistenceManager::current != nullptr) {
            mine += " (" + SaveTransfer::Describe(DataPersistenceManager::WholeState()) + ")";
        }
        importQuestion.sheet.GetChild<Label>("SaveTransferPopup.importWarningText")
            .SetText("The guild in this file (" + SaveTransfer::Describe(imported.state) + ") replaces " + mine +
                     ". Yours is kept beside it, not deleted.");
        // Moved only after its state has been described above. A second file replaces an offer
        // still waiting, together with the question's text.
        offered_ = std::move(imported);
        // An earlier message is closed so that the question stands alone.
        CloseMessage();
        importQuestion.dim.visible = true;
        Log::Info("The player is asked whether to import " + file.string());
    } catch (const ImportRefused& refused) {
        // A refusal carries a reason fit for the player; the extra detail goes to the log alone.
        Log::Warning("The file " + file.string() + " was not imported: " + refused.what() +
                     (refused.detail.empty() ? std::string() : " (" + refused.detail + ")"));
        Show("Save Not Imported", refused.what(), file.filename().string());
    } catch (const std::exception& failure) {
        // Other errors have technical texts, so the player gets the general unreadable message and
        // the log keeps the cause.
        Log::Error("The file " + file.string() + " could not be offered for import: " + failure.what());
        Show("Save Not Imported", SaveTransfer::UNREADABLE, file.filename().string());
    }
}

void SaveTransferPopup::ConfirmImport() {
    importQuestion.dim.visible = false;
    // With nothing on offer, as on a repeated confirm, only the panel closes.
    if (!offered_) return;
    ImportedSave imported = std::move(*offered_);
    // Moving the value out leaves the optional still filled, so it is emptied explicitly. This
    // happens before replaceRun, so one offer can be carried out at most once.
    offered_.reset();
    if (!replaceRun) {
        Show("Save Not Imported", "This game cannot replace its run here.", "");
        return;
    }
    // No message is shown here, as the outcome is known only to the function that replaces the
    // run.
    replaceRun(std::move(imported));
}

void SaveTransferPopup::CancelImport() {
    importQuestion.dim.visible = false;
    offered_.reset();
    Log::Info("The player kept the guild: nothing was imported");
}

void SaveTransferPopup::ShowImported(const std::string& run, const SaveTransfer::Replaced& replaced) {
    // A kept file is named only when there is one; otherwise the message leaves out that sentence
    // and the file line stays empty.
    if (replaced.save) {
        Show("Save Imported", "The imported guild is open: " + run + ". The guild it replaced was kept as:",
             replaced.save->filename().string());
    } else {
        Show("Save Imported", "The imported guild is open: " + run + ".", "");
    }
}

void SaveTransferPopup::ShowImportFailed(const std::string& reason) {
    // The reason goes on the file line, which does not wrap and shrinks to fit.
    Show("Save Not Imported", "The imported save could not be written, so your guild is as it was.", reason);
}
