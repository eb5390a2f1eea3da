// The RTF reader's destinations that build the document's tables and properties: the dispatch, the font and
// colour tables, the stylesheet, the list table and list overrides, old-style numbering and \info.
#include <algorithm>
#include <cstring>
#include <memory>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/rtf/RtfReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/strings/StrUtils.h"

namespace {

// The number \sbasedon uses for "based on no style"; ReadStyleSheet turns it into -1.
constexpr int32_t kNoBaseStyle = 222;
constexpr size_t kMaxFontTableEntries = 4096;


}  // namespace

// The cursor is on the group's "{"; it is moved past the brace, the optional "\*" and the word.
void TRtfReader::ReadDestination(int index) {
    // Counts the nesting of destinations. The destructor lowers the count on each return and also
    // when a reader throws, so the count cannot drift.
    struct TDepth {
        int& d;
        explicit TDepth(int& depth) : d(++depth) {}
        ~TDepth() { --d; }
    } depth(Depth);
    // Destinations call each other recursively through ReadGroupBody, so the limit bounds the
    // stack. A group that is too deep is passed over whole, from its brace.
    if (index == kRtfNoWord || Depth > kRtfMaxGroupDepth) {
        SkipGroup();
        return;
    }
    Skip(1);
    // Passes "\*", line breaks and spaces, and stops at the backslash of the word itself: in
    // "{\*\listtable" it skips two bytes after the brace and leaves "\listtable" for ScanWord.
    while (Ensure(1) && (*In.Cur == '\\' || *In.Cur == '*' || *In.Cur == '\r' || *In.Cur == '\n' || *In.Cur == ' ')) {
        if (*In.Cur == '\\' && PeekAt(1) != '*') break;
        Skip(*In.Cur == '\\' ? 2 : 1);
    }
    TRtfTokenRec token;
    ScanWord(token);
    TDocProps& props = Doc.DocProps;
    // The choice rests on the index the caller looked up; the token was scanned just to move the
    // cursor past the word.
    switch (index) {
        case rw_fonttbl: ReadFontTable(); return;
        case rw_colortbl: ReadColorTable(); return;
        case rw_stylesheet: ReadStyleSheet(); return;
        case rw_listtable: ReadListTable(); return;
        case rw_listoverride: ReadListOverride(); return;
        case rw_list: ReadListBody(); return;
        case rw_listlevel: ReadListLevel(); return;
        case rw_lfolevel: ReadLfoLevel(); return;
        case rw_listpicture: {
            const uint16_t saved = Flags;
            Flags |= rfListPictures;
            ReadGroupBody(false);
            // Puts back this one bit as it was and keeps whatever the body did to the other flags,
            // so a nested group does not switch it off for the outer one.
            Flags = static_cast<uint16_t>((Flags & ~rfListPictures) | (saved & rfListPictures));
            return;
        }
        case rw_leveltext:
            if (Level) {
                std::wstring text;
                ReadGroupText(nullptr, &text, 0);
                Skip(1);
                // The first character gives the length of the text and is dropped, as is the
                // closing semicolon: "\'02\'00.;" leaves character 0, the place of the level's
                // number, and a full stop.
                if (!text.empty() && text.back() == L';') text.pop_back();
                if (!text.empty()) text.erase(0, 1);
                if (text.size() > 255) text.resize(255);
                // In a list override the text is stored apart with a mark that it was given, so
                // that ReadListOverride can lay it over a copy of the list.
                if (Flags & rfListOverride) {
                    OverrideLevels[std::min(OverrideLevelCount, 8)].Text = text;
                    OverrideLevels[std::min(OverrideLevelCount, 8)].HasText = true;
                } else {
                    Level->LevelText = text;
                }
            } else {
                SkipGroupFromInside();
            }
            return;
        case rw_pn:
            // While the stylesheet is read, the numbering belongs to the style and not to the
            // paragraph.
            ReadParNumbering((Flags & rfStyleMode) && Style ? Style->ParFormat : Par->Format);
            return;
        case rw_listoverridetable: case rw_info: case rw_picprop: case rw_result: case rw_shpinst:
        case rw_shppict: case rw_sp:
            if (index == rw_picprop) {
                const uint16_t saved = Flags;
                // Tells ReadShapeValue that these properties belong to a picture, so they are
                // accepted even where shapes are suppressed.
                Flags |= rfPictureProps;
                ReadGroupBody(false);
                Flags = static_cast<uint16_t>((Flags & ~rfPictureProps) | (saved & rfPictureProps));
            } else {
                ReadGroupBody(false);
            }
            return;
        case rw_title: ReadStringDestination(nullptr, &props.Title); return;
        case rw_subject: ReadStringDestination(nullptr, &props.Subject); return;
        case rw_author: ReadStringDestination(nullptr, &props.Author); return;
        case rw_manager: ReadStringDestination(nullptr, &props.Manager); return;
        case rw_company: ReadStringDestination(nullptr, &props.Company); return;
        case rw_category: ReadStringDestination(nullptr, &props.Category); return;
        case rw_keywords: ReadStringDestination(nullptr, &props.Keywords); return;
        case rw_doccomm: ReadStringDestination(nullptr, &props.Comments); return;
        case rw_operator: ReadStringDestination(nullptr, &props.Auto.LastSavedBy); return;
        case rw_creatim: ReadInfoDate(props.Auto.Created); return;
        case rw_revtim: ReadInfoDate(props.Auto.Revised); return;
        case rw_printim: ReadInfoDate(props.Auto.Printed, false); return;
        case rw_autosavedorigname:
            // The restoring open names the document from the context; a read from memory keeps it directly.
            ReadStringDestination(&Ctx.SafeCopyName, nullptr);
            Doc.FileName = Ctx.SafeCopyName;
            return;
        case rw_autosavedorigfmt: ReadOrigFormat(); return;
        case rw_pntxta: ReadStringDestination(&PnTextAfter, nullptr); return;
        case rw_pntxtb: ReadStringDestination(&PnTextBefore, nullptr); return;
        case rw_sn: ReadStringDestination(&ShapePropName, nullptr); return;
        case rw_field: ReadField(); return;
        case rw_fldinst: ReadFieldInstruction(); return;
        case rw_fldrslt: ReadGroupBody(true); return;
        case rw_object:
            if (SkipText || (Flags & rfFieldInstruction)) SkipGroupFromInside();
            else ReadGroupBody(true);
            return;
        case rw_bkmkstart: ReadBookmarkStart(); return;
        case rw_bkmkend: ReadBookmarkEnd(); return;
        case rw_footnote: ReadFootnote(); return;
        case rw_headerl: ReadHeaderFooter(0); return;
        // The plain word and the right-page word share a slot, so \header and \headerr both fill
        // slot 1.
        case rw_header: case rw_headerr: ReadHeaderFooter(1); return;
        case rw_footerl: ReadHeaderFooter(2); return;
        case rw_footer: case rw_footerr: ReadHeaderFooter(3); return;
        case rw_headerf: ReadHeaderFooter(4); return;
        case rw_footerf: ReadHeaderFooter(5); return;
        case rw_ftnsep: case rw_aftnsep: ReadNoteSeparator(index); return;
        case rw_xe: ReadIndexEntry(); return;
        case rw_ud: ReadUnicodeGroup(); return;
        case rw_upr: ReadUprGroup(); return;
        case rw_pict: ReadPict(); return;
        case rw_shp: ReadShape(); return;
        case rw_shptxt: ReadShapeText(); return;
        case rw_sv: ReadShapeValue(); return;
        case rw_jpegdata: SkipGroupFromInside(); return;  // meaningful only inside \pict
        default: SkipGroupFromInside(); return;
    }
}

