// The tooltip rules of the document window: links, bookmark references, notes and the page gap.
#include "docwindow/DocHints.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "foundation/Constants.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StrUtils.h"
#include "foundation/strings/StringList.h"

namespace {

const wchar_t kCtrlClickLine[] = L"\r\rUse Ctrl+Click to follow hyperlink";

bool LinkHasSwitch(const TField& field, const wchar_t* name) {
    for (const TFieldToken& token : TokenizeFieldInstr(field.Instruction))
        if (!token.Quoted && token.Text.size() == 2 && token.Text[0] == L'\\' &&
            towlower(token.Text[1]) == towlower(name[1]))
            return true;
    return false;
}

// The first argument of a reference field (PAGEREF, NOTEREF): the bookmark it names.
std::wstring RefBookmarkName(const TField& field) {
    const std::vector<std::wstring> words = SplitFieldInstr(field.Instruction);
    for (const std::wstring& w : words)
        if (!w.empty() && w[0] != L'\\') return w;
    return {};
}

TField* BookmarkNamed(TDoc& doc, const std::wstring& name) {
    const std::string narrow = WideToCodePage(name, DefaultCodePage());
    const TStringList& list = doc.GetBookmarkList();
    for (int i = 0; i < list.Count(); ++i)
        if (CompareTextLoc(list.Get(i), narrow) == 0) return static_cast<TField*>(list.GetObject(i));
    return nullptr;
}

std::wstring HintParText(TDoc& doc, int32_t par, int32_t from, int32_t to) {
    TDocRangeRec range{};
    range.StartPos = {par, from, -1, kLineToLookUp};
    range.EndPos = {par, to, -1, kLineToLookUp};
    std::wstring text;
    doc.GetRangeTextInParW(range, tfPlain, text);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return text;
}

int32_t HintTextEnd(TDoc& doc, int32_t par) {
    const TPar* p = doc.GetPar(par);
    int32_t n = p->GetCharCount();
    // The paragraph's own mark is no text.
    while (n > 0) {
        const uint8_t c = p->GetCharClass(n - 1);
        if (c != scParEnd && c != scCellEnd && c != scRowEnd && c != scSectionBreak) break;
        --n;
    }
    return n;
}

// The sentence after the range in its paragraph; the range itself when none follows.
TDocRangeRec SentenceAfter(TDoc& doc, const TDocRangeRec& sentence) {
    const int32_t par = sentence.EndPos.ParIndex;
    if (par != sentence.StartPos.ParIndex) return sentence;
    const TPar* p = doc.GetPar(par);
    const int32_t end = HintTextEnd(doc, par);
    int32_t at = sentence.EndPos.CharIndex;
    while (at < end && p->GetCharClass(at) == ' ') ++at;
    if (at >= end) return sentence;
    TDocRangeRec next{};
    doc.GetSentenceRange({par, at, -1, kLineToLookUp}, next);
    return CompareDocPos(next.StartPos, sentence.StartPos) > 0 ? next : sentence;
}

std::wstring TrimToHintLimit(std::wstring text, size_t limit) {
    TrimSpacesW(text);
    if (text.size() > limit) text.resize(limit);
    TrimSpacesW(text);
    return text;
}

// A hyperlink, or a page reference that links (\h): the text its hint shows, before the Ctrl+Click line.
std::wstring LinkHintText(TDoc& doc, const TField& field) {
    if (field.Type == ftPageRef) {
        const std::wstring bookmark = RefBookmarkName(field);
        return bookmark.empty() ? std::wstring() : BookmarkHintText(doc, bookmark);
    }
    const THyperlinkInstr link = ParseHyperlinkInstr(field.Instruction);
    if (!link.Tooltip.empty()) return link.Tooltip;
    if (link.Bookmark.empty()) return link.Address;
    if (!link.Address.empty()) return link.Address + L"#" + link.Bookmark;
    return BookmarkHintText(doc, link.Bookmark);
}

// The note body a note reference, or a NOTEREF field with \h through the bookmark it names, stands for.
TField* HintNoteBody(TDoc& doc, const TDocHitTestRec& r) {
    if (r.NoteRefField) return r.NoteRefField->Partner;
    if (!r.Field || r.Field->Type != ftNoteRef || !LinkHasSwitch(*r.Field, L"\\h")) return nullptr;
    TField* bookmark = BookmarkNamed(doc, RefBookmarkName(*r.Field));
    TDocRangeRec range{};
    if (!bookmark || !doc.GetFieldRange(bookmark, range)) return nullptr;
    for (int32_t step = 0; step < 2; ++step) {
        TDocPosRec at = range.StartPos;
        at.CharIndex += step;
        if (TField* ref = doc.GetFieldAt(at, nullptr, nullptr, 255, fkNoteReference)) return ref->Partner;
    }
    return nullptr;
}

}  // namespace

