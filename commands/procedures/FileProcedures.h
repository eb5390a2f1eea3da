// The File and Tools procedures that do more than one call: new and open, close and save several documents,
// zipped and mailed documents, the file lists, the document-project question. What they need of the document
// dispatcher, the main window, the file dialogs and the save commands above the command system comes through
// TFileCommandServices, which the shell installs; a command whose entries are missing is not handled, so it
// stays disabled ("not available yet") and never runs halfway.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TDoc;

// Answers of TFileCommandServices::confirm.
enum TConfirmAnswer : int32_t { confirmYes = 0, confirmNo = 1, confirmCancel = 2 };

// The lists 340..352 trim: recent documents, inserted files, inserted pictures, recent folders.
enum TFileListKind : int32_t { flRecentDocs = 0, flInsertedFiles = 1, flInsertedPictures = 2, flRecentFolders = 3 };

struct TFileCommandServices {
    // ---- the document dispatcher
    bool (*newDocument)(const std::string& templateName, int32_t format, uint8_t templateKind) = nullptr;
    bool (*openDocument)(const std::string& path, int32_t formatHint, uint8_t openFlags) = nullptr;
    bool (*canOpenMoreDocuments)() = nullptr;  // shows its own message when the limit is reached
    void (*removeDoc)(TDoc& doc) = nullptr;    // removal on closing, no prompt of its own
    std::vector<TDoc*> (*openDocs)() = nullptr;      // in list order
    std::vector<TDoc*> (*selectedDocs)() = nullptr;  // the document bar's selection
    // Replaces the document bar's selection and marks the bar for repainting.
    void (*setSelectedDocs)(const std::vector<TDoc*>& docs) = nullptr;
    void (*setOpenReadOnly)(bool on) = nullptr;      // the dispatcher's open-read-only flag
    void (*clearPendingTemplate)() = nullptr;
    std::string (*templatesFolder)() = nullptr;  // with its trailing backslash
    void (*trimFileList)(TFileListKind list, bool all) = nullptr;  // all: empty it; else drop missing files
    int32_t (*fileListCount)(TFileListKind list) = nullptr;
    // ---- the main window and the documents' windows
    bool (*docCloseQuery)(TDoc& doc) = nullptr;  // the window agrees to close
    bool (*ctrlDown)() = nullptr;
    bool (*fromHotKey)() = nullptr;              // the running command came from a hot key
    void (*updateDocCaptions)() = nullptr;
    void (*closeMainWindow)() = nullptr;
    // A confirmation with Yes, No (and Cancel when asked); a TConfirmAnswer.
    int32_t (*confirm)(const std::string& text, bool withCancel) = nullptr;
    // ---- dialogs
    bool (*chooseTemplate)(const std::string& option, const std::string& title, std::string& name) = nullptr;
    // The open dialog with its read-only box offered; the files chosen and the filter index (1-based).
    bool (*openDialog)(std::vector<std::string>& files, int32_t& filterIndex, bool& readOnly) = nullptr;
    bool (*zipSaveDialog)(std::string& path) = nullptr;  // the proposed name in, the chosen path out
    // The open-picture dialog, starting in the folder when one is given; the files chosen. False on Cancel.
    bool (*pictureDialog)(const std::string& folder, std::vector<std::string>& files) = nullptr;
    // The one-line editor: caption, the text (proposed in, edited out), its maximum length and the check that
    // must accept it before OK closes. False on Cancel.
    bool (*editString)(const std::string& caption, std::string& text, int32_t maxLength,
                       bool (*validate)(const std::string& text)) = nullptr;
    // ---- the bookmarks pane: the bookmark it highlights (by name); its list re-sorted on its next refresh
    void (*highlightBookmark)(const std::string& name) = nullptr;
    void (*resortBookmarks)() = nullptr;
    // ---- the save commands: true when the document was saved (false when cancelled or failed)
    bool (*fileSave)(TDoc& doc) = nullptr;
    bool (*fileSaveAs)(TDoc& doc) = nullptr;
    bool (*fileSaveCopyAs)(TDoc& doc) = nullptr;
    bool (*fileSaveAsTemplate)(TDoc& doc) = nullptr;
    bool (*needsSaving)(TDoc& doc) = nullptr;  // fallback: TDoc::NeedsSaving
    // ---- zipped and mailed documents
    bool (*zipDocuments)(const std::vector<TDoc*>& docs, const std::string& path) = nullptr;
    void (*mailDocuments)(const std::vector<TDoc*>& docs) = nullptr;
    void (*sendFilesByMail)(const std::string& displayName, const std::string& path) = nullptr;
    std::string (*tempFolder)() = nullptr;  // the program's temporary folder, with its trailing backslash
    // ---- the Derodi Zori and the document project (fallback: neither exists)
    TDoc* (*derodiZoriDoc)() = nullptr;
    std::string (*projectPath)() = nullptr;  // empty while no project is open
    bool (*saveProject)() = nullptr;
};

// The procedure of a File identifier is built and its services are installed.
bool FileProcedureReady(int32_t id);
// Runs it on doc (nil when no document is open); false when the identifier has no procedure here.
bool RunFileProcedure(TDoc* doc, int32_t id);

// The archive name proposed for zipped (mailed: false) or mailed documents.
std::string ZipArchiveName(const std::vector<TDoc*>& docs, bool mailed);
// Close queries in list order, the first refusal stops; then removal from the last. keep stays open.
bool CloseDocuments(const std::vector<TDoc*>& docs, TDoc* keep);
// Saves every document that needs it, then the Derodi Zori and the project; false at the first left unsaved.
bool SaveAllDocuments();

// 1426: the counts of the documents summed, as the statistics box shows them ("Format: Rich Text Format (2),
// Plain Text (1)" for several formats); shown with its sound.
std::string DocumentsStatisticsText(const std::vector<TDoc*>& docs);
void ShowDocumentsStatistics(const std::vector<TDoc*>& docs);