// Expects the cursor on the group's brace; a group whose word is no known destination is passed
// over whole.
void TRtfReader::ReadNestedDestination() {
    const int index = LookupDestination();
    if (index != kRtfNoWord)
        ReadDestination(index);
    else
        SkipGroup();
}

// Reads the group's text in the forms asked for; either pointer may be null. The target is
// replaced, not appended to, so an empty group empties it. ReadGroupText stops before the closing
// brace, which the last Skip passes.
void TRtfReader::ReadStringDestination(std::string* narrow, std::wstring* wide) {
    std::string n;
    std::wstring w;
    ReadGroupText(narrow ? &n : nullptr, wide ? &w : nullptr, 0);
    if (narrow) *narrow = n;
    if (wide) *wide = w;
    Skip(1);
}

// ---- fonts

void TRtfReader::ReadFontTable() {
    // Entries gather in a local list, so a table without a usable font leaves Fonts as it was.
    std::vector<TRtfFontEntry> read;
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') {
            Skip(1);
            break;
        }
        if (c == '\r' || c == '\n') {
            Skip(1);
        } else if (IsRtfIgnorableGroup(reinterpret_cast<const char*>(In.Cur), reinterpret_cast<const char*>(In.End))) {
            SkipGroup();
        } else {
            // An entry may be a group of its own or stand bare in the table; ReadFontEntry takes
            // both forms.
            ReadFontEntry(read);
        }
        MaybeRefill();
    }
    if (read.empty()) return;
    TFontManager& fm = FontManager();
    for (TRtfFontEntry& f : read)
        f.FontIndex = fm.GetFontIndexW(f.WideName, f.Charset, true);
    // A copy, because the sort below moves the entries, and the first font of the file must still
    // be known afterwards.
    const TRtfFontEntry firstRead = read.front();
    const TRegFont& reg = fm.RegFontOf(firstRead.FontIndex);
    int32_t current = firstRead.FontIndex;
    // Unless the first font is a symbol font (charset 2), text starts in the same face with
    // charset 0. If the font manager has none, the index found first is kept.
    if (!(reg.matched && reg.family >= 0 && fm.Family(reg.family).charset == 2)) {
        const int32_t ansi = fm.GetFontIndexForCharset(reg.faceGroup, 0);
        if (ansi >= 0) current = ansi;
    }
    // Sorted by font number; entries with the same number keep the file's order.
    std::stable_sort(read.begin(), read.end(),
                     [](const TRtfFontEntry& a, const TRtfFontEntry& b) { return a.Number < b.Number; });
    Fonts = read;
    // Looked up again because the entry's position changed with the sort.
    DefaultFont = FindFontEntry(firstRead.Number);
    // The starting font goes into both the reader's current format and the open paragraph, so the
    // two agree.
    CharFormat[cpFont] = current;
    Par->AppendCharProp(cpFont, current);
}

