// TMemo, the multi-line edit, and TMemoStrings, its lines as a string list read from and written to
// the window.
// The string list's header comes before the system's, whose GetObject macro would rename its method.
#include "framework/controls/Edit.h"

#include <windows.h>

#include <string>
#include <vector>

#include "framework/components/PublishedTypes.h"

namespace {

// The names stand in the order of the kScrollStyles entries in FillWindowParams, so the two lists
// have to change together.
const TTypeInfo* ScrollStyleType() {
    static const TTypeInfo* t = MakeEnumType("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return t;
}

// Every lone CR or LF as CR LF, as the window keeps them.
std::string AdjustLineBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            out += "\r\n";
            // A CR LF pair counts as one break, so its LF is skipped. "a\rb\n\r\nc" becomes
            // "a\r\nb\r\n\r\nc".
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The longest line Get reads; longer ones come back cut.
constexpr int kLineBufferSize = 4096;

// The lines of a memo's stored text, while it has no window; an empty last line does not count, as in
// the window.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Only CR LF separates lines here. "a\r\n\r\nb" gives "a", "" and "b"; with "a\r\n" the start
    // reaches the size after "a", so no empty line follows.
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The last line gets its break too, so SplitLines gives back the same list even when that line is
// empty: "a" and "" become "a\r\n\r\n", which splits into "a" and "" again.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

// ---------------------------------------------------------------- TMemo

const TClassInfo& TMemo::StaticClass() {
    static const TClassInfo info(
        "TMemo", &TEdit::StaticClass(), ClassCreator<TMemo>(),
        {Published<&TMemo::GetLines>("Lines", StringsType()),
         Published<&TMemo::scrollBars_, &TMemo::SetScrollBars>("ScrollBars", ScrollStyleType())});
    return info;
}

TMemo::TMemo(TComponent* owner) : TEdit(owner), lines_(std::make_unique<TMemoStrings>(this)) {
    SetAutoSizeField(false);
    SetControlStyle(ControlStyle() & ~csFixedHeight);
}

TMemo::~TMemo() = default;

// The list object made in the constructor stays for the memo's whole life: new lines go through
// Assign, and null leaves the present ones alone.
void TMemo::SetLines(TStrings* lines) {
    if (lines) lines_->Assign(lines);
}

void TMemo::FillWindowParams(TWindowParams& params) {
    TEdit::FillWindowParams(params);
    static const uint32_t kScrollStyles[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
    // Without ES_AUTOHSCROLL a multi-line edit that has no horizontal scroll bar wraps its lines.
    // The mask keeps the index within the four entries.
    params.style =
        (params.style & ~static_cast<uint32_t>(ES_AUTOHSCROLL)) | ES_MULTILINE | kScrollStyles[scrollBars_ & 3];
}

// The window starts empty and takes its text afterwards, so that line breaks survive the creation.
void TMemo::CreateWindowHandle(const TWindowParams& params) {
    TWindowParams untitled = params;
    // The text is held in its own string before the caption is blanked, and a null caption counts
    // as empty.
    const std::string text = params.caption ? params.caption : "";
    untitled.caption = "";
    TEdit::CreateWindowHandle(untitled);
    if (HandleAllocated() && !text.empty())
        SendMessageA(Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemo::SetScrollBars(TScrollStyle value) {
    if (value == scrollBars_) return;
    scrollBars_ = value;
    // The scroll bars are window styles that FillWindowParams sets at creation, so a new value
    // needs a new window.
    RecreateWnd();
}

void TMemo::KeyPress(char& key) {
    TEdit::KeyPress(key);
    // The key is tested after TEdit has had it, so a key changed there is judged by its new value.
    // Zero drops the Enter.
    if (key == '\r' && ReadOnly()) key = 0;
}

void TMemo::Dispatch(TMessage& m) {
    if (m.msg == WM_GETDLGCODE) {
        // TEdit fills in the result first, then bits are taken out of it: Tab is not claimed, so
        // it can move the focus on, and a read-only memo gives up its claim to all keys as well.
        TEdit::Dispatch(m);
        m.result &= ~static_cast<intptr_t>(DLGC_WANTTAB);
        if (ReadOnly()) m.result &= ~static_cast<intptr_t>(DLGC_WANTALLKEYS);
        return;
    }
    TEdit::Dispatch(m);
}

// ---------------------------------------------------------------- TMemoStrings

// Without a window the lines live in the memo's stored text, so lines given to a memo before it is
// shown (a form resource's, a dialog's) are kept.
int TMemoStrings::GetCount() const {
    if (!memo_->HandleAllocated()) return static_cast<int>(SplitLines(memo_->GetCaption()).size());
    HWND window = memo_->Handle();
    // An edit window reports at least one line even when empty, and counts each row of a wrapped
    // line. EM_LINELENGTH wants a character position, not a line number, hence the EM_LINEINDEX
    // before it. For "a\r\n" the window says 2, the last line starts at 3 with length 0, and the
    // result is 1.
    int count = static_cast<int>(SendMessageA(window, EM_GETLINECOUNT, 0, 0));
    const LRESULT lastStart = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(count - 1), 0);
    if (count > 0 && lastStart >= 0 && SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0)
        --count;
    return count;
}

const std::string& TMemoStrings::Get(int index) const {
    // The result refers to line_, which the next call overwrites, so a caller who needs two lines
    // at once must copy the first. An index past the end gives an empty string.
    line_.clear();
    if (!memo_->HandleAllocated()) {
        const std::vector<std::string> lines = SplitLines(memo_->GetCaption());
        if (index >= 0 && index < static_cast<int>(lines.size()))
            line_ = lines[static_cast<size_t>(index)].substr(0, kLineBufferSize);
        return line_;
    }
    // EM_GETLINE reads the buffer's size from its first word and writes no terminating zero, so
    // the length comes from the returned count, capped at the buffer size.
    char buffer[kLineBufferSize + 1] = {};
    *reinterpret_cast<WORD*>(buffer) = kLineBufferSize;
    const LRESULT n =
        SendMessageA(memo_->Handle(), EM_GETLINE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    if (n > 0) line_.assign(buffer, static_cast<size_t>(n < kLineBufferSize ? n : kLineBufferSize));
    return line_;
}

void TMemoStrings::Put(int index, const std::string& s) {
    if (!memo_->HandleAllocated()) {
        std::vector<std::string> lines = SplitLines(memo_->GetCaption());
        if (index < 0 || index >= static_cast<int>(lines.size())) return;
        lines[static_cast<size_t>(index)] = s;
        memo_->SetText(JoinLines(lines));
        return;
    }
    HWND window = memo_->Handle();
    const LRESULT start = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    if (start < 0) return;
    const LRESULT length = SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    SendMessageA(window, EM_SETSEL, static_cast<WPARAM>(start), start + length);
    SendMessageA(window, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

void TMemoStrings::Insert(int index, const std::string& s) {
    // EM_LINEINDEX takes -1 as the line with the caret, so a negative index must not reach it.
    if (index < 0) return;
    if (!memo_->HandleAllocated()) {
        std::vector<std::string> lines = SplitLines(memo_->GetCaption());
        // An index equal to the number of lines is allowed and appends.
        if (index > static_cast<int>(lines.size())) return;
        lines.insert(lines.begin() + index, s);
        memo_->SetText(JoinLines(lines));
        return;
    }
    HWND window = memo_->Handle();
    LRESULT start = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    std::string text;
    if (start >= 0) {
        text = s + "\r\n";
    } else {
        if (index == 0) return;
        start = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index - 1), 0);
        if (start < 0) return;
        const LRESULT length = SendMessageA(window, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
        // An empty last line is not counted by GetCount, so an index behind it lies past the end
        // of the list and nothing is inserted.
        if (length == 0) return;
        start += length;
        text = "\r\n" + s;
    }
    SendMessageA(window, EM_SETSEL, static_cast<WPARAM>(start), start);
    SendMessageA(window, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMemoStrings::Delete(int index) {
    if (!memo_->HandleAllocated()) {
        std::vector<std::string> lines = SplitLines(memo_->GetCaption());
        if (index < 0 || index >= static_cast<int>(lines.size())) return;
        lines.erase(lines.begin() + index);
        memo_->SetText(JoinLines(lines));
        return;
    }
    HWND window = memo_->Handle();
    const LRESULT start = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index), 0);
    if (start < 0) return;
    LRESULT end = SendMessageA(window, EM_LINEINDEX, static_cast<WPARAM>(index + 1), 0);
    if (end < 0) end = GetWindowTextLengthW(window);
    SendMessageA(window, EM_SETSEL, static_cast<WPARAM>(start), end);
    SendMessageA(window, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
}

void TMemoStrings::Clear() {
    memo_->Clear();
}

// The text comes from the caption rather than from Get, so the line length limit there plays no
// part.
std::string TMemoStrings::GetTextStr() const {
    return memo_->GetCaption();
}

void TMemoStrings::SetTextStr(const std::string& text) {
    // The breaks are adjusted before the comparison, so text that differs from the memo's only in
    // its kind of line break does not set it again.
    const std::string adjusted = AdjustLineBreaks(text);
    if (adjusted == memo_->GetCaption()) return;
    memo_->SetText(adjusted);
}

// Redraw is off while the lines change; afterwards the memo shows itself again and repaints.
void TMemoStrings::SetUpdateState(bool updating) {
    if (!memo_->HandleAllocated()) return;
    SendMessageA(memo_->Handle(), WM_SETREDRAW, updating ? 0 : 1, 0);
    // Turning redraw on does not paint what changed in the meantime, so the repaint is asked for
    // here, after the message.
    if (!updating) {
        memo_->Perform(FM_SHOWINGCHANGED, 0, 0);
        memo_->Invalidate();
    }
}
