#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/SaveTransfer.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Manager.h"
#include "ui/ConfirmPanel.h"
#include "ui/ScreenPart.h"

// Moving a run between copies of the game (see core/SaveTransfer.h): the settings' "Export
// save" and "Import save", a file dropped on the window or picked in the browser, the question
// before an import replaces the run, and what came of it.
//
// Screen parts:
//   SaveTransferPopup.screen        holds the two below; shows nothing of its own
//   SaveTransferPopup.message       a message (hidden when closed): SaveTransferPopup.dim,
//                                   SaveTransferPopup.panel, SaveTransferPopup.titleText,
//                                   SaveTransferPopup.messageText, SaveTransferPopup.fileText
//                                   (a file's name or place), SaveTransferPopup.okButton
//   SaveTransferPopup.importDim     the question before an import (ui/ConfirmPanel.h), hidden
//                                   until asked: SaveTransferPopup.importWarningTitle "Import this
//                                   save?", SaveTransferPopup.importWarningText,
//                                   SaveTransferPopup.importConfirmButton ("Import"),
//                                   SaveTransferPopup.importCancelButton
class SaveTransferPopup : public Manager<SaveTransferPopup> {
    // Made first: the parts below hang under it.
    ScreenPart<Node> root_;

public:
    SaveTransferPopup();
    ~SaveTransferPopup();
    SaveTransferPopup(const SaveTransferPopup&) = delete;
    SaveTransferPopup& operator=(const SaveTransferPopup&) = delete;
    void Build(Node& parent);

    // "Export save": one file of the run and the settings, downloaded in the browser, written
    // into the data folder's exports folder on the desktop; the message says where.
    void Export();
    // "Import save": the browser's file picker; on the desktop, how to give the game a file.
    void Import();
    // A file given to the game: refused with a message, or asked about before it replaces the run.
    void OfferImport(const std::filesystem::path& file);
    void ConfirmImport();
    void CancelImport();
    void CloseMessage();

    // After the game has opened the imported run: what was done, and where the replaced run is.
    void ShowImported(const std::string& run, const SaveTransfer::Replaced& replaced);
    // The import could not be carried out (the files could not be written): the run is as it was.
    void ShowImportFailed(const std::string& reason);

    bool IsMessageOpen() const { return message.visible; }
    bool IsAskingToImport() const { return importQuestion.dim.visible; }

    // The game's version, written into every export. Set by the game at start.
    static inline std::string gameVersion = "unknown";
    // What replaces the run by the confirmed import and opens it. Set by the game; while unset,
    // the import is refused with a message.
    static inline std::function<void(ImportedSave)> replaceRun;

    Node& screen;
    Node& message;
    Image& panel;
    Label& titleText;
    Label& messageText;
    Label& fileText;
    Button& okButton;
    ConfirmPanel importQuestion;

private:
    void Show(const std::string& title, const std::string& text, const std::string& file);

    std::optional<ImportedSave> offered_;
};