// Picks the code page for a name's bytes: the file's own for a missing or default charset, or the
// default one when the file names none; 1252 for symbol fonts; otherwise the page that belongs to
// the charset.
uint32_t TRtfReader::NameCodePageOf(int32_t charset) const {
    if (charset == kUndefined || charset == kDefaultGdiCharset) return AnsiCodePage ? AnsiCodePage : DefaultCodePage();
    return charset == kSymbolCharset ? 1252 : CharsetToCodePage(static_cast<uint8_t>(charset));
}

// The name's bytes are in the code page of the font's own charset (a file's \'xx for a Cyrillic or Japanese
// name), its \uN characters exact.
void TRtfReader::ReadFontEntry(std::vector<TRtfFontEntry>& fonts) {
    TRtfFontEntry entry;
    // 0 while the entry stands bare in the table, 1 once its own brace has been passed.
    int nesting = 0;
    bool done = false;
    auto nameCodePage = [&] { return NameCodePageOf(entry.Charset); };
    std::string bytes;  // plain bytes not yet decoded
    auto flushBytes = [&] {
        entry.WideName += CodePageNameToWide(bytes, nameCodePage());
        bytes.clear();
    };
    while (!done && Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '\\') {
            if (AtControlWord()) {
                TRtfTokenRec token;
                const int index = ScanControlWord(token);
                // Charset 77 is treated as charset 0.
                if (index == rw_f) entry.Number = RtfTokenParam(token);
                else if (index == rw_fcharset) entry.Charset = RtfTokenParam(token) == 77 ? 0 : RtfTokenParam(token);
                else if (index == rw_u && nesting <= 1) {
                    flushBytes();
                    entry.WideName.push_back(static_cast<wchar_t>(static_cast<uint16_t>(RtfTokenParam(token))));
                    entry.Name.push_back('?');
                    SkipUnicodeFallback();
                } else if (IsRtfBinWord(token) && !token.Negative)
                    SkipBytes(token.Magnitude);
            } else if (nesting <= 1) {
                flushBytes();
                std::string rest;
                std::wstring wideRest;
                // ReadGroupText decodes the rest of the name through NameCodePage, which is set
                // for this one call and cleared at once.
                NameCodePage = nameCodePage();
                ReadGroupText(&rest, &wideRest, ';');
                NameCodePage = 0;
                entry.Name += rest;
                entry.WideName += wideRest;
                if (nesting == 1) Skip(1);
                done = true;
            } else {
                Skip(2);
            }
        } else if (c == '{') {
            if (IsRtfIgnorableGroup(reinterpret_cast<const char*>(In.Cur), reinterpret_cast<const char*>(In.End)))
                SkipGroup();
            else if (nesting >= 1) {
                // A plain group inside the entry is no part of the name: its text is read and
                // thrown away.
                Skip(1);
                std::string text;
                ReadGroupText(&text, nullptr, 0);
                Skip(1);
            } else {
                ++nesting;
                Skip(1);
            }
        } else if (c == '}') {
            if (nesting <= 1) {
                if (nesting == 1) Skip(1);
                done = true;  // at nesting 0 the table's own brace stays for the table
            } else {
                --nesting;
                Skip(1);
            }
        } else if (c == ';') {
            Skip(1);
            // In an entry with its own group the closing brace is the end, so the semicolon is
            // just passed; a bare entry ends here.
            if (nesting == 0) done = true;
        } else if (c < 32) {
            Skip(1);
        } else {
            // The run holds at least one byte, since the special characters and control codes were
            // handled above. It may stop at the end of the buffer; the next run is then joined to
            // it in bytes before decoding.
            size_t n = 0;
            const size_t avail = Avail();
            while (n < avail && In.Cur[n] >= 32 && In.Cur[n] != ';' && In.Cur[n] != '\\' && In.Cur[n] != '{' &&
                   In.Cur[n] != '}')
                ++n;
            entry.Name.append(reinterpret_cast<const char*>(In.Cur), n);
            bytes.append(reinterpret_cast<const char*>(In.Cur), n);
            Skip(n);
        }
        MaybeRefill();
    }
    flushBytes();
    // Cuts the separator, spaces and line breaks off the end, and the wide name below is treated
    // alike.
    while (!entry.Name.empty() &&
           (static_cast<uint8_t>(entry.Name.back()) <= 13 || entry.Name.back() == ' ' || entry.Name.back() == ';'))
        entry.Name.pop_back();
    if (entry.Name.size() > 255) entry.Name.resize(255);
    while (!entry.WideName.empty() &&
           (entry.WideName.back() <= 13 || entry.WideName.back() == L' ' || entry.WideName.back() == L';'))
        entry.WideName.pop_back();
    if (entry.WideName.size() > 255) entry.WideName.resize(255);
    // Each font is registered process-wide: a table cannot flood the font manager.
    if (!entry.Name.empty() && fonts.size() < kMaxFontTableEntries) fonts.push_back(entry);
}

