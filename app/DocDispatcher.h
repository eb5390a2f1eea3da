// TDocDispatcher: the one owner of the open documents. Every road by which a document comes into the program
// (open, new, command line, hand-over, drops, reopening, safe copies, templates) passes through it, and so does
// closing one. It works without windows: a document's window comes from the document services' createForm.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Seam.h"

class TDoc;
class TFileList;
class TShape;

// The side-by-side view: the two documents and, per position, what ending the view gives back to its window.
struct TSideBySidePair {
    TDoc* docs[2] = {nullptr, nullptr};
    uint8_t activeIndex = 0;           // which of the two was active when the view began
    uint8_t states[2] = {0, 0};        // 0 normal, 1 minimised, 2 maximised
    int32_t placements[2][4] = {};     // normal placements: left, top, right, bottom
    int32_t zooms[2] = {100, 100};
    uint8_t zoomKinds[2] = {0, 0};
    // The pair put aside while full screen re-parents the windows, and whether it is to be shown again.
    TDoc* kept[2] = {nullptr, nullptr};
    bool keptSecondActive = false;
    bool restoreRequested = false;
};

// Open flags of OpenDocument.
enum TOpenDocFlags : uint8_t {
    odOrdinary = 0x01,
    odRestoreSafeCopy = 0x02,
    odNoRecent = 0x04,
};

// TDocDispatcher::Flags.
enum TDispatcherFlags : uint16_t {
    dfLoadingStartup = 0x0001,
    dfReadingFile = 0x0002,
    dfReopening = 0x0004,
    dfOpenReadOnly = 0x0008,   // files are opened read-only (the open dialog's box, the Derodi Zori's file)
    dfPaintingGuard = 0x0010,  // windows re-parented: painting waits
    dfLoadingTemplate = 0x0020,
    dfLoadingProject = 0x0400,
    dfSideBySide = 0x0800,
};

constexpr int kMaxOpenDocuments = 100;
// The bit of the General options that opens a new document when the program starts with none.
constexpr uint32_t kNewDocAtStartup = 0x01;

// What the dispatcher asks of the main window and the command system. Null: the fallback named.
struct TDispatcherServices {
    // Runs a command; fallback: 100 (New) makes a document from the default template, the rest are refused.
    bool (*executeCommand)(int32_t id) = nullptr;
    // Brings the window of the document that just became ActiveDoc to the front; fallback: nothing.
    void (*activateDoc)(TDoc& doc) = nullptr;
    void (*clearStatusMessage)() = nullptr;
    // The Derodi Zori was showing at the last exit.
    void (*showDerodiZori)() = nullptr;
    // An interface refresh is wanted; fallback: nothing.
    void (*requestUIUpdate)() = nullptr;
    // A picture file opened as a new document holding it; fallback: the picture cannot be opened.
    bool (*openPicture)(const std::string& path) = nullptr;
    // A document project; fallback: it cannot be opened.
    bool (*openProject)(const std::string& path) = nullptr;
};
// requestUIUpdate, else the documents' own request of the shell.
void RequestDispatcherUIUpdate();

class TDocDispatcher {
public:
    TDocDispatcher();
    // Removes every open document, from the last.
    ~TDocDispatcher();
    TDocDispatcher(const TDocDispatcher&) = delete;
    TDocDispatcher& operator=(const TDocDispatcher&) = delete;

    // ---- opening and closing (DocDispatcherOpen.cpp)
    bool OpenFile(const std::string& path);
    bool OpenDocument(const std::string& path, int32_t formatId, uint8_t openFlags);
    // templateKind 0: the format's default template; 1: a chosen template; 2: a chosen template whose format governs.
    bool NewDocument(const std::string& templateName, int32_t format, uint8_t templateKind);
    void RemoveDoc(TDoc* doc, bool closing);
    TDoc* FindOpenDoc(const std::string& path, bool expand) const;
    bool IsDocOpen(const std::string& path) const { return FindOpenDoc(path, true) != nullptr; }
    // The Derodi Zori's document (owned by the clipboard service) joins the open documents, or comes to the front.
    void ShowDerodiZori(TDoc* doc);
    // Shows the limit message when 100 documents are open.
    bool CanOpenMoreDocuments() const;

    // ---- dropped files (DocDispatcherDrops.cpp)
    // The files of a CF_HDROP handle, by TDroppedFilesMode: opened, or their contents or links put in at the
    // caret of the current document (one undo step).
    void OpenDroppedFiles(void* drop, int mode);

