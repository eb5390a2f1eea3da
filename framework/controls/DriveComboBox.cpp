// TDriveComboBox: the drives of one kind on an owner-drawn "COMBOBOX".
#include <windows.h>

#include <algorithm>

#include "foundation/Format.h"
#include "foundation/Units.h"
#include "framework/controls/DriveLists.h"
#include "graphics/Bitmap.h"
#include "graphics/DrawUtils.h"
#include "graphics/Font.h"
#include "graphics/ServiceBitmap.h"
#include "graphics/SharedGlyphs.h"

namespace {

constexpr int kGlyphRemovable = 3;
constexpr int kGlyphFixed = 2;

int FontLineHeight(TFont& font) {
    HDC dc = MeasuringDC();
    HGDIOBJ old = SelectObject(dc, font.RequireHandle());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    return tm.tmHeight;
}

}  // namespace

int DrawDriveListGlyph(HDC dc, int glyph, int left, int top, int bottom, int height) {
    TBitmap bitmap;
    DrawSharedGlyph(glyph, bitmap, static_cast<TColorValue>(0x80000000u | COLOR_WINDOW));
    const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
    if (w <= 0 || h <= 0) return 0;
    const int drawnH = height > 0 ? height : h;
    const int drawnW = MulDiv(w, drawnH, h);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap.RequireHandle());
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, left, top + (bottom - top - drawnH) / 2, drawnW, drawnH, source, 0, 0, w, h, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return drawnW;
}

const TClassInfo& TDriveComboBox::StaticClass() {
    static const TClassInfo info("TDriveComboBox", &TWinControl::StaticClass(), ClassCreator<TDriveComboBox>());
    return info;
}

TDriveComboBox::TDriveComboBox(TComponent* owner) : TWinControl(owner) {
    SetBounds(Left(), Top(), 145, 22);
    SetTabStop(true);
}

TDriveComboBox::~TDriveComboBox() {
    if (dirList_) dirList_->driveBox_ = nullptr;
}

void TDriveComboBox::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "COMBOBOX");
    params.style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL;
}

void TDriveComboBox::CreateWnd() {
    TWinControl::CreateWnd();
    BuildList();
    const char drive = drive_;
    drive_ = 0;
    if (drive) SetDrive(drive);
}

void TDriveComboBox::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TWinControl::ComponentNotify(component, operation);
    if (operation == opRemove && component == dirList_) dirList_ = nullptr;
}

int TDriveComboBox::ItemCount() const {
    return HandleAllocated() ? static_cast<int>(SendMessageA(Handle(), CB_GETCOUNT, 0, 0)) : 0;
}

std::string TDriveComboBox::ItemText(int index) const {
    const auto length = SendMessageA(Handle(), CB_GETLBTEXTLEN, index, 0);
    if (length < 0) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(strlen(text.c_str()));
    return text;
}

intptr_t TDriveComboBox::ItemObject(int index) const {
    return SendMessageA(Handle(), CB_GETITEMDATA, index, 0);
}

int TDriveComboBox::ItemIndex() const {
    return HandleAllocated() ? static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0)) : -1;
}

void TDriveComboBox::BuildList() {
    HWND h = GetHandle();
    SendMessageA(h, CB_RESETCONTENT, 0, 0);
    driveSet_ = QueryLogicalDrives();
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        if (!(driveSet_ & (1u << (letter - 'A')))) continue;
        const uint32_t type = QueryDriveType(letter);
        if (type == DRIVE_CDROM) continue;
        const bool removable = QueryIsRemovable(letter);
        if (removable ? kind_ == dkFixed : kind_ == dkRemovable) continue;
        std::string description;
        std::string name;
        if (type == DRIVE_REMOTE && QueryRemoteName(letter, name)) {
            description = name;
        } else if (QueryVolumeLabel(letter, name) && !name.empty()) {
            description = "[" + name + "]";
        }
        const std::string text = std::string(1, letter) + ": " + LowerAsciiKeepDbcs(description);
        const auto index = SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (index >= 0) SendMessageA(h, CB_SETITEMDATA, index, removable ? kGlyphRemovable : kGlyphFixed);
    }
}

void TDriveComboBox::SetDrive(char letter) {
    const char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    if (ItemIndex() >= 0 && drive_ && static_cast<char>(drive_ - 32) == upper) return;
    drive_ = (upper >= 'A' && upper <= 'Z') ? static_cast<char>(upper + 32) : letter;
    if (HandleAllocated()) {
        for (int i = 0; i < ItemCount(); ++i) {
            const std::string text = ItemText(i);
            if (text.size() >= 2 && (text[0] == upper || text[0] == upper + 32) && text[1] == ':') {
                SendMessageA(Handle(), CB_SETCURSEL, i, 0);
                break;
            }
        }
    }
    if (dirList_) dirList_->SetDrive(letter);
    if (HandleAllocated()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    if (dirList_) dirList_->driveBox_ = nullptr;
    dirList_ = list;
    if (list) {
        list->driveBox_ = this;
        NotifyOnFree(list);
    }
}

void TDriveComboBox::DrawItem(const void* drawItem) {
    const auto& item = *static_cast<const DRAWITEMSTRUCT*>(drawItem);
    if (static_cast<int>(item.itemID) < 0) return;
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    const int left = item.rcItem.left + ScaleForLargeFont(2);
    const int width = DrawDriveListGlyph(dc, static_cast<int>(item.itemData), left, item.rcItem.top,
                                         item.rcItem.bottom, ScaleToScreenDpi(11));
    RECT text = item.rcItem;
    text.left = left + width + ScaleForLargeFont(6);
    HGDIOBJ old = SelectObject(dc, Font().RequireHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const std::string caption = ItemText(static_cast<int>(item.itemID));
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old);
}

void TDriveComboBox::Dispatch(TMessage& m) {
    switch (m.msg) {
        case RM_DRAWITEM:
            DrawItem(reinterpret_cast<const void*>(m.lParam));
            m.result = 1;
            return;
        case RM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(m.lParam);
            measure->itemHeight = static_cast<UINT>(std::max(FontLineHeight(Font()), ScaleToScreenDpi(16)) + 2);
            m.result = 1;
            return;
        }
        case RM_COMMAND:
            if (HIWORD(m.wParam) == CBN_SELCHANGE) {
                const int index = ItemIndex();
                if (index >= 0) {
                    const std::string text = ItemText(index);
                    if (!text.empty()) SetDrive(text[0]);
                }
                return;
            }
            break;
    }
    TWinControl::Dispatch(m);
}