// ---- colours

void TRtfReader::ReadColorTable() {
    // Builds the table that colour words index. Each semicolon closes an entry, so one left open
    // at the closing brace is not added.
    Colors.clear();
    int32_t rgb[3] = {0, 0, 0};
    bool any = false;
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') {
            Skip(1);
            return;
        }
        if (c == ';') {
            Skip(1);
            // An entry without words, like the lone semicolon many tables begin with, is the
            // automatic colour. Red takes the lowest byte: \red1\green2\blue3 gives 0x030201.
            // Entries past 65536 are dropped.
            if (Colors.size() < 0x10000)
                Colors.push_back(any ? (rgb[0] & 0xFF) | (rgb[1] & 0xFF) << 8 | (rgb[2] & 0xFF) << 16 : kAutoColorValue);
            rgb[0] = rgb[1] = rgb[2] = 0;
            any = false;
        } else if (AtControlWord()) {
            TRtfTokenRec token;
            ScanWord(token);
            any = true;
            const int index = LookupRtfControlWord(token);
            if (index == rw_red) rgb[0] = RtfTokenParam(token);
            if (index == rw_green) rgb[1] = RtfTokenParam(token);
            if (index == rw_blue) rgb[2] = RtfTokenParam(token);
        } else if (c == '{') {
            SkipGroup();
        } else {
            SkipSymbolOrByte(c);
        }
        MaybeRefill();
    }
}

// ---- styles

void TRtfReader::ReadStyleSheet() {
    // Reads the styles first and ties them together afterwards, because a style may be based on
    // one that comes later in the file. Until then Base and Next hold the file's numbers, not
    // indexes.
    Flags |= rfStyleMode;
    Ctx.StyleFormatsComplete = false;
    // Style words go through the reader's ordinary word handling, which can write into the open
    // paragraph; its lengths are kept so that such traces can be cut off at the end.
    const int32_t contentLength = Par->Content.Length(), classLength = Par->Classes.Length();
    TStyleList& styles = Doc.GetStyles();
    // Style 0 has to exist before reading, since ReadStyle writes the file's "Normal" over it
    // instead of adding a style.
    if (styles.Count() == 0) {
        auto* normal = new TStyle(&styles, *StyleManager().DefaultStyleSheet().GetStyle(0));
        styles.AddStyle(normal);
    }
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') {
            Skip(1);
            break;
        }
        if (c == '{') {
            // ReadStyle expects the cursor inside the group, past the brace and an optional "\*"
            // as in "{\*\cs10".
            Skip(1);
            if (PeekAt(0) == '\\' && PeekAt(1) == '*') Skip(2);
            ReadStyle();
        } else {
            Skip(1);
        }
        MaybeRefill();
    }
    for (int i = 0; i < styles.Count(); ++i) {
        TStyle* s = styles.GetStyle(i);
        if (!s->Name.empty()) continue;
        // Takes the first free number: with "Style 1" in use, an unnamed style becomes "Style 2".
        for (int k = 1;; ++k) {
            const std::string name = "Style " + std::to_string(k);
            if (styles.IndexOfName(name) < 0) {
                s->Name = s->DisplayName = name;
                break;
            }
        }
    }
    ResolveStyleLinks(Ctx);
    for (int i = 0; i < styles.Count(); ++i) {
        TStyle* s = styles.GetStyle(i);
        if (s->Base == -1) continue;
        // Turns the file's number into an index in the list. A style that would be its own base
        // gets none, as following the chain of bases would not end.
        s->Base = s->Base == kNoBaseStyle ? -1 : FindImportedStyle(styles, s->Base);
        if (s->Base == i) s->Base = -1;
    }
    FinishImportedStyles(Ctx);
    Par->Content.SetSize(contentLength);
    Par->Classes.SetSize(classLength);
    Par->ContentChanged();
    // The style words also changed the current character format, so the one of the open group is
    // taken back.
    CharFormat = Stack.back().CharFormat;
    Flags &= ~rfStyleMode;
}

