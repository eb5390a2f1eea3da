// Loading the source of a paste into its scratch document: a file, one character, RTF held in memory, or the
// clipboard's text, rich text or picture. Plain text is read as RTF that holds it, so every source goes through
// the one reader and the one fragment builder.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/paste/PasteInternal.h"
#include "editing/commands/PictureShapes.h"
#include "editing/paste/PastePicture.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"

using namespace paste_internal;

namespace {

// Nothing but its paragraph mark, if it has one. A tab or a no-break space alone is content: the text as shown
// trims it away, so the character itself is asked.
bool IsEmptyParAt(TDoc& doc, int32_t par) {
    const int32_t length = doc.GetParLength(par);
    if (length == 0) return true;
    if (length > 1) return false;
    const uint8_t only = doc.GetPar(par)->GetCharClass(0);
    return only == scParEnd || only == scSectionBreak || only == scCellEnd || only == scRowEnd;
}


bool IsTextLike(uint32_t f) {
    return f == CF_TEXT || f == CF_UNICODETEXT || f == RichTextFormat() || f == HtmlFormat() ||
           f == FileGroupFormat();
}

}  // namespace

namespace paste_internal {

// RTF that holds the text: one paragraph per line end (CR LF, CR or LF), characters above 127 as \u.
std::string TextAsRtf(const std::wstring& text) {
    std::string rtf = "{\\rtf1\\ansi\\deff0\\uc1 ";
    rtf.reserve(text.size() + 64);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' || c == L'\n') {
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            rtf += "\\par ";
        } else if (c == L'\\' || c == L'{' || c == L'}') {
            rtf += '\\';
            rtf += static_cast<char>(c);
        } else if (c == L'\t') {
            rtf += "\\tab ";
        } else if (c < 32) {
            continue;
        } else if (c < 128) {
            rtf += static_cast<char>(c);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<int16_t>(c)));
            rtf += buf;
        }
    }
    rtf += "}";
    return rtf;
}

void TPasteRun::OpenSource(int32_t par, bool tablesAllowed) {
    Info = TSourceInfo{};
    Source = std::make_unique<TDoc>(true);
    Source->TableSelKind = 255;
    const TStory story = Doc.GetStoryOfPar(par);
    if (story != stMain) Source->SetStateFlag(sfSrcOutsideMain, true);
    if (story == stHeadersFooters) Source->SetStateFlag(sfSrcInHeaderFooter, true);
    if (story == stFootnotes || story == stEndnotes) Source->SetStateFlag(sfSrcInNote, true);
    if (!tablesAllowed) Source->SetStateFlag(sfSrcNoTables, true);
    if (Mode == pmFillCells) Source->SetStateFlag(sfSrcFillCells, true);
    bool inTable = false;
    if ((Data.Options & poAtCaret) || !Doc.HasSelection()) {
        inTable = Doc.GetPar(par)->Format.InTable != 0;
    } else {
        for (int i = 0; i < Doc.Selection->GetCount(); ++i)
            if (Doc.GetPar(Doc.Selection->GetRange(i)->StartPos.ParIndex)->Format.InTable) inTable = true;
    }
    if (inTable) Source->SetStateFlag(sfSrcInTable, true);

    Info.Failed = false;
    switch (Data.SourceKind) {
    case psFile: LoadFile(); break;
    case psCharacter: LoadCharacter(); break;
    default: LoadClipboard(); break;
    }
    if (Info.Failed) return;
    // Our own RTF does not name the table-selection kind; the copy's one-byte marker does.
    if (Source->TableSelKind == 255 && Data.SourceKind == psClipboard && ClipHas(TableSelectionFormat()))
        if (auto* block = static_cast<HGLOBAL>(Answers<TPasteServices>().clipData(TableSelectionFormat())))
            if (GlobalSize(block) >= 1)
                if (const auto* kind = static_cast<const uint8_t*>(GlobalLock(block))) {
                    if (*kind <= 3) Source->TableSelKind = *kind;
                    GlobalUnlock(block);
                }
    if (Source->GetParCount() == 0 || (Source->GetStoryLastPar(stMain) == 0 && IsEmptyParAt(*Source, 0) &&
                                      Source->Shapes.Count() == 0)) {
        Info.Failed = true;
        return;
    }
    if (Info.ParCount > 1 || Source->GetStoryLastPar(stMain) > 0) {
        Info.Lists = Source->AutoLists.Count() > 0;
        if (Source->GetPar(0)->Format.InTable) {
            TDocRangeRec table{};
            Source->GetTableRange(0, table);
            const int32_t last = Source->GetStoryLastPar(stMain);
            Info.WholeTable = table.StartPos.ParIndex == 0 &&
                              (table.EndPos.ParIndex >= last ||
                               (table.EndPos.ParIndex == last - 1 && Source->GetPar(last)->GetCharCount() <= 1));
        }
    }
}

void TPasteRun::LoadFile() {
    if (GetPictureFileKind(Data.Path) != pfkNone) {
        TShape* shape = CreatePictureShape(*Source, Data.Path, pfkDetect, psfSilent);
        if (!shape) {
            Info.Failed = true;
            return;
        }
        Source->GetPar(0)->AppendObjectChar(ckAnchoredObject, shape->Handle());
        FitToAvailableSize(*shape);
        Info.Picture = true;
        Info.Format = CF_DIB;
        return;
    }
    const auto open = Answers<TPasteServices>().openFile;
    int32_t format = Data.FileFormat;
    int32_t pars = 0;
    if (!open || !open(*Source, Data.Path, format, pars)) {
        Info.Failed = true;
        return;
    }
    Info.Format = format < 6 ? RichTextFormat() : CF_UNICODETEXT;
    if (format >= 6) PlainText = true;
    Info.ParCount = pars;
}

