// The file preview of the open and save dialogs. Documents are read into a hidden document with the program's own
// readers; the preview shows their text wrapped to the panel, their pages as the page painter draws them (laid out
// only as far as they are seen, so a long document's first page comes at once), or their properties; pictures are
// drawn scaled to fit, centred.
#include "app/FilePreviewPanel.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "app/DocDispatcher.h"
#include "app/DocFormats.h"
#include "app/DocPreviewForm.h"
#include "app/ImagePreviewForm.h"
#include "document/Doc.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/ShellLinks.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/runtime/PendingException.h"
#include "foundation/settings/Options.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/Picture.h"
#include "print/DocPreviewer.h"

namespace {

constexpr wchar_t kClassName[] = L"VelmoranFilePreview";
constexpr int kModeListId = 0x5101;
constexpr int kPreviewButtonId = 0x5102;
// The most paragraphs a text preview takes: enough to fill any panel.
constexpr int32_t kPreviewParagraphs = 400;
constexpr COLORREF kLabelColour = 0x800000;
constexpr COLORREF kNoneColour = 0xC0C0C0;

bool gChoosingTemplate = false;

const char* const kModeNames[] = {"No preview", "Readable preview", "Page layout preview", "Document properties"};

bool HasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

std::wstring Wide(const std::string& text) {
    return WideFromProcessCodePage(text);
}

std::wstring DateText(double when) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(when, y, mo, d);
    DecodeTime(when, h, mi, s, ms);
    if (y == 0) return {};
    wchar_t buffer[40];
    std::swprintf(buffer, 40, L"%04d-%02d-%02d %02d:%02d", y, mo, d, h, mi);
    return buffer;
}

void RegisterPanelClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = reinterpret_cast<WNDPROC>(&TFilePreviewPanel::WindowProc);
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kClassName;
    registered = RegisterClassW(&wc) != 0;
}

}  // namespace

uint8_t& CurrentPreviewMode() {
    return gChoosingTemplate ? Options().internal.templateDlgPreview : Options().internal.openDlgPreview;
}

void SetChoosingTemplate(bool on) {
    gChoosingTemplate = on;
}

int32_t PreviewFormat(bool saveDialog, int32_t filterIndex) {
    if (saveDialog) {
        const int32_t format = SaveFilterIndexToFormat(filterIndex);
        return format >= 0 ? format : kFormatDetect;
    }
    const int32_t format = filterIndex - 1;
    return format >= 0 && format < kDocFormatCount ? format : kFormatDetect;
}

std::vector<TPreviewPropertyRow> PreviewPropertyRows(const TDoc& doc, int32_t formatId) {
    std::vector<TPreviewPropertyRow> rows;
    const TDocProps& p = doc.DocProps;
    const bool plain = formatId == ffPlainText;
    if (!plain) {
        rows.push_back({"Title:", p.Title});
        rows.push_back({"Subject:", p.Subject});
        rows.push_back({"Author:", p.Author});
        rows.push_back({"Manager:", p.Manager});
        rows.push_back({"Company:", p.Company});
        rows.push_back({"Category:", p.Category});
        rows.push_back({"Keywords:", p.Keywords});
        rows.push_back({"Comment:", p.Comments});
    }
    rows.push_back({"Created on:", p.Auto.Created > 0 ? DateText(p.Auto.Created) : std::wstring()});
    if (!plain) {
        if (p.Auto.Revised > 0 && p.Auto.Revised > p.Auto.Created) {
            rows.push_back({"Last modified on:", DateText(p.Auto.Revised)});
            if (!p.Auto.LastSavedBy.empty()) rows.push_back({"Last modified by:", p.Auto.LastSavedBy});
        }
        if (p.Auto.RevisionNumber > 0) rows.push_back({"Revision number:", std::to_wstring(p.Auto.RevisionNumber)});
    }
    return rows;
}

TFilePreviewPanel::TFilePreviewPanel(bool pictureMode, bool saveDialog)
    : pictureMode_(pictureMode), saveDialog_(saveDialog) {}