void TRtfReader::ReadStyle() {
    TStyleList& styles = Doc.GetStyles();
    // The style belongs to this method until release() hands it to a list; on the other ways out
    // it is freed.
    auto style = std::make_unique<TStyle>(&styles);
    // 0x8000 marks a style for which no number has been read; it is tested again at the end.
    style->ParFormat.StyleIndex = static_cast<int16_t>(0x8000);
    TStyle* saved = Style;
    // With Style set, word handling and \pn write into this style; the earlier pointer comes back
    // after the loop.
    Style = style.get();
    bool drop = false, named = false;
    int32_t charStyle = -1, fontNumber = kUndefined;
    std::string name;
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') {
            Skip(1);
            break;
        }
        // \uN is the name's first character (a name in another script is all Unicode characters), no property.
        const bool unicodeChar = PeekAt(1) == 'u' && ((PeekAt(2) >= '0' && PeekAt(2) <= '9') || PeekAt(2) == '-');
        if (c == '\r' || c == '\n' || c == ' ') {
            Skip(1);
        } else if (AtControlWord() && !unicodeChar) {
            TRtfTokenRec token;
            const int index = ScanControlWord(token);
            const int32_t n = RtfTokenParam(token);
            if (index == rw_cs) charStyle = n;
            else if (index == rw_f) {
                // The font is applied like other words, and its number is also kept, because it
                // decides how the bytes of the style's name are decoded.
                fontNumber = n;
                HandleWord(token, index);
            }
            else if (index == rw_ds) drop = true;
            else if (index == rw_sbasedon) style->Base = n;
            else if (index == rw_snext) style->Next = n;
            else HandleWord(token, index);
        } else if (c == '{') {
            const int index = LookupDestination();
            if (IsRtfIgnorableGroup(reinterpret_cast<const char*>(In.Cur), reinterpret_cast<const char*>(In.End)) ||
                index != kRtfNoWord) {
                // Look at the word after "{\*\" without the destination table: \keycode and \stloverrides are no
                // destination words.
                const char* p = reinterpret_cast<const char*>(In.Cur);
                const char* end = reinterpret_cast<const char*>(In.End);
                std::string_view word;
                if (IsRtfIgnorableGroup(p, end) && end - p > 4 && p[3] == '\\') {
                    const char* w = p + 4;
                    TRtfTokenRec t;
                    ScanRtfControlWord(w, end, t, true);
                    word = std::string_view(t.Letters[0] ? "" : "", 0);
                    const int wi = LookupRtfControlWord(t);
                    // Moving the cursor to the scanned position puts it past the word, inside the
                    // group, where ReadKeycode starts.
                    if (wi == rw_keycode) {
                        In.Cur = reinterpret_cast<const uint8_t*>(w);
                        ReadKeycode(*style);
                        continue;
                    }
                    if (wi == rw_stloverrides) {
                        In.Cur = reinterpret_cast<const uint8_t*>(w);
                        Ctx.StyleFormatsComplete = true;
                        // The style's own formats replace the resolved ones, tab stops and borders included.
                        PendingTabs.Clear();
                        InitBorderSet(PendingBorders);
                        Flags &= ~rfBordersPending;
                        // The style's number sits in the paragraph format that is about to be
                        // wiped, so it is carried across.
                        const int16_t number = style->ParFormat.StyleIndex;
                        style->ParFormat = UndefinedParFormat;
                        style->ParFormat.StyleIndex = number;
                        ClearCharFormat(style->CharFormat);
                        ReadGroupBody(false);
                        continue;
                    }
                    // The cursor is still on the brace here, as ReadDestination requires.
                    if (wi == rw_pn) {
                        ReadDestination(rw_pn);
                        continue;
                    }
                }
                SkipGroup();
            } else {
                SkipGroup();
            }
        } else {
            // The bytes are in the code page of the style's own font, else in the file's.
            std::wstring text;
            NameCodePage =
                NameCodePageOf(fontNumber == kUndefined ? kUndefined : Fonts[FindFontEntry(fontNumber)].Charset);
            ReadGroupText(nullptr, &text, 0);
            NameCodePage = 0;
            Skip(1);
            if (!text.empty() && text.back() == L';') text.pop_back();
            if (text.size() > 255) text.resize(255);
            // The name is the last thing in the group: once ReadGroupText has reached the closing
            // brace and Skip has passed it, the style is finished.
            style->SetNames(text, text);
            name = style->Name;
            named = true;
            break;
        }
        MaybeRefill();
    }
    Style = saved;
    // Tab stops and borders are gathered apart while words are read and reach the style's format
    // here.
    ApplyPendingParFormats(style->ParFormat);
    // Character styles go to a list in the context with the file's number in Spare, and that list
    // is made on first use. The test comes before the drop, so \ds does not affect them.
    if (charStyle >= 0) {
        style->Spare = charStyle;
        if (!Ctx.ImportedStyles) Ctx.ImportedStyles = new TStyleList(nullptr);
        Ctx.ImportedStyles->AddStyle(style.release());
        return;
    }
    if (drop) return;
    const int16_t number = style->ParFormat.StyleIndex;
    if (named && name == "Normal") {
        TStyle* normal = styles.GetStyle(0);
        normal->Assign(*style);
        // SpareIndex keeps the number the file uses for the style, 0 if it gave none, while the
        // style itself stays at index 0 with no base.
        normal->SpareIndex = number == static_cast<int16_t>(0x8000) ? 0 : number;
        normal->ParFormat.StyleIndex = 0;
        normal->Base = -1;
        normal->Name = "Normal";
        normal->NameCodePage = kNoCodePage;
        return;
    }
    // Without a number other styles and paragraphs could not refer to it. Of two styles with the
    // same name the first one read stays.
    if (number == static_cast<int16_t>(0x8000) || (named && styles.IndexOfName(name) >= 0)) return;
    style->SpareIndex = number;
    styles.AddStyle(style.release());
}