// One character as the source's only content: a special character when it has an internal code, a byte when
// it is ASCII or Latin-1, else a UTF-16 unit. The code page able to show it is remembered for its font.
void TPasteRun::LoadCharacter() {
    const wchar_t c = static_cast<wchar_t>(Data.Character & 0xFFFF);
    if (c == 0) {
        Info.Failed = true;
        return;
    }
    CharCodePage = Data.KeyboardText == kTypedOnKeyboard ? static_cast<int32_t>(GetACP())
                                     : static_cast<int32_t>(GetCharCodePage(c, static_cast<TCodePage>(0x80000000)));
    TPar* par = Source->GetPar(0);
    const uint8_t special = UnicodeToSpecialCode(c);
    if (special != kNotSpecialChar) {
        par->AppendSpecialChar(special);
    } else if (c < 256) {
        const char byte = static_cast<char>(c);
        par->AppendText(std::string_view(&byte, 1));
    } else {
        par->AppendUnicodeChar(static_cast<uint16_t>(c));
    }
    par->ContentChanged();
    Info.ParCount = 0;
    Info.Format = CF_UNICODETEXT;
    // Typed in the destination's typing format, then given its font.
    PlainText = true;
    PlainSourceText.assign(1, c);
}

// The clipboard's format by the paste's order of preference: rich text, HTML, files or a picture, then text.
void TPasteRun::LoadClipboard() {
    uint32_t format = 0;
    if (Data.SourceKind == psMemory) {
        format = RichTextFormat();
    } else if (Data.ClipFormat != 0 && ClipHas(static_cast<uint32_t>(Data.ClipFormat))) {
        format = static_cast<uint32_t>(Data.ClipFormat);
    } else if (PlainText) {
        const auto text = Answers<TPasteServices>().clipTextFormat;
        const int32_t f = text ? text() : -1;
        format = f > 0 ? static_cast<uint32_t>(f) : 0;
    } else if (const auto best = Answers<TPasteServices>().clipBestFormat) {
        format = best();
    }
    if (format == 0) {
        Info.Failed = true;
        return;
    }
    Info.Format = format;
    if (IsTextLike(format)) {
        LoadClipboardData();
        if (Info.Failed) return;
        if (Data.SourceKind == psClipboard && IsEmptyParAt(*Source, 0) &&
            Source->GetStoryLastPar(stMain) == 0 && ClipHas(CF_DIB))
            Info.Format = CF_DIB;
        if (Data.ClipFormat == 0 && !IsTextLike(Info.Format)) LoadClipboardPicture();
    } else {
        LoadClipboardPicture();
    }
}

void TPasteRun::LoadClipboardData() {
    uint32_t format = Info.Format;
    TMemory bytes;
    if (Data.SourceKind == psMemory) {
        if (!Data.Content) {
            Info.Failed = true;
            return;
        }
        bytes.Assign(*Data.Content);
    } else if (format == FileGroupFormat()) {
        std::string url;
        const auto shortcut = Answers<TPasteServices>().clipShortcutUrl;
        if (!shortcut || !shortcut(url) || url.empty()) {
            Info.Failed = true;
            return;
        }
        PlainSourceText.assign(url.begin(), url.end());
        PlainText = true;
    } else if (ClipBytesFormat == format && ClipBytes.Length() > 0) {
        bytes.Assign(ClipBytes);
    } else {
        const auto get = Answers<TPasteServices>().clipDataWithFallback;
        auto* block = static_cast<HGLOBAL>(get ? get(format) : nullptr);
        const SIZE_T size = block ? GlobalSize(block) : 0;
        const void* p = block && size ? GlobalLock(block) : nullptr;
        if (!p) {
            Info.Failed = true;
            return;
        }
        bytes.SetData(p, static_cast<int32_t>(std::min<SIZE_T>(size, 0x7FFFFFF0)));
        GlobalUnlock(block);
        ClipBytes.Assign(bytes);
        ClipBytesFormat = format;
        Info.Format = format;
    }

    std::string rtf;
    const uint8_t* data = bytes.Data();
    int32_t length = bytes.Length();
    if (format == CF_UNICODETEXT || format == CF_TEXT || format == FileGroupFormat()) {
        if (format == CF_UNICODETEXT) {
            const auto* w = reinterpret_cast<const wchar_t*>(data);
            const int32_t n = length / 2;
            PlainSourceText.assign(w, std::find(w, w + n, L'\0'));
        } else if (format == CF_TEXT) {
            const auto* a = reinterpret_cast<const char*>(data);
            const int32_t n = static_cast<int32_t>(std::find(a, a + length, '\0') - a);
            PlainSourceText.assign(static_cast<size_t>(n), L'\0');
            const int w = MultiByteToWideChar(CP_ACP, 0, a, n, PlainSourceText.data(), n);
            PlainSourceText.resize(static_cast<size_t>(std::max(w, 0)));
        }
        rtf = TextAsRtf(PlainSourceText);
        data = reinterpret_cast<const uint8_t*>(rtf.data());
        length = static_cast<int32_t>(rtf.size());
    } else {
        // Rich text and HTML are read up to their terminating zero, or to the block's end when a program left
        // it out.
        length = static_cast<int32_t>(std::find(data, data + length, 0) - data);
    }
    const int32_t formatId = Data.SourceKind != psMemory && format == HtmlFormat() ? kClipboardHtmlFormatId : 0;
    const auto open = Answers<TPasteServices>().openMemory;
    int32_t pars = 0;
    TPasteDestinationScope destination(Doc);
    if (length <= 0 || !open || !open(*Source, data, length, formatId, pars)) {
        Info.Failed = true;
        return;
    }
    Info.ParCount = pars;
}

}  // namespace paste_internal