TFilePreviewPanel::~TFilePreviewPanel() {
    if (window_ && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (font_) DeleteObject(font_);
}

void TFilePreviewPanel::Build(HWND parent, const TRect& area) {
    if (window_ && IsWindow(window_)) return SetBounds(area);
    RegisterPanelClass();
    window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, area.left, area.top,
                              area.Width(), area.Height(), parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window_) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    font_ = CreateFontW(-MulDiv(8, ScaleToScreenDpi(96), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                        0, L"MS Shell Dlg");
    if (!pictureMode_) {
        modeList_ = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 0,
                                    ScaleToScreenDpi(130), ScaleToScreenDpi(200), window_,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(kModeListId)),
                                    GetModuleHandleW(nullptr), nullptr);
        HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
        SendMessageW(modeList_, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont ? dialogFont : font_), FALSE);
        for (const char* name : kModeNames) SendMessageA(modeList_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendMessageW(modeList_, CB_SETCURSEL, std::min<uint8_t>(CurrentPreviewMode(), 3), 0);
    }
    previewButton_ = CreateWindowExW(0, L"BUTTON", L"Preview", WS_CHILD | BS_PUSHBUTTON, 0, 0, 1, 1, window_,
                                     reinterpret_cast<HMENU>(static_cast<intptr_t>(kPreviewButtonId)),
                                     GetModuleHandleW(nullptr), nullptr);
    HFONT dialogFont = reinterpret_cast<HFONT>(SendMessageW(parent, WM_GETFONT, 0, 0));
    SendMessageW(previewButton_, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont ? dialogFont : font_), FALSE);
    Layout();
}