// Reads the body of \keycode up to and including its brace. Shift, Alt and Ctrl are bits 1, 2 and
// 4; \fn1 gives key 112. Ctrl+Shift+N has flags 5 and key 0x4E and is stored as 0x4E05. Flags
// without a key give no hot key.
void TRtfReader::ReadKeycode(TStyle& style) {
    style.HotKey = 0;
    int32_t shifts = 0, key = 0;
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') {
            Skip(1);
            break;
        }
        if (AtControlWord()) {
            TRtfTokenRec token;
            const int index = ScanControlWord(token);
            if (index == rw_shift) shifts |= 1;
            else if (index == rw_alt) shifts |= 2;
            else if (index == rw_ctrl) shifts |= 4;
            else if (index == rw_fn) key = RtfTokenParam(token) + 111;
        } else if (c == '\r' || c == '\n') {
            Skip(1);
        } else if (c == '{') {
            SkipGroup();
        } else {
            key = c;
            Skip(1);
        }
    }
    style.HotKey = key ? shifts | (key & 0xFF) << 8 : 0;  // byte 0 the shift flags, byte 1 the key
}

// ---- lists

void TRtfReader::ReadListTable() {
    // List definitions contain paragraph words too. They are written into this scratch paragraph,
    // and Par and Ctx.CurPar must point to the real one again before it goes out of scope.
    TPar scratch(nullptr);
    scratch.Format = DefaultParFormat;
    TPar* saved = Par;
    Par = &scratch;
    ReadGroupBody(false);
    Par = saved;
    Ctx.CurPar = saved;
    Ctx.ListLinksRead = true;
}

void TRtfReader::ReadListBody() {
    auto* list = new TAutoList;
    // The list is kept in the context as a source and not in Doc.AutoLists; ReadListOverride looks
    // it up there and copies it into the document when needed.
    Ctx.OwnedObjects->Add(list);
    List = list;  // the last list read: \listid and \listsimple act on it
    ListLevelCounter = 0;
    ReadGroupBody(false);
}

