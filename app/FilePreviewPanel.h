// The preview at the right of the open and save dialogs: the file under the cursor read with the program's own
// readers into a hidden document (its text, or its properties), or a picture scaled to fit. A list at the top
// chooses the mode ("No preview", "Readable preview", "Page layout preview", "Document properties"); picture
// dialogs always preview and have no list.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

class TDoc;
class TDocPreviewer;
class TPicture;

enum TPreviewMode : uint8_t { pmNone = 0, pmReadable = 1, pmPageLayout = 2, pmProperties = 3 };
constexpr char kNoPreviewCaption[] = "(None)";

// The options byte the mode lives in: "OpenDlgPreview", or "TemplateDlgPreview" while a template is chosen.
uint8_t& CurrentPreviewMode();
void SetChoosingTemplate(bool on);

// The format a previewed file is read with: a save dialog's chosen type, an open dialog's filter index less one
// (its "All Document Types" and "All Files" entries detect), else detection.
int32_t PreviewFormat(bool saveDialog, int32_t filterIndex);

// One line of the properties listing: a label and its value ("(None)" shown when empty).
struct TPreviewPropertyRow {
    std::string label;
    std::wstring value;
};
// The rows of mode 3 for a document read in the given format.
std::vector<TPreviewPropertyRow> PreviewPropertyRows(const TDoc& doc, int32_t formatId);

class TFilePreviewPanel {
public:
    TFilePreviewPanel(bool pictureMode, bool saveDialog);
    ~TFilePreviewPanel();
    TFilePreviewPanel(const TFilePreviewPanel&) = delete;
    TFilePreviewPanel& operator=(const TFilePreviewPanel&) = delete;

    // Makes the panel's window inside the dialog, in the parent's client coordinates.
    void Build(HWND parent, const TRect& area);
    void SetBounds(const TRect& area);
    // Prepares the preview of a file; the filter index decides the format to read with.
    void ShowFile(const std::string& fileName, int32_t filterIndex);
    // The file and the documents dropped (after each run of the dialog, or when the type changes).
    void Forget();
    void ModeChanged(uint8_t mode);

    HWND Handle() const { return window_; }
    HWND ModeList() const { return modeList_; }
    HWND PreviewButton() const { return previewButton_; }
    bool Loaded() const { return loaded_; }
    const std::string& FileName() const { return fileName_; }
    // The text the preview shows: the document's paragraphs (modes 1 and 2), the picture's caption.
    const std::vector<std::wstring>& TextLines() const { return lines_; }
    const std::vector<TPreviewPropertyRow>& PropertyRows() const { return properties_; }
    const std::string& Caption() const { return caption_; }
    int32_t PictureWidth() const;
    int32_t PictureHeight() const;

    void Paint(HDC dc);
    // Lines of text (modes 1 and 3), or twentieths of the area's height (the page view).
    void ScrollBy(int32_t lines);
    // The page view: how far it is scrolled (pixels), and the first page the last painting showed (-1: none).
    int32_t PageScroll() const { return pageScroll_; }
    int32_t FirstPageShown() const { return firstPageShown_; }
    // The document the preview read (modes 1 and 2), nil when none.
    TDoc* Document() const;
    // Opens the loaded file in a window of its own: the picture viewer, or the full-screen document viewer (not
    // in the properties mode). Nothing when nothing is loaded.
    void OpenViewer();
    // The panel window's procedure.
    static intptr_t __stdcall WindowProc(HWND window, uint32_t msg, uintptr_t wParam, intptr_t lParam);

private:
    bool ReadDocument(const std::string& path, int32_t formatId);
    void PaintPages(HDC dc, const TRect& area);
    void Layout();
    TRect ShownArea() const;

    bool pictureMode_;
    bool saveDialog_;
    bool busy_ = false;
    bool loaded_ = false;
    std::string fileName_;
    int32_t format_ = 7;
    int32_t filterIndex_ = 0;
    HWND window_ = nullptr, modeList_ = nullptr;
    HFONT font_ = nullptr;
    std::unique_ptr<TPicture> picture_;
    std::vector<std::wstring> lines_;
    std::vector<TPreviewPropertyRow> properties_;
    std::string caption_;
    int32_t firstLine_ = 0;
    std::unique_ptr<TDocPreviewer> previewer_;  // the read document of modes 1 and 2
    std::unique_ptr<TDocPreviewer> fullDoc_;    // read once more for the document viewer, on demand
    HWND previewButton_ = nullptr;
    std::string readPath_;                      // the path it was read from (a shortcut resolved)
    TRect pageViewArea_{};                      // the area the page view was prepared for
    int32_t pageScroll_ = 0;
    int32_t firstPageShown_ = -1;
};
