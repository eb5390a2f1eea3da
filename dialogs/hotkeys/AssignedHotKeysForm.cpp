/*
 * Collects the assigned keys, shows them in an owner-drawn list and copies them as text.
 * ShowAssignedHotKeys gets the keys from the installed services and hands them to Fill, which
 * keeps the tidied lines in lines_ and puts the same lines in the list box. DrawLine and
 * ClipboardText both read lines_, so Fill must run before the form is shown. Each line holds key
 * and name separated by a tab, which drawing splits into two columns and copying leaves in place.
 */
#include "dialogs/hotkeys/AssignedHotKeysForm.h"

#include <windows.h>

#include <cstring>
#include <memory>

#include "dialogs/format/FormatFormClasses.h"
#include "foundation/strings/StringList.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "graphics/DrawUtils.h"
#include "tools/clipboard/ClipboardManager.h"

namespace {

constexpr int32_t kAssignedItemHeight = 15;

// The clipboard manager's copy when it runs (it owns the program's clipboard data), else a plain one.
void PutTextOnClipboard(const std::string& text) {
    if (TClipboardManager* manager = ClipboardManager()) {
        // When the manager cannot open the clipboard, the copy is dropped and the old contents
        // stay.
        if (!manager->Open(500)) return;
        manager->SetText(text);
        manager->Close();
        return;
    }
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    // CF_TEXT ends at a zero byte, hence the extra one; SetClipboardData needs a movable block.
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        if (char* p = static_cast<char*>(GlobalLock(block))) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(block);
        }
        // On success the system owns the block and it must not be freed here; on failure it is
        // still ours.
        if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

}  // namespace

std::vector<TAssignedHotKeyLine> AssignedHotKeyLines(const std::vector<TAssignedHotKey>& keys) {
    TStringList list;
    for (const TAssignedHotKey& key : keys) {
        const std::string line = key.keyText + "\t" + key.name;
        // The whole line is compared, so a key listed under two names keeps both lines, and a
        // repeat does not change the first one's flag.
        if (list.IndexOf(line) >= 0) continue;
        // The flag travels as the item's object, so sorting moves it together with its line; null
        // means built in.
        list.AddObject(line, reinterpret_cast<void*>(static_cast<uintptr_t>(key.byUser ? 1 : 0)));
    }
    list.Sort();
    std::vector<TAssignedHotKeyLine> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back({list[i], list.GetObject(i) != nullptr});
    return lines;
}

const TClassInfo& TAssignedHotKeysForm::StaticClass() {
    using F = TAssignedHotKeysForm;
    static const TClassInfo info("TAssignedHotKeysForm", &TFormEx::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::HotKeyLbl>("HotKeyLbl"), PublishField<&F::CmdLbl>("CmdLbl"),
                                  PublishField<&F::LstBx>("LstBx"), PublishField<&F::CopyBtn>("CopyBtn"),
                                  PublishField<&F::CloseBtn>("CloseBtn")});
    return info;
}

TAssignedHotKeysForm::TAssignedHotKeysForm(TComponent* owner) : TFormEx(owner) {}

void TAssignedHotKeysForm::AfterFormLoad() {
    TFormEx::AfterFormLoad();
    LstBx->SetStyle(lbOwnerDrawFixed);
    LstBx->SetItemHeight(kAssignedItemHeight);
    LstBx->OnDrawItem = [this](TObject*, int32_t index, const TRect& rect, TOwnerDrawState state) {
        DrawLine(index, rect, state);
    };
    CopyBtn->OnClick = [this](TObject*) { PutTextOnClipboard(ClipboardText()); };
}

void TAssignedHotKeysForm::Fill(const std::vector<TAssignedHotKey>& keys) {
    // lines_ and the list box must keep the same order, because DrawLine uses the item index to
    // look up lines_.
    lines_ = AssignedHotKeyLines(keys);
    TStrings& items = LstBx->Items();
    items.SetUpdateState(true);
    items.Clear();
    for (const TAssignedHotKeyLine& line : lines_) items.Add(line.line);
    items.SetUpdateState(false);
}

std::string TAssignedHotKeysForm::ClipboardText() const {
    std::string text;
    // The separator goes before each line but the first, so the text does not end in CR LF.
    for (const TAssignedHotKeyLine& line : lines_) text += (text.empty() ? "" : "\r\n") + line.line;
    return text;
}

// The key, bold when the user gave it; the name below the commands' label.
void TAssignedHotKeysForm::DrawLine(int32_t index, const TRect& rect, uint32_t state) {
    TControlCanvas& canvas = LstBx->Canvas();
    HDC dc = canvas.RequireHandle();
    const bool selected = (state & ODS_SELECTED) != 0;
    // Painted before the index is checked, so a draw request without an item, as an empty list box
    // can send, still gets its background.
    FillRectColor(dc, RECT{rect.left, rect.top, rect.right, rect.bottom},
                  GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (index < 0 || static_cast<size_t>(index) >= lines_.size()) return;
    SetBkMode(dc, TRANSPARENT);
    const TColorValue textColor = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const std::string& line = lines_[static_cast<size_t>(index)].line;
    const size_t tab = line.find('\t');
    // Remembered because bold is for the key only; the style is put back before the name is drawn
    // and so does not leak into the next item.
    const uint8_t style = canvas.Font().GetStyle();
    canvas.Font().SetColor(textColor);
    if (lines_[static_cast<size_t>(index)].byUser) canvas.Font().SetStyle(style | fsBold);
    canvas.TextOut(rect.left + 5, rect.top + 1, line.substr(0, tab));
    canvas.Font().SetStyle(style);
    // The second column follows the labels' distance: with the labels at 8 and 120, the name
    // starts 117 pixels from the item's left edge.
    if (tab != std::string::npos)
        canvas.TextOut(rect.left + CmdLbl->Left() - HotKeyLbl->Left() + 5, rect.top + 1, line.substr(tab + 1));
}

void ShowAssignedHotKeys() {
    RegisterFormatFormClasses();
    RegisterClassList({&TAssignedHotKeysForm::StaticClass()});
    std::unique_ptr<TAssignedHotKeysForm> form(NewForm<TAssignedHotKeysForm>(nullptr));
    const auto keys = Answers<THotKeyDialogServices>().assignedKeys;
    // Without an installed service the form opens with an empty list.
    form->Fill(keys ? keys() : std::vector<TAssignedHotKey>{});
    form->ShowModal();
}