void TRtfReader::ReadListLevel() {
    TListLevel* target = nullptr;
    TRtfOverrideLevel* override = nullptr;
    TListLevel scratchLevel;
    // In an override the words go to a scratch level and, beside it, to the override slot.
    // Otherwise they go straight into the list's next level. With neither an override nor a list
    // there is nothing to fill.
    if (Flags & rfListOverride) {
        override = &OverrideLevels[std::min(OverrideLevelCount, 8)];
        target = &scratchLevel;
        // Loads what the slot already holds, because the formats are written back as a whole after
        // the group.
        target->CharFormat = override->CharFormat;
        target->ParFormat = override->ParFormat;
    } else if (List) {
        target = &List->Levels[std::min(ListLevelCounter, 8)];
    } else {
        SkipGroupFromInside();
        return;
    }
    TListLevel* savedLevel = Level;
    Level = target;
    ReadGroupWords([&](const TRtfTokenRec& token, int index) {
        const int32_t n = RtfTokenParam(token);
        switch (index) {
            case rw_levelstartat:
                target->StartNumber = n;
                // A slot field is written just when its word occurs. What keeps its initial value
                // counts as not given when ReadListOverride applies the slot.
                if (override) override->StartNumber = n;
                break;
            case rw_levelnfc:
                target->NumberFormat = n;
                if (override) override->NumberFormat = static_cast<uint8_t>(n);
                break;
            case rw_leveljc:
                target->Justification = static_cast<uint8_t>(std::clamp(n, 0, 2));
                if (override) override->Justification = target->Justification;
                break;
            case rw_levelfollow:
                target->Follow = static_cast<uint8_t>(std::clamp(n, 0, 2));
                if (override) override->Follow = target->Follow;
                break;
            // A word without a number switches the setting on, as \levellegal alone means 1.
            case rw_levellegal: target->Legal = static_cast<uint8_t>(RtfTokenParamOrOne(token)); break;
            case rw_levelnorestart:
                target->NoRestart = static_cast<uint8_t>(RtfTokenParamOrOne(token));
                if (override) override->NoRestart = target->NoRestart;
                break;
            case rw_levelpicture:
                // An index outside the bullets read so far leaves the level without a picture
                // bullet.
                if (n >= 0 && n < PictureBullets.Count())
                    target->PictureBullet = static_cast<TShape*>(PictureBullets[n]);
                break;
            default:
                if (IsRtfLevelFormatWord(index)) {
                    HandleControlWord(token, index, target->CharFormat, target->ParFormat);
                } else if (IsRtfBinWord(token) &&
                           !token.Negative) {
                    SkipBytes(token.Magnitude);
                }
        }
    });
    if (override) {
        override->CharFormat = target->CharFormat;
        override->ParFormat = target->ParFormat;
        if (target->LevelText != scratchLevel.LevelText) {
            override->Text = target->LevelText;
            override->HasText = true;
        }
    } else {
        // Counts levels of the list alone; for overrides ReadLfoLevel does the counting.
        ++ListLevelCounter;
    }
    Level = savedLevel;
}

void TRtfReader::ReadListOverride() {
    // The slots are shared by successive overrides, so each one is set back to "not given" and the
    // last override's values cannot leak into this one.
    for (TRtfOverrideLevel& l : OverrideLevels) {
        l = TRtfOverrideLevel{};
        ClearCharFormat(l.CharFormat);
        l.ParFormat = UndefinedParFormat;
    }
    OverrideLevelCount = 0;
    OverrideListId = kUndefined;
    OverrideLs = 0;
    const uint16_t saved = Flags;
    Flags = static_cast<uint16_t>((Flags | rfListOverride) & ~rfOverrideStartAt);
    ReadGroupBody(false);
    // Taken before the next statement puts both flags back to what they were outside this group.
    const bool startAt = Flags & rfOverrideStartAt;
    Flags = static_cast<uint16_t>((Flags & ~(rfListOverride | rfOverrideStartAt)) | (saved & (rfListOverride | rfOverrideStartAt)));

    TAutoList* source = nullptr;
    // Searches from the end, so of several lists with the same number the last one read is used.
    // Entry 0 is left out, and the cast passes over objects that are no lists.
    for (int i = Ctx.OwnedObjects->Count() - 1; i >= 1; --i) {
        auto* l = dynamic_cast<TAutoList*>(static_cast<TObject*>((*Ctx.OwnedObjects)[i]));
        if (l && l->ListNumber == OverrideListId) {
            source = l;
            break;
        }
    }
    if (!source) return;
    // Without a start override the number may simply be linked to a list that is already there. If
    // AddListLink cannot do that, a copy is made.
    if (!startAt && AddListLink(Ctx, OverrideListId, OverrideLs)) return;
    // The source stays unchanged, so further overrides of the same list start from its own levels.
    // The copy answers to both the list's number and the override's.
    auto* copy = new TAutoList;
    copy->Assign(*source);
    copy->ListNumber = OverrideListId;
    copy->LinkList->AddInt(OverrideLs);
    const int levels = copy->Simple ? 1 : kListLevelCount;
    for (int i = 0; i < levels && i < OverrideLevelCount; ++i) {
        const TRtfOverrideLevel& o = OverrideLevels[i];
        TListLevel& l = copy->Levels[i];
        // kUndefined and 255 mean that the override did not give the value, and the copied list's
        // own stays.
        if (o.StartNumber != kUndefined) l.StartNumber = o.StartNumber;
        if (o.NumberFormat != 255) l.NumberFormat = o.NumberFormat;
        if (o.Justification != 255) l.Justification = o.Justification;
        if (o.Follow != 255) l.Follow = o.Follow;
        if (o.NoRestart != 255) l.NoRestart = o.NoRestart;
        if (o.HasText) l.LevelText = o.Text;
        OverlayCharFormat(l.CharFormat, o.CharFormat);
        OverlayParFormat(l.ParFormat, o.ParFormat);
    }
    Doc.AutoLists.Add(copy);
}