std::wstring BookmarkHintText(TDoc& doc, const std::wstring& name) {
    const std::wstring missing = L"#" + name;
    TField* bookmark = BookmarkNamed(doc, name);
    TDocRangeRec range{};
    if (!bookmark || !doc.GetFieldRange(bookmark, range)) return missing;
    const TDocPosRec start = range.StartPos;
    if (start.ParIndex < 0 || start.ParIndex >= doc.GetParCount()) return missing;
    TDocRangeRec sentence{};
    doc.GetSentenceRange(start, sentence);
    if (sentence.EndPos.ParIndex != start.ParIndex) sentence.EndPos = {start.ParIndex, HintTextEnd(doc, start.ParIndex), -1, kLineToLookUp};
    // A heading's or list item's own number ("2.") is no sentence worth showing: the one after it is.
    const int32_t length = sentence.EndPos.CharIndex - sentence.StartPos.CharIndex;
    if (length > 1) {
        const std::wstring text = HintParText(doc, start.ParIndex, sentence.StartPos.CharIndex, sentence.EndPos.CharIndex - 1);
        const TWordRec word{sentence.StartPos, length - 1};
        if (doc.IsNumberWord(word, WideToCodePage(text, DefaultCodePage()))) sentence = SentenceAfter(doc, sentence);
    }
    const int32_t parEnd = HintTextEnd(doc, start.ParIndex);
    if (parEnd - sentence.EndPos.CharIndex <= static_cast<int32_t>(kBookmarkHintLimit))
        sentence.EndPos.CharIndex = parEnd;
    std::wstring text = HintParText(doc, start.ParIndex, sentence.StartPos.CharIndex, sentence.EndPos.CharIndex);
    if (start.CharIndex == 0) {
        std::wstring label;
        doc.GetPar(start.ParIndex)->GetListLabelText(label);
        text = label + text;
    }
    text = TrimToHintLimit(text, kBookmarkHintLimit);
    return text.empty() ? missing : text;
}

std::wstring NoteHintText(TDoc& doc, TField* noteBody) {
    TDocRangeRec range{};
    if (!noteBody || !doc.GetFieldRange(noteBody, range)) return {};
    const int32_t first = std::max(0, range.StartPos.ParIndex);
    const int32_t last = std::min(range.EndPos.ParIndex, doc.GetParCount() - 1);
    std::wstring text;
    for (int32_t par = first; par <= last && par < first + kNoteHintParagraphs; ++par) {
        const TPar* p = doc.GetPar(par);
        int32_t from = par == first ? std::max(0, range.StartPos.CharIndex) : 0;
        const int32_t to = par == range.EndPos.ParIndex ? std::min(range.EndPos.CharIndex, HintTextEnd(doc, par))
                                                         : HintTextEnd(doc, par);
        // The note's own number (a mark, or a symbol standing for it) is not its text.
        if (par == first)
            while (from < to && p->GetCharClass(from) == scNoteReference) ++from;
        if (par != first) text += L'\r';
        text += HintParText(doc, par, from, std::max(from, to));
        if (text.size() > kNoteHintLimit + 1) break;
    }
    TrimSpacesW(text);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    if (text.size() > kNoteHintLimit) {
        text.resize(kNoteHintLimit);
        text += L"...";
    }
    return text;
}

TDocHint DocHintFor(TDoc& doc, const TDocHitTestRec& r, bool ctrlClickFollows, bool whiteSpaceHidden) {
    TDocHint hint;
    if (HasTextPos(r)) {
        TField* link = r.Hyperlink;
        if (!link && r.Field && r.Field->Type == ftPageRef && LinkHasSwitch(*r.Field, L"\\h")) link = r.Field;
        if (link) {
            hint.Show = true;
            hint.Reshow = kLinkHintPauseMs;
            if (doc.HasSelection()) return hint;
            hint.Data = link;
            hint.Text = LinkHintText(doc, *link);
            if (ctrlClickFollows && !hint.Text.empty()) hint.Text += kCtrlClickLine;
            return hint;
        }
        if (TField* note = HintNoteBody(doc, r)) {
            hint.Text = NoteHintText(doc, note);
            hint.Data = note;
            hint.Show = !hint.Text.empty();
            hint.Reshow = hint.Show ? kLinkHintPauseMs : 0;
        }
        return hint;
    }
    if (!r.Box && r.OnPageGap) {
        hint.Show = true;
        hint.Reshow = kPageGapHintPauseMs;
        hint.Text = whiteSpaceHidden ? L"Double-click to show white space" : L"Double-click to hide white space";
    }
    return hint;
}