void TFilePreviewPanel::SetBounds(const TRect& area) {
    if (!window_) return;
    SetWindowPos(window_, nullptr, area.left, area.top, area.Width(), area.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    Layout();
    InvalidateRect(window_, nullptr, FALSE);
}

void TFilePreviewPanel::Layout() {
    if (modeList_) SetWindowPos(modeList_, nullptr, 0, 2, ScaleToScreenDpi(130), ScaleToScreenDpi(200),
                                SWP_NOZORDER | SWP_NOACTIVATE);
    if (previewButton_) {
        RECT client{};
        GetClientRect(window_, &client);
        const int width = ScaleToScreenDpi(56), height = ScaleToScreenDpi(23);
        SetWindowPos(previewButton_, nullptr, client.right - width, 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        // Shown when something is loaded that a viewer can open.
        const bool offered = loaded_ && (pictureMode_ || (CurrentPreviewMode() != pmNone &&
                                                           CurrentPreviewMode() != pmProperties));
        ShowWindow(previewButton_, offered ? SW_SHOWNA : SW_HIDE);
    }
}

// Below the mode list (or the picture's caption), less 2 pixels on each side.
TRect TFilePreviewPanel::ShownArea() const {
    RECT client{};
    if (window_) GetClientRect(window_, &client);
    const int top = ScaleToScreenDpi(6) + ScaleToScreenDpi(23);
    return {client.left + 2, top + 2, std::max<int32_t>(client.left + 2, client.right - 2),
            std::max<int32_t>(top + 2, client.bottom - 2)};
}

int32_t TFilePreviewPanel::PictureWidth() const {
    return picture_ ? picture_->GetWidth() : 0;
}
int32_t TFilePreviewPanel::PictureHeight() const {
    return picture_ ? picture_->GetHeight() : 0;
}

void TFilePreviewPanel::Forget() {
    loaded_ = false;
    previewer_.reset();
    fullDoc_.reset();
    readPath_.clear();
    pageViewArea_ = {};
    pageScroll_ = 0;
    firstPageShown_ = -1;
    fileName_.clear();
    picture_.reset();
    lines_.clear();
    properties_.clear();
    caption_.clear();
    firstLine_ = 0;
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

namespace {

// A file the preview read with a password keeps it for opening the same file next, so the user is asked once.
void RememberPreviewPassword(const std::string& path, const TDoc& doc) {
    TDocDispatcher* dispatcher = DocDispatcher();
    if (!dispatcher || doc.Password.empty()) return;
    dispatcher->PreviewedFile = path;
    dispatcher->PreviewedPassword = doc.Password;
}

}  // namespace

bool TFilePreviewPanel::ReadDocument(const std::string& path, int32_t formatId) {
    lines_.clear();
    properties_.clear();
    previewer_.reset();
    fullDoc_.reset();
    pageViewArea_ = {};
    pageScroll_ = 0;
    firstPageShown_ = -1;
    const uint8_t mode = CurrentPreviewMode();
    if (mode == pmProperties) {
        auto doc = std::make_unique<TDoc>(true);
        doc->SetStateFlag(sfPropertiesOnly, true);
        // A file the program itself holds open (a document being saved under its own name) is read from a copy,
        // without the question opening would ask.
        doc->SetStateFlag(sfCopyWithoutAsking, true);
        TDocOpeningOptions options;
        options.FormatId = formatId;
        options.FileName = path;
        bool ok = false;
        try {
            ok = doc->Open(options);
        } catch (...) {
            ok = false;
        }
        doc->CloseFile();
        if (!ok) return false;
        RememberPreviewPassword(path, *doc);
        const int32_t read = options.FormatId >= 0 && options.FormatId < kFormatCount ? options.FormatId : formatId;
        properties_ = PreviewPropertyRows(*doc, read);
        return true;
    }
    auto previewer = std::make_unique<TDocPreviewer>();
    bool ok = false;
    try {
        ok = previewer->LoadDocument(path, formatId);
    } catch (...) {
        ok = false;
    }
    if (!ok || !previewer->Doc) return false;
    TDoc& doc = *previewer->Doc;
    doc.CloseFile();
    RememberPreviewPassword(path, doc);
    const int32_t count = std::min(doc.StoryParCounts[0], kPreviewParagraphs);
    for (int32_t i = 0; i < count; ++i) {
        std::wstring text;
        doc.GetParTextW(i, text);
        // The paragraph's own end and any control marks are not shown.
        std::wstring shown;
        for (wchar_t c : text)
            if (c >= 32 || c == L'\t') shown += c;
        lines_.push_back(std::move(shown));
    }
    previewer_ = std::move(previewer);
    readPath_ = path;
    return true;
}

TDoc* TFilePreviewPanel::Document() const {
    return previewer_ ? previewer_->Doc.get() : nullptr;
}

void TFilePreviewPanel::ShowFile(const std::string& fileName, int32_t filterIndex) {
    if (busy_) return;
    busy_ = true;
    struct TDone {
        bool& busy;
        ~TDone() { busy = false; }
    } done{busy_};
    const uint8_t mode = CurrentPreviewMode();
    const bool nothing = fileName.empty() || (!pictureMode_ && mode == pmNone);
    if (nothing) {
        if (fileName != fileName_) loaded_ = false;
    } else if (!(loaded_ && fileName == fileName_ && FileExists(fileName))) {
        loaded_ = false;
        caption_.clear();
        if (pictureMode_) {
            picture_.reset();
            if (FileExists(fileName) && !HasWildcard(fileName)) {
                auto picture = std::make_unique<TPicture>();
                try {
                    picture->LoadFromFile(fileName);
                    if (picture->GetGraphic() && picture->GetWidth() > 0) {
                        picture_ = std::move(picture);
                        loaded_ = true;
                    }
                } catch (...) {
                }
            }
        } else if (!HasWildcard(fileName) && FileExists(fileName)) {
            std::string path = fileName;
            if (path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".lnk") == 0) path = ResolveShellLink(path);
            if (!path.empty() && !FolderExists(path)) {
                format_ = PreviewFormat(saveDialog_, filterIndex);
                loaded_ = ReadDocument(path, format_);
            }
        }
    }
    fileName_ = fileName;
    filterIndex_ = filterIndex;
    firstLine_ = 0;
    if (loaded_ && pictureMode_) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " (%dx%d), ", picture_->GetWidth(), picture_->GetHeight());
        caption_ = buffer + GetFileSizeText(fileName_);
    } else {
        caption_.clear();
    }
    Layout();
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void TFilePreviewPanel::OpenViewer() {
    if (!loaded_) return;
    if (pictureMode_) {
        if (picture_) ShowPicturePreview(*picture_, fileName_, true);
        return;
    }
    const uint8_t mode = CurrentPreviewMode();
    if (mode == pmNone || mode == pmProperties || readPath_.empty()) return;
    if (!fullDoc_) {
        auto full = std::make_unique<TDocPreviewer>();
        bool ok = false;
        try {
            ok = full->LoadDocument(readPath_, format_);
        } catch (...) {
            ok = false;
        }
        if (!ok || !full->Doc) return;
        full->Doc->CloseFile();
        fullDoc_ = std::move(full);
    }
    ShowDocPreviewWindow(*fullDoc_);
}

void TFilePreviewPanel::ModeChanged(uint8_t mode) {
    if (mode > pmProperties) return;
    if (mode != CurrentPreviewMode()) loaded_ = false;
    CurrentPreviewMode() = mode;
    if (modeList_) SendMessageW(modeList_, CB_SETCURSEL, mode, 0);
    const std::string file = fileName_;
    fileName_.clear();
    ShowFile(file, filterIndex_);
}

void TFilePreviewPanel::ScrollBy(int32_t lines) {
    if (!pictureMode_ && CurrentPreviewMode() == pmPageLayout && previewer_) {
        const int32_t height = std::max<int32_t>(1, ShownArea().Height());
        // The pages the move reaches are laid out first, so that the limit knows them.
        const int32_t target = std::max(0, pageScroll_ + lines * height / 20);
        previewer_->PaintPageView(nullptr, 0, 0, 0, height, target);
        pageScroll_ = std::clamp(target, 0, previewer_->PageViewScrollLimit(height));
        if (window_) InvalidateRect(window_, nullptr, FALSE);
        return;
    }
    const int32_t count = static_cast<int32_t>(lines_.size());
    firstLine_ = std::clamp(firstLine_ + lines, 0, std::max(0, count - 1));
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void TFilePreviewPanel::Paint(HDC target) {
    RECT client{};
    GetClientRect(window_, &client);
    // Drawn off the screen and copied in one piece, so that scrolling does not flicker.
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    const TRect area = ShownArea();
    RECT inner{area.left - 2, area.top - 2, area.right + 2, area.bottom + 2};
    DrawEdge(dc, &inner, BDR_SUNKENOUTER | BDR_RAISEDINNER, BF_RECT);
    RECT shown{area.left, area.top, area.right, area.bottom};
    const uint8_t mode = CurrentPreviewMode();
    const bool showing = loaded_ && (pictureMode_ || mode != pmNone);
    if (!caption_.empty()) {
        RECT label{ScaleToScreenDpi(6), ScaleToScreenDpi(6), client.right, ScaleToScreenDpi(6) + ScaleToScreenDpi(23)};
        const std::wstring text = Wide(caption_);
        DrawTextW(dc, text.c_str(), -1, &label, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
    if (!showing) {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(dc, L"(None)", -1, &shown, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (pictureMode_) {
        const int w = picture_->GetWidth(), h = picture_->GetHeight();
        const int aw = std::max(1, area.Width()), ah = std::max(1, area.Height());
        int dw = w, dh = h;
        if (w > aw || h > ah) {
            // The larger of the two ratios decides; at least 2 x 2 pixels.
            const double factor = std::max(static_cast<double>(h) / ah, static_cast<double>(w) / aw);
            dw = std::max(2, static_cast<int>(w / factor + 0.5));
            dh = std::max(2, static_cast<int>(h / factor + 0.5));
        }
        const TRect at{area.left + (aw - dw) / 2, area.top + (ah - dh) / 2, area.left + (aw - dw) / 2 + dw,
                       area.top + (ah - dh) / 2 + dh};
        TCanvas canvas;
        canvas.AttachContext(dc);
        SetStretchBltMode(dc, HALFTONE);
        canvas.DrawStretched(at, picture_->GetGraphic());
        canvas.AttachContext(nullptr);
    } else {
        HRGN clip = CreateRectRgn(shown.left, shown.top, shown.right, shown.bottom);
        SelectClipRgn(dc, clip);
        RECT sheet = shown;
        FillRect(dc, &shown, GetSysColorBrush(COLOR_WINDOW));
        InflateRect(&sheet, -4, -4);
        int y = sheet.top;
        if (mode == pmPageLayout) {
            PaintPages(dc, area);
        } else if (mode == pmProperties) {
            const int tab = sheet.left + MulDiv(1728, ScaleToScreenDpi(96), 1440);
            for (const TPreviewPropertyRow& row : properties_) {
                if (y > sheet.bottom) break;
                const std::wstring label = Wide(row.label);
                SetTextColor(dc, kLabelColour);
                TextOutW(dc, sheet.left, y, label.c_str(), static_cast<int>(label.size()));
                const std::wstring value = row.value.empty() ? std::wstring(L"(None)") : row.value;
                SetTextColor(dc, row.value.empty() ? kNoneColour : GetSysColor(COLOR_WINDOWTEXT));
                TextOutW(dc, tab, y, value.c_str(), static_cast<int>(value.size()));
                TEXTMETRICW tm{};
                GetTextMetricsW(dc, &tm);
                y += tm.tmHeight + 2;
            }
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            for (size_t i = static_cast<size_t>(firstLine_); i < lines_.size() && y < sheet.bottom; ++i) {
                RECT r{sheet.left, y, sheet.right, sheet.bottom};
                const std::wstring& text = lines_[i].empty() ? std::wstring(L" ") : lines_[i];
                const int height = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                                             DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
                y += height;
            }
        }
        SelectClipRgn(dc, nullptr);
        DeleteObject(clip);
    }
    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The pages as the page painter draws them, each whole in the area; laid out only as far as they are seen.
void TFilePreviewPanel::PaintPages(HDC dc, const TRect& area) {
    if (!previewer_) return;
    if (area.left != pageViewArea_.left || area.top != pageViewArea_.top || area.right != pageViewArea_.right ||
        area.bottom != pageViewArea_.bottom) {
        previewer_->PreparePageView(area.Width(), area.Height());
        pageViewArea_ = area;
    }
    firstPageShown_ = previewer_->PaintPageView(dc, area.left, area.top, area.right, area.bottom, pageScroll_);
}

intptr_t __stdcall TFilePreviewPanel::WindowProc(HWND window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    return GuardCallback<intptr_t>(0, [&]() -> intptr_t {
        auto* panel = reinterpret_cast<TFilePreviewPanel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (panel) {
            switch (msg) {
                case WM_PAINT: {
                    PAINTSTRUCT ps;
                    HDC dc = BeginPaint(window, &ps);
                    panel->Paint(dc);
                    EndPaint(window, &ps);
                    return 0;
                }
                case WM_ERASEBKGND: return 1;
                case WM_SIZE: panel->Layout(); break;
                case WM_MOUSEWHEEL:
                    panel->ScrollBy(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -3 : 3);
                    return 0;
                case WM_LBUTTONDBLCLK: panel->OpenViewer(); return 0;
                case WM_COMMAND:
                    if (LOWORD(wParam) == kPreviewButtonId && HIWORD(wParam) == BN_CLICKED) {
                        panel->OpenViewer();
                        return 0;
                    }
                    if (LOWORD(wParam) == kModeListId && HIWORD(wParam) == CBN_SELCHANGE) {
                        const auto index = SendMessageW(panel->modeList_, CB_GETCURSEL, 0, 0);
                        if (index >= 0) panel->ModeChanged(static_cast<uint8_t>(index));
                        return 0;
                    }
                    break;
            }
        }
        return DefWindowProcW(window, msg, wParam, lParam);
    });
}