void TRtfReader::ReadLfoLevel() {
    // The count moves on after the body, so a \leveltext or \listlevel inside the group writes to
    // the slot of this level.
    ReadGroupBody(false);
    if (OverrideLevelCount < 8) ++OverrideLevelCount;
}

// Old-style numbering: a simple list made from the \pn level when it has a text before or after the number.
void TRtfReader::ReadParNumbering(TParFormatRec& target) {
    TListLevel pn;
    ClearCharFormat(pn.CharFormat);
    pn.ParFormat = UndefinedParFormat;
    // Starts from the level the paragraph or style already has, which stays when the group names
    // none.
    int32_t level = target.ListLevel;
    ReadGroupWords([&](const TRtfTokenRec& token, int index) {
        const int32_t n = RtfTokenParam(token);
        if (index == rw_pnf) pn.CharFormat[cpFont] = Fonts[FindFontEntry(n)].FontIndex;
        else if (index == rw_pnlvl) level = std::clamp(n - 1, 0, 8);
        else if (index == rw_pnlvlblt) pn.NumberFormat = 23, level = 0;
        else if (index == rw_pnprev) pn.Legal = static_cast<uint8_t>(RtfTokenParamOrOne(token));
        else if (index == rw_pnstart) pn.StartNumber = n;
    });
    target.ListLevel = static_cast<int8_t>(level);
    // The two texts are filled by \pntxtb and \pntxta through ReadDestination. With neither, the
    // level alone is set and no list is made.
    if (PnTextBefore.empty() && PnTextAfter.empty()) return;
    pn.ParFormat.FirstIndent = Par->Format.FirstIndent;
    pn.ParFormat.LeftIndent = Par->Format.LeftIndent;
    auto* list = new TAutoList;
    list->Simple = 1;
    TListLevel& made = list->Levels[std::clamp(level, 0, 8)];
    made = pn;
    made.TextBefore = PnTextBefore;
    made.TextAfter = PnTextAfter;
    // Each byte is widened unsigned: 0xB7 becomes 0x00B7 and not a negative value where char is
    // signed.
    for (char c : PnTextBefore + PnTextAfter) made.LevelText.push_back(static_cast<wchar_t>(static_cast<uint8_t>(c)));
    Doc.AutoLists.Add(list);
    // The paragraph or style refers to the new list by its handle, not by its position in
    // Doc.AutoLists.
    target.AutoList = static_cast<int32_t>(list->Handle());
}

// ---- document information

// An empty date (\yr0, as LibreOffice writes for times it does not know) is the present for the creation and
// revision times, but no print time at all: only printing makes one.
void TRtfReader::ReadInfoDate(double& slot, bool presentWhenEmpty) {
    // The parts are year, month, day, hour, minute and second. They are shared by the dates of
    // \info, so a part missing here would otherwise keep the last date's value.
    std::fill(std::begin(DateParts), std::end(DateParts), 0);
    ReadGroupBody(false);
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(DateParts[0], DateParts[1], DateParts[2], date)) date = 0;
    if (!TryEncodeTime(DateParts[3], DateParts[4], DateParts[5], 0, time)) time = 0;
    // Days are the whole part and the time is the fraction. An invalid date or time counts as 0,
    // so 12:00 without a date gives 0.5, which is below 1 and treated as empty.
    slot = date + time;
    if (slot < 1) slot = presentWhenEmpty ? Now() : 0;
}

void TRtfReader::ReadOrigFormat() {
    std::string name;
    ReadStringDestination(&name, nullptr);
    {
        const int32_t id = FormatIdOfShortName(name);
        // A name that matches no format is stored as kUndefined and not as a negative id.
        Ctx.SafeCopyFormat = id >= 0 ? id : kUndefined;
    }
}