    // ---- picture memory (DocDispatcherPictures.cpp)
    // Called after the shape's picture was painted: true when memory is within the budget, the picture is not
    // loaded, or another loaded picture of the open documents was dropped in its place; false when the painted
    // picture must go as well.
    bool UnloadLeastUsedPicture(TShape& shape);

    // ---- the side-by-side view (SideBySideView.cpp)
    // Shows the two documents side by side, or with nils ends the view.
    void SetSideBySide(TDoc* first, TDoc* second);
    TDoc* SideBySideDoc(int which) const;
    // The two documents change places with the values that go with each position.
    void SwapSideBySide();
    // The other document of the pair while synchronised scrolling is on.
    TDoc* SyncScrollPartner(const TDoc& doc) const;
    TSideBySidePair SideBySide;

    // ---- templates (DocDispatcherTemplates.cpp)
    // An open document of that path, else a hidden one read from the templates folder or the program's own.
    TDoc* GetTemplateDoc(const std::string& name = "Normal.rtf");
    // Frees a template document unless it is an open document.
    void ReleaseTemplateDoc(TDoc* doc);
    std::string GetTemplatesFolder() const;
    bool EnsureTemplatesFolder() const;
    // "Normal.rtf" and "Plain.rtf" written from the program's own copies where the templates folder lacks them
    // (not when settings are not to be saved).
    void WriteMissingStandardTemplates() const;
    bool IsInTemplatesFolder(const std::string& path) const;
    bool IsStandardTemplate(const std::string& path) const;
    std::vector<std::string> ListTemplates() const;
    std::vector<std::string> ListTemplateSources() const;

    // ---- start-up (DocDispatcherStartup.cpp)
    bool FindSafeCopies();
    // Default files, safe copies, the documents of the last run, the command line's files, a first blank one.
    void LoadStartupDocuments();

    // ---- all documents
    void RelayoutAllDocs();
    void ReformatAllDocs();
    void ClearFindHighlights();

    int32_t DocCount() const { return static_cast<int32_t>(docs_.size()); }
    TDoc* Doc(int32_t index) const { return docs_[static_cast<size_t>(index)]; }
    int32_t IndexOf(const TDoc* doc) const;
    // The document at from goes before the one at to (to == count: to the end); false when it stays.
    bool MoveDoc(int32_t from, int32_t to);

    int32_t DocsMade = 0;                 // documents created or opened in this run; never decreases
    uint16_t Flags = 0;                   // TDispatcherFlags
    std::vector<std::string> SafeCopies;  // between FindSafeCopies and LoadStartupDocuments
    std::vector<TDoc*> SelectedDocs;      // on the document bar; a selection of one is cleared
    std::string DocsToReload, DocToActivate;
    // The file the file preview or the save-as command read or wrote last, with its protected password: reading
    // that same path takes it. Kept in memory only; the file commands forget it when their dialog work is done.
    std::string PreviewedFile, PreviewedPassword;
    void ForgetPreviewedFile() {
        PreviewedFile.clear();
        PreviewedPassword.clear();
    }
    std::unique_ptr<TFileList> RecentDocs, OpenFolders, SaveFolders, InsertedDocs, PictureFolders, InsertedPictures;

private:
    void AddToRecent(const std::string& path);
    void Adopt(TDoc* doc, bool wasActive);
    void RestoreWritingData(TDoc& doc);
    bool ReadDocument(TDoc& doc, const std::string& path, int32_t formatId);

    std::vector<TDoc*> docs_;  // in opening order, most recent last; owned; invariant: size <= 100
};

// The global dispatcher (made by the start-up after the main window) and the active document.
TDocDispatcher* DocDispatcher();
void CreateDocDispatcher();
void FreeDocDispatcher();
TDoc* ActiveDoc();
void SetActiveDoc(TDoc* doc);

// Runs command 100 with sounds muted and "always show the templates window" off; the last open document.
TDoc* NewBlankDocument();

// The document services the dispatcher answers (find an open document, whether a document is one of the open
// ones, the templates folder, a document closing, a saved document for the recent list, opening read-only, the
// program ending); installed by the start-up, removed at shut-down.
void InstallDispatcherDocServices();
void RemoveDispatcherDocServices();
// The picture holders' question after each paint, answered by the dispatcher; part of the services above.
void InstallDispatcherPictureServices();
void RemoveDispatcherPictureServices();

// Tests keep their templates apart: a non-empty folder (with a trailing backslash) replaces the user's.
void SetTemplatesFolderForTest(const std::string& folder);

// The information box at the limit, with 100.
extern const char kTooManyDocumentsMessage[];
