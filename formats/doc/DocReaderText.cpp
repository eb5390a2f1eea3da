// The character loop of the Word binary reader: text, paragraphs, section breaks, table cells and rows, field
// marks and bookmarks, and the document-wide tables read before the text (fonts, document properties).
#include <algorithm>
#include <cstring>
#include <memory>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/doc/DocReaderInternal.h"
#include "document/DocProps.h"
#include "formats/doc/EscherRecord.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Memory.h"
#include "foundation/FormatRec.h"
#include "foundation/Constants.h"
#include "foundation/List.h"

namespace {

// The value BuildRow stores for a border, background or pattern colour that the file leaves
// undefined. The cast is needed because 0xFF000000 lies above the range of a signed 32-bit number.
constexpr int32_t kAutoColor = static_cast<int32_t>(0xFF000000u);

// Takes the last character off a paragraph, so that BuildRow can put a paragraph end in place of a
// cell end. Content and Classes describe the same characters and have to shrink together;
// ContentChanged follows because both were edited directly. An empty paragraph is left as it is.
void DropLastItem(TPar& par) {
    const int32_t chars = par.GetCharCount();
    if (chars == 0) return;
    const uint8_t cls = par.GetCharClass(chars - 1);
    // Characters of class 2 to 20, except 10, occupy a whole TFormatRec in Content; the others
    // occupy one byte. Cutting the wrong size would leave part of a record behind as text.
    const int32_t size = cls >= 2 && cls <= 20 && cls != 10 ? static_cast<int32_t>(sizeof(TFormatRec)) : 1;
    par.Content.SetSize(std::max(0, par.Content.Length() - size));
    par.Classes.SetSize(chars - 1);
    par.ContentChanged();
}

}  // namespace

// ---- document-wide tables

void TWordReader::ReadFonts() {
    // Fills Fonts so that the position of an entry is the font number used elsewhere in the file.
    // ReadStyles and AppendSymbolField index it that way, so this table has to be read before
    // them.
    TByteReader t = Table(fibSttbfFfn);
    if (t.Size() == 0) return;
    size_t at = Fib.word97 ? 4 : 2;
    TFontManager& fm = FontManager();
    while (at < t.Size() && Fonts.size() < 0x10000) {
        // The length byte does not count itself, hence the added 1. This also makes cb at least 1,
        // so the loop advances even on a zero length byte.
        const size_t cb = t.U8At(at) + 1u;
        if (!t.Fits(at, cb)) break;
        const uint8_t chs = t.U8At(at + 4);
        const uint8_t alt = t.U8At(at + 5);
        // Word 97 names are UTF-16; Word 6 names are bytes in the code page of the font's own charset.
        const TCodePage byteCodePage =
            chs == 0 || chs == kDefaultGdiCharset || chs == kSymbolCharset ? kNoCodePage : CharsetToCodePage(chs);
        auto nameAt = [&](size_t from) {
            std::wstring w;
            if (Fib.word97) {
                // The name begins at byte 40 of the record and the offset counts UTF-16
                // characters. An alternative name after "Arial" and its terminator has offset 6,
                // so reading starts at 40 + 12 = 52. The test on k + 1 keeps both bytes of a
                // character inside the record.
                for (size_t k = 40 + 2 * from; k + 1 < cb; k += 2) {
                    const wchar_t ch = static_cast<wchar_t>(t.U16At(at + k));
                    if (ch == 0) break;
                    w.push_back(ch);
                }
                return w;
            }
            std::string bytes;
            for (size_t k = 6 + from; k < cb; ++k) {
                const char ch = static_cast<char>(t.U8At(at + k));
                if (ch == 0) break;
                bytes.push_back(ch);
            }
            return CodePageNameToWide(bytes, byteCodePage);
        };
        std::wstring name = nameAt(0);
        // The alternative name is tried only when the main one is not among the registered fonts;
        // an empty alternative leaves the main name in force.
        if (alt != 0 && fm.IndexOfRegFontW(name) < 0) {
            // The alternative name follows the main name's terminator.
            const std::wstring altName = nameAt(alt);
            if (!altName.empty()) name = altName;
        }
        // A record without a name still gets an entry, the default font, because skipping it would
        // shift the numbers of the fonts after it.
        Fonts.push_back(name.empty() ? DefaultCharFormat[cpFont] : fm.GetFontIndexW(name, chs, true));
        at += cb;
    }
}

// Paragraph styles of the style sheet: a style whose name the document's list already holds takes the file's
// formats and number; others are added. Character styles are not read (runs keep their own formats).
void TWordReader::ReadStyles() {
    // Works in two passes. The first reads each style and notes its base by file number; the
    // second turns those numbers into list positions, since a style may be based on one that comes
    // later in the sheet.
    TByteReader t = Table(fibStshf);
    if (t.Size() < 2) return;
    Ctx.StyleFormatsComplete = false;
    TStyleList& styles = Doc.GetStyles();
    // Style number 0 of the file is mapped to list position 0 below, so an empty list first
    // receives a copy of the program's default style to be overwritten there.
    if (styles.Count() == 0) styles.AddStyle(new TStyle(&styles, *StyleManager().DefaultStyleSheet().GetStyle(0)));
    const uint16_t cbStshi = t.U16At(0);
    const uint16_t cstd = t.U16At(2);
    const uint16_t cbBase = t.U16At(4);  // the names follow the STD bases (10 bytes in Word 97, 8 in Word 6)
    // The default font: the first standard font at offset 14, when the header is long enough to hold it. Its
    // charset is the code page of Word 6's 8-bit text and names (a Russian file says "Times New Roman Cyr", 204).
    int32_t defaultFont = -1;
    // The header starts at offset 2, so with cbStshi = 14 it ends at 16, just enough for the
    // 16-bit font number at offset 14. A number outside Fonts leaves defaultFont at -1.
    if (cbStshi >= 14 && t.U16At(14) < Fonts.size()) defaultFont = Fonts[t.U16At(14)];
    // Has to be set before the loop, which decodes Word 6 style names with it; bookmark names use
    // the same code page later.
    if (!Fib.word97) TextCodePage = EightBitCodePage(defaultFont);
    // What the first pass keeps of a paragraph style: its position in the document's list, the
    // file number of its base, and the properties its own blocks set.
    struct TRead {
        int index;
        uint16_t istdBase;
        TWordParState par;
        TWordCharState chr;
    };
    std::vector<TRead> read;
    size_t at = 2u + cbStshi;
    for (uint16_t istd = 0; istd < cstd && t.Ok() && at + 2 <= t.Size(); ++istd) {
        const uint16_t cb = t.U16At(at);
        const size_t std = at + 2;
        // The position moves on before any test can skip the style, so a rejected one does not
        // stop the rest from being found. An empty slot (cb of 0) still uses up its number, as
        // istd counts slots and not styles.
        at = std + cb;
        if (cb == 0 || !t.Fits(std, cb)) continue;
        // A reader confined to this one style: lengths that run past its end spoil d alone, and
        // the outer loop goes on with the next style.
        TByteReader d(t.Data() + std, cb);
        const uint16_t sti = d.U16At(0) & 0x0FFF;
        // This word packs two values: the low 4 bits are the kind of style and the upper 12 the
        // number of its base. 0x0021 is kind 1 based on style 2; a base of 0x0FFF means none.
        const uint8_t sgc = d.U16At(2) & 0x0F;
        const uint16_t istdBase = d.U16At(2) >> 4;
        if (sgc != 1 && sgc != 2) continue;
        // The name: Word 97 a 16-bit length and UTF-16 characters, Word 6 a length byte and bytes.
        std::wstring name;
        size_t upx = 0;
        if (Fib.word97) {
            const uint16_t length = d.U16At(cbBase) & 0xFF;
            for (uint16_t k = 0; k < length; ++k) name.push_back(static_cast<wchar_t>(d.U16At(cbBase + 2 + 2u * k)));
            // Skips the length word, the characters and the terminator. With a base of 10 bytes
            // and the name "Normal", the blocks start at 10 + 2 + 12 + 2 = 26.
            upx = cbBase + 2 + 2u * length + 2;
        } else {
            const size_t nameAt = cbBase;
            const uint8_t length = d.U8At(nameAt);
            std::string bytes;
            for (uint8_t k = 0; k < length; ++k) bytes.push_back(static_cast<char>(d.U8At(nameAt + 1 + k)));
            name = CodePageToWide(bytes, TextCodePage);
            // The length byte and the terminator take one byte each here: with a base of 8 bytes
            // and a name of 6, the blocks start at 8 + 6 + 2 = 16.
            upx = nameAt + length + 2;
        }
        if (!d.Ok()) continue;
        // The text after the first comma is cut off, so "Heading 1,h1" becomes "Heading 1". A name
        // that starts with a comma stays whole, as cutting it would leave nothing.
        if (!name.empty() && name[0] != L',') name = name.substr(0, name.find(L','));
        if (sgc == 2) {
            // A built-in character style takes the program's name of its id.
            const char* builtIn = sti != 4094 && sti < 91 ? BuiltInStyleName(sti) : nullptr;
            ReadCharacterStyle(d, upx, istd, istdBase, builtIn ? CodePageToWide(builtIn, kNoCodePage) : name);
            continue;
        }
        TRead r{-1, istdBase, {}, {}};
        // Everything starts undefined, so a property the style does not set itself remains
        // undefined in the stored format and can come from the base.
        r.par.par = UndefinedParFormat;
        r.chr.Clear();
        // The property blocks: paragraph first, then character, each at an even offset with a 16-bit length.
        for (int block = 0; block < 2; ++block) {
            if (upx & 1) ++upx;
            const uint16_t length = d.U16At(upx);
            if (!d.Ok() || !d.Fits(upx + 2, length)) break;
            const uint8_t* p = d.Data() + upx + 2;
            if (block == 0) {
                // Borders and BordersChanged are members shared with the property reader.
                // Resetting them here keeps the borders of the style before out of this one.
                InitBorderSet(Borders);
                BordersChanged = false;
                const int base = istdBase == 0x0FFF ? -1 : FindImportedStyle(styles, istdBase);
                // The base is used for tabs only when the style found really carries the wanted
                // file number. TabBaseStyle is set just for the call below and cleared after it,
                // so that paragraphs read later do not pick it up.
                TabBaseStyle = base >= 0 && styles.GetStyle(base)->SpareIndex == istdBase ? base : -1;
                // The properties begin after the first 2 bytes of the paragraph block; a block of
                // 2 bytes or less therefore sets nothing.
                if (length > 2) ApplyParSprm(p + 2, length - 2, r.par, true, 0);
                TabBaseStyle = -1;
                if (BordersChanged)
                    SetParProp(r.par.par, 22, Borders.Borders[bdLeft].Style == 0 ? 0 : InternBorderSet(Borders));
            } else {
                ApplyCharSprm(p, length, r.chr);
            }
            upx += 2u + length;
        }
        const bool builtIn = sti != 4094 && sti < 91;
        // The file's style 0, or a style with the built-in id 0, overwrites list position 0
        // instead of being added under its name.
        if (istd == 0 || (builtIn && sti == 0)) {
            r.index = 0;
        } else {
            // This style is needed for its name even when the list already has one so called; in
            // that case it is freed at the end of the block. Otherwise release() hands it to the
            // list.
            auto style = std::make_unique<TStyle>(&styles);
            if (name.empty()) name = L"Style " + std::to_wstring(istd);
            style->SetNames(name, name);
            const int existing = styles.IndexOfName(style->Name);
            if (existing >= 0) {
                r.index = existing;
            } else {
                r.index = styles.AddStyle(style.release());
                // A negative position means the list took no further style. This one is then left
                // out of the second pass as well.
                if (r.index < 0) continue;
            }
        }
        TStyle* style = styles.GetStyle(r.index);
        // The file number is kept in SpareIndex because the list position can differ from it;
        // FindImportedStyle looks a base up by file number.
        style->SpareIndex = istd;
        const int16_t own = static_cast<int16_t>(r.index);
        style->ParFormat = r.par.par;
        SetParProp(style->ParFormat, 15, own);
        for (int prop = 0; prop < kCharPropCount; ++prop) {
            const int32_t v = r.chr.v[prop];
            style->CharFormat[prop] = v == 128 ? kUndefined : v;
        }
        read.push_back(r);
    }
    for (const TRead& r : read) {
        TStyle* style = styles.GetStyle(r.index);
        style->Base = r.index == 0 || r.istdBase == 0x0FFF ? -1 : FindImportedStyle(styles, r.istdBase);
        // A style naming itself as its base would send anything that walks up the chain of bases
        // round in a circle.
        if (style->Base == r.index) style->Base = -1;
        // A style without a base has nothing to inherit size or font from, so a gap in either is
        // filled here. Styles with a base keep the gap and take the value from above.
        if (style->Base < 0 && style->CharFormat[cpSize] == kUndefined) style->CharFormat[cpSize] = 20;
        if (style->Base < 0 && style->CharFormat[cpFont] == kUndefined && defaultFont >= 0)
            style->CharFormat[cpFont] = defaultFont;
    }
    FinishImportedStyles(Ctx);
}

// A character style goes to the imported styles (their source number is the style number), with the character
// format of its one property block.
void TWordReader::ReadCharacterStyle(TByteReader& d, size_t upx, uint16_t istd, uint16_t istdBase,
                                     const std::wstring& name) {
    // The block starts at an even offset, as in a paragraph style. If its length does not fit, the
    // style is still added with undefined properties, so that its number can be found.
    if (upx & 1) ++upx;
    const uint16_t length = d.U16At(upx);
    TWordCharState chr;
    chr.Clear();
    if (d.Ok() && d.Fits(upx + 2, length)) ApplyCharSprm(d.Data() + upx + 2, length, chr);
    if (!Ctx.ImportedStyles) Ctx.ImportedStyles = new TStyleList(nullptr);
    TStyleList& imported = *Ctx.ImportedStyles;
    auto style = std::make_unique<TStyle>(&imported);
    const std::wstring shown = name.empty() ? L"Char Style " + std::to_wstring(istd) : name;
    style->SetNames(shown, shown);
    style->SpareIndex = istd;
    for (int prop = 0; prop < kCharPropCount; ++prop) {
        const int32_t v = chr.v[prop];
        style->CharFormat[prop] = v == 128 ? kUndefined : v;
    }
    // The format belongs to a character style itself and must not name another one as applied to
    // it.
    style->CharFormat[cpCharStyle] = kUndefined;
    // The base is given by file number and looked up through SpareIndex, from the newest entry
    // back. The new style joins the list only after the search, so it cannot find itself.
    if (istdBase != 0x0FFF)
        for (int i = imported.Count() - 1; i >= 0; --i)
            if (imported.GetStyle(i)->SpareIndex == istdBase) {
                style->Base = i;
                break;
            }
    imported.AddStyle(style.release());  // a full list frees it
}

void TWordReader::ReadDocProperties() {
    TByteReader dop = Table(fibDop);
    // The table is copied into a zero-filled buffer, so a short table from an older file reads as
    // zeros past its end. The furthest read below, 2 bytes at 0x1EE, ends at byte 496 and stays
    // inside the 500.
    uint8_t buffer[500] = {};
    if (dop.Size() > 0) std::memcpy(buffer, dop.Data(), std::min<size_t>(500, dop.Size()));
    TByteReader d(buffer, sizeof buffer);
    const int16_t tab = static_cast<int16_t>(d.U16At(0x0A));
    if (tab > 0) Doc.DefaultTab = tab;
    // Bits 3 to 11 hold the zoom percentage and bits 12 and 13 the fit mode. 0x1320 gives a zoom
    // of 100 and mode 1, which kFit turns into 3. An absent table gives zoom 0, outside 10 to 500,
    // and so 100.
    const uint16_t zoomWord = d.U16At(0x52);
    const int32_t zoom = (zoomWord >> 3) & 0x1FF;
    Doc.ZoomX = zoom >= 10 && zoom <= 500 ? zoom : 100;
    static const uint8_t kFit[4] = {0, 3, 1, 2};
    Doc.ZoomMode = kFit[(zoomWord >> 12) & 3];
    // The lines above have set usable defaults even without a table. From here on zeros would
    // overwrite real settings, so an absent table ends the work.
    if (dop.Size() == 0) return;
    const uint8_t flags0 = d.U8At(0), flags5 = d.U8At(5), flags6 = d.U8At(6);
    Doc.Hyphenation.HyphenateCaps = (flags5 >> 3) & 1;
    Doc.Hyphenation.AutoHyphenate = (flags5 >> 4) & 1;
    Doc.Hyphenation.Zone = static_cast<int16_t>(d.U16At(0x0E));
    Doc.Hyphenation.ConsecutiveLimit = static_cast<int16_t>(d.U16At(0x10));
    TAutoDocProps& props = Doc.DocProps.Auto;
    props.Created = DttmToDateTime(d.U32At(0x14));
    props.Revised = DttmToDateTime(d.U32At(0x18));
    props.Printed = DttmToDateTime(d.U32At(0x1C));
    props.Words = static_cast<int32_t>(d.U32At(0x26));
    props.Characters = static_cast<int32_t>(d.U32At(0x2A));
    props.Pages = d.U16At(0x2E);
    if (Fib.word97) props.CharactersWithSpaces = static_cast<int32_t>(d.U32At(0x1AA));
    // The first section has to exist before this call, otherwise the options below have nowhere to
    // go.
    if (Doc.Sections.Count() == 0) return;
    // The note options and the facing pages go to the first section; later sections copy them.
    auto* first = static_cast<TSection*>(Doc.Sections[0]);
    first->PageParams.DifferentOddEven = flags0 & 1;
    first->PageParams.MirrorMargins = (flags6 >> 5) & 1;
    TNoteOptionsRec& fn = first->FootnoteOptions;
    TNoteOptionsRec& en = first->EndnoteOptions;
    fn.Position = (flags0 >> 5) & 3;
    // The low 2 bits of ftn and edn are the restart rule and the rest is the first number: 21
    // gives rule 1 and start 21 >> 2 = 5. A stored start of 0 is raised to 1.
    const uint16_t ftn = d.U16At(0x02), edn = d.U16At(0x34), epc = d.U16At(0x36);
    fn.Restart = static_cast<uint8_t>(ftn & 3);
    fn.StartNumber = std::clamp<int32_t>(ftn >> 2, 1, 16383);
    en.Restart = static_cast<uint8_t>(edn & 3);
    en.StartNumber = std::clamp<int32_t>(edn >> 2, 1, 16383);
    en.Position = epc & 3;
    if (Fib.word97) {
        fn.NumberFormat = static_cast<int16_t>(d.U16At(0x1EC));
        en.NumberFormat = static_cast<int16_t>(d.U16At(0x1EE));
    } else {
        // Word 6 packs both number formats into the word that also holds the endnote position.
        // 0x43 gives position 3, footnote format 0 and endnote format 1.
        fn.NumberFormat = (epc >> 2) & 0x0F;
        en.NumberFormat = (epc >> 6) & 0x0F;
    }
}

// ---- boundaries: bookmarks, in one list sorted by CP and walked by a cursor

void TWordReader::PrepareEvents() {
    // The stories lie one after another in a single run of character positions, so a story's base
    // is the sum of the lengths before it. With 1000 characters of main text, 50 of footnotes and
    // 30 of headers, the headers start at 1050 and what follows them at 1080. The lengths are
    // added in 64 bits because damaged ones could overflow 32.
    const uint64_t ccpText = Fib.Value[fibCcpText], ccpFtn = Fib.Value[fibCcpFtn], ccpHdd = Fib.Value[fibCcpHdd];
    const uint64_t ccpAtn = Fib.Value[fibCcpAtn];
    AddNoteEvents(fibPlcffndRef, fibPlcffndTxt, evFootnoteRef, evFootnoteText, static_cast<uint32_t>(std::min<uint64_t>(ccpText, 0x7FFFFFFF)));
    AddNoteEvents(fibPlcfendRef, fibPlcfendTxt, evEndnoteRef, evEndnoteText,
                  static_cast<uint32_t>(std::min<uint64_t>(ccpText + ccpFtn + ccpHdd + ccpAtn, 0x7FFFFFFF)));
    AddHeaderEvents(static_cast<uint32_t>(std::min<uint64_t>(ccpText + ccpFtn, 0x7FFFFFFF)));
    const uint64_t boxBase = ccpText + ccpFtn + ccpHdd + ccpAtn + Fib.Value[fibCcpEdn];
    if (Fib.word97 && boxBase < 0x7FFFFFFF) {
        AddTextBoxEvents(fibPlcftxbxTxt, evTextBox, static_cast<uint32_t>(boxBase));
        if (boxBase + Fib.Value[fibCcpTxbx] < 0x7FFFFFFF)
            AddTextBoxEvents(fibPlcfHdrtxbxTxt, evHeaderTextBox, static_cast<uint32_t>(boxBase + Fib.Value[fibCcpTxbx]));
    }
    PrepareBookmarkEvents();
    // HandleCpEvents walks the list with a cursor that moves forward only, so it must be in order.
    // The stable sort keeps events of equal position and kind in the order they were added; header
    // entries depend on this, because an empty one is recognised by the entry right behind it.
    std::stable_sort(Events.begin(), Events.end(), [](const TWordEvent& a, const TWordEvent& b) {
        return a.cp != b.cp ? a.cp < b.cp : a.kind < b.kind;
    });
}

// Reads the names first, then pairs the starts with the ends. The number in an event is the
// bookmark's index, valid for both BookmarkNames and Bookmarks.
void TWordReader::PrepareBookmarkEvents() {
    TByteReader names = Table(fibSttbfBkmk), bkf = Table(fibPlcfBkf), bkl = Table(fibPlcfBkl);
    if (bkl.Size() < 8) return;
    // The table of ends holds one position more than there are bookmarks: 12 bytes are 3 positions
    // and 2 bookmarks. A table under 8 bytes has no bookmark at all.
    const size_t count = bkl.Size() / 4 - 1;
    // String table: extended form (0xFFFF, count, extra size, UTF-16 strings) or byte strings.
    size_t at = 0;
    bool wide = false;
    uint16_t extra = 0;
    if (Fib.word97 && names.U16At(0) == 0xFFFF) {
        wide = true;
        extra = names.U16At(4);
        at = 6;
    } else if (Fib.word97) {
        extra = names.U16At(2);
        at = 4;
    } else {
        at = 2;
    }
    for (size_t i = 0; i < count && names.Ok(); ++i) {
        std::wstring name;
        if (wide) {
            const uint16_t n = names.U16At(at);
            for (uint16_t k = 0; k < n && names.Ok(); ++k) name.push_back(static_cast<wchar_t>(names.U16At(at + 2 + 2u * k)));
            at += 2 + 2u * n + extra;
        } else {
            const uint8_t n = names.U8At(at);
            std::string s;
            for (uint8_t k = 0; k < n; ++k) s.push_back(static_cast<char>(names.U8At(at + 1 + k)));
            name = CodePageToWide(s, TextCodePage);
            at += 1u + n + extra;
        }
        // A name that ran past the table is not kept. The names before it stay, and bookmarks
        // without a name are skipped when the events are made.
        if (!names.Ok()) break;
        BookmarkNames.push_back(name);
    }
    // The starts are n + 1 positions of 4 bytes followed by n records of 4 bytes, 8n + 4 in all;
    // 28 bytes give 3 bookmarks.
    const size_t nStart = bkf.Size() >= 4 ? (bkf.Size() - 4) / 8 : 0;
    for (size_t i = 0; i < std::min(count, nStart); ++i) {
        // The record says which entry of the table of ends closes this bookmark. Ends are sorted
        // by position, so nested or overlapping bookmarks do not share an index with their starts.
        const uint16_t ibkl = bkf.U16At((nStart + 1) * 4 + i * 4);
        if (i >= BookmarkNames.size() || ibkl >= count) continue;
        Events.push_back({bkf.U32At(i * 4), evBookmarkStart, static_cast<int32_t>(i)});
        Events.push_back({bkl.U32At(ibkl * 4u), evBookmarkEnd, static_cast<int32_t>(i)});
    }
    // Sized like the names, with null meaning that the start has not been placed; HandleEvent
    // fills the entry at the start and looks for it at the end.
    Bookmarks.assign(BookmarkNames.size(), nullptr);
}

// Note references: one event per reference; note texts: one per body start, and one at the end of the last.
void TWordReader::AddNoteEvents(TFibField refs, TFibField texts, uint8_t refKind, uint8_t textKind, uint32_t textBase) {
    TByteReader ref = Table(refs), txt = Table(texts);
    const size_t nTxt = txt.Size() >= 4 ? txt.Size() / 4 - 1 : 0;  // CPs of the texts, the last one the end
    // References are n + 1 positions of 4 bytes followed by n flags of 2 bytes, 6n + 4 in all: 22
    // bytes give 3 references.
    const size_t nRef = ref.Size() >= 4 ? (ref.Size() - 4) / 6 : 0;
    const size_t n = std::min(nRef, nTxt);
    const bool endnote = refKind == evEndnoteRef;
    for (size_t i = 0; i < n; ++i) {
        Events.push_back({ref.U32At(i * 4), refKind, static_cast<int32_t>(i)});
        // Stored in step with the event numbers, since NoteReference looks up the flag with the
        // number of its event.
        NoteAuto[endnote].push_back(ref.U16At((nRef + 1) * 4 + i * 2));
    }
    // The loop runs to n inclusive: event n starts no body of its own but lets NoteText close the
    // last one. The positions count from the start of the note story, hence the added base.
    for (size_t j = 0; j <= n && n > 0; ++j) {
        const uint64_t cp = uint64_t(textBase) + txt.U32At(j * 4);
        if (cp < 0xFFFFFFFFull) Events.push_back({static_cast<uint32_t>(cp), textKind, static_cast<int32_t>(j)});
    }
}

// Header and footer entries: six separators, then six per section, each (even header, odd header, even footer,
// odd footer, first header, first footer).
void TWordReader::AddHeaderEvents(uint32_t base) {
    TByteReader hdd = Table(fibPlcfHdd);
    const size_t n = std::min<size_t>(hdd.Size() >= 4 ? hdd.Size() / 4 - 1 : 0, 6 + 6 * 4096);
    std::vector<uint32_t> cps;
    // An entry reaches from its own position to the next, so n entries need n + 1 positions.
    for (size_t i = 0; i <= n && n > 0; ++i) cps.push_back(hdd.U32At(i * 4));
    if (!Fib.word97 && n > 0) {
        // Word 6 lists only the entries that exist: each group of six (the separators, then every section) gets
        // an empty entry, a copy of the CP at that place, for each kind its mask leaves out.
        std::vector<uint32_t> masks{static_cast<uint32_t>(Table(fibDop).U8At(1) & 0xE0)};
        const size_t sections = SedCps.size() > 1 ? std::min<size_t>(SedCps.size() - 1, 4096) : 1;
        for (size_t s = 0; s < sections; ++s) {
            TWordSectState state;
            GetSectionProps(SedCps.empty() ? -1 : int64_t(SedCps[s]), state);
            masks.push_back(static_cast<uint32_t>(state.v[svHdrKinds]));
        }
        std::vector<uint32_t> expanded;
        size_t next = 0;
        for (uint32_t mask : masks)
            for (int k = 0; k < 6; ++k) {
                // With positions 0, 5, 9 and a section mask of 0x12 (kinds 1 and 4), the separator
                // group, whose mask is 0 here, gives six zeros and the section gives 0, 0, 5, 5,
                // 5, 9. Entry 7 then covers 0 to 5 and entry 10 covers 5 to 9, while the others
                // have no length.
                expanded.push_back(cps[std::min(next, n)]);
                if (mask & (1u << k)) next = std::min(next + 1, n);
            }
        expanded.push_back(cps[std::min(next, n)]);
        cps.swap(expanded);
    }
    // A separator two characters long (a paragraph mark and its end) is none: the document shows no line there.
    if (cps.size() >= 7) {
        if (cps[1] - cps[0] == 2) Doc.NoteSeparators &= ~1;
        if (cps[4] - cps[3] == 2) Doc.NoteSeparators &= ~2;
    }
    // The last position closes the entry before it and is not an entry. It still becomes an event,
    // numbered HeaderEntries, which makes HandleEvent close the last header.
    HeaderEntries = cps.empty() ? 0 : static_cast<int32_t>(cps.size() - 1);
    for (int32_t i = 0; i <= HeaderEntries && !cps.empty(); ++i) {
        const uint64_t cp = uint64_t(base) + cps[static_cast<size_t>(i)];
        if (cp < 0xFFFFFFFFull) Events.push_back({static_cast<uint32_t>(cp), evHeader, i});
    }
}

// The finished paragraph before the current one, or null at the start of a story. Callers use it
// to place end marks, and the limit keeps those marks from landing in the story before.
TPar* TWordReader::PrevPar() const {
    return Par->Index > StoryFirstPar ? Doc.GetPar(Par->Index - 1) : nullptr;
}

// Puts the reference into the text as a field around the special character 16. References are
// accepted strictly in number order, so that NoteRefs[j] belongs to body j when NoteText links the
// two.
void TWordReader::NoteReference(bool endnote, int32_t index) {
    if (Doc.GetStateFlag(sfReadOutsideMain) || index != static_cast<int32_t>(NoteRefs[endnote].size())) return;
    // A deleted reference leaves nothing in the text but keeps its place as null; without it,
    // later bodies would be linked to the wrong references. Its own body gets no partner.
    if (CharState.extra[ceDeleted] == 1) {
        NoteRefs[endnote].push_back(nullptr);
        return;
    }
    auto* reference = new TField;
    reference->Kind = fkNoteReference;
    reference->Endnote = endnote;
    if (NoteAuto[endnote][static_cast<size_t>(index)] != 0) reference->Flags |= 1;
    Doc.Fields.Add(reference);
    NoteRefs[endnote].push_back(reference);
    Par->AppendFieldMark(ckFieldStart, reference->Handle());
    Par->AppendSpecialChar(16);
    Par->AppendFieldMark(ckFieldEnd, reference->Handle());
}

// Body j of a note story begins here; the one before ends in the paragraph before.
void TWordReader::NoteText(bool endnote, int32_t j) {
    // OpenBody is the number of the body whose end mark is still due, -1 for none. Closing comes
    // first, so FinishStory can call with j = -1 just to end the last body.
    if (OpenBody >= 0) {
        TField* body = NoteBodies[endnote][static_cast<size_t>(OpenBody)];
        TPar* target = PrevPar();
        if (!target || target->GetCharCount() == 0 || target->GetCharClass(target->GetCharCount() - 1) != 2) {
            // The body has no finished paragraph: it gets one.
            target = Par;
            // The mark is appended by hand and EndParagraph gets false, so it is not written
            // twice. Par then moves on, while target still points to the paragraph that receives
            // the end mark.
            target->AppendParEnd();
            EndParagraph(false);
            BeginParagraph(0, false);
        }
        target->AppendFieldMark(ckFieldEnd, body->Handle());
        OpenBody = -1;
    }
    const size_t refs = NoteRefs[endnote].size();
    if (j < 0 || static_cast<size_t>(j) >= refs) return;  // a body beyond the references is dropped with its text
    auto* body = new TField;
    body->Kind = fkNoteBody;
    body->Endnote = endnote;
    if (TField* reference = NoteRefs[endnote][static_cast<size_t>(j)]) {
        body->Partner = reference;
        reference->Partner = body;
    }
    Doc.Fields.Add(body);
    if (NoteBodies[endnote].size() <= static_cast<size_t>(j)) NoteBodies[endnote].resize(static_cast<size_t>(j) + 1);
    NoteBodies[endnote][static_cast<size_t>(j)] = body;
    Par->AppendFieldMark(ckFieldStart, body->Handle());
    OpenBody = j;
}

// The open header or footer ends in the paragraph before; the empty guard paragraph Word ends each with goes.
void TWordReader::CloseHeader() {
    if (!OpenHeader) return;
    // A difference of 2 means the header has at least two finished paragraphs before the current
    // one. The guard is removed only then, so a header made of a single empty paragraph keeps it.
    if (Par->Index - HeaderStartIndex >= 2) {
        TPar* last = PrevPar();
        if (last && last->GetCharCount() == 1) {
            Par->Content.Insert(last->Content.Data(), 0, 0);
            delete Doc.RemovePar(last->Index);
        }
    }
    TPar* target = PrevPar();
    // If no paragraph was finished since the header's start, the current one is ended to hold the
    // end mark; otherwise the mark would fall before its start.
    if (!target || target->Index < HeaderStartIndex) {
        target = Par;
        target->AppendParEnd();
        EndParagraph(false);
        BeginParagraph(0, false);
    }
    target->AppendFieldMark(ckFieldEnd, OpenHeader->Handle());
    OpenHeader = nullptr;
}

void TWordReader::HandleEvent(const TWordEvent& e) {
    switch (e.kind) {
        case evBookmarkStart: {
            // Bookmarks are not created in headers and footers. Their end events then find a null
            // entry in Bookmarks and do nothing.
            if (ModelStory == stHeadersFooters) return;
            if (Bookmarks[e.index] || BookmarkNames[e.index].empty()) return;
            auto* field = new TField;
            field->Kind = fkBookmark;
            field->Instruction = BookmarkNames[e.index];
            Doc.Fields.Add(field);
            if (Ctx.OpenObjects) Ctx.OpenObjects->Add(field);
            Par->AppendFieldMark(ckFieldStart, field->Handle());
            Bookmarks[e.index] = field;
            return;
        }
        case evBookmarkEnd: {
            TField* field = Bookmarks[e.index];
            // An end counts only while its field is among the open objects, so one without a
            // start, or one already closed, leaves no stray mark.
            if (!field || !Ctx.OpenObjects || Ctx.OpenObjects->IndexOf(field) < 0) return;
            TPar* target = Par;
            // When the current paragraph has no text and the bookmark did not start in it, the
            // bookmark covered text up to the last paragraph mark. Its end goes there, so that it
            // does not reach into the next paragraph.
            if (Par->GetCharCount() == 0 && !ParHasObjectStart(Ctx, field) && PrevPar()) target = PrevPar();
            target->AppendFieldMark(ckFieldEnd, field->Handle());
            Ctx.OpenObjects->Remove(field);
            return;
        }
        case evFootnoteRef:
        case evEndnoteRef:
            // Here and below, the story being read must match the kind of event. An event whose
            // position falls into a different story is dropped.
            if (Story == 0) NoteReference(e.kind == evEndnoteRef, e.index);
            return;
        case evFootnoteText:
            if (Story == 1) NoteText(false, e.index);
            return;
        case evEndnoteText:
            if (Story == 4) NoteText(true, e.index);
            return;
        case evTextBox:
            if (Story == 5) CollectTextBox();
            return;
        case evHeaderTextBox:
            if (Story == 6) CollectTextBox();
            return;
        case evHeader: {
            if (Story != 2) return;
            CloseHeader();
            const int32_t entry = e.index - 6;
            if (entry < 0 || e.index >= HeaderEntries) return;
            // An entry whose next one starts at the same CP is empty: no header or footer.
            if (NextEvent < Events.size() && Events[NextEvent].cp == e.cp && Events[NextEvent].kind == evHeader) return;
            // Without the six separators, the entries come in groups of six per section. Event 20
            // is entry 14, so section 14 / 6 = 2 and kind 14 % 6 = 2, the even footer.
            const int32_t section = entry / 6;
            if (section >= Doc.Sections.Count()) return;
            auto* field = new TField;
            field->Kind = fkHeaderFooter;
            Doc.Fields.Add(field);
            static_cast<TSection*>(Doc.Sections[section])->HeadersFooters[entry % 6] = field;
            Par->AppendFieldMark(ckFieldStart, field->Handle());
            OpenHeader = field;
            HeaderStartIndex = Par->Index;
            return;
        }
        default: return;
    }
}

// Every event at this CP, in kind order; events passed over (in text that was not read) are dropped.
void TWordReader::HandleCpEvents(uint32_t cp) {
    while (NextEvent < Events.size() && Events[NextEvent].cp <= cp) {
        // The cursor moves on before the event is handled, so inside HandleEvent NextEvent is the
        // event that follows. The test for an empty header entry needs this.
        const TWordEvent e = Events[NextEvent++];
        if (e.cp == cp) HandleEvent(e);
    }
}

// The end of a story: open notes, headers and fields end in it; a last paragraph without characters goes, its
// records joining the paragraph before (the main story keeps it: the frame settles its last paragraph).
void TWordReader::FinishStory() {
    if (Story == 1 || Story == 4) NoteText(Story == 4, -1);
    if (Story == 2) CloseHeader();
    while (!FieldLevels.empty()) {
        if (TField* field = FieldLevels.back().field) {
            // A field still waiting for its end character gets its end mark here. Levels without a
            // field wrote no start mark, so they are simply dropped.
            Par->AppendFieldMark(ckFieldEnd, field->Handle());
            if (Ctx.OpenObjects) Ctx.OpenObjects->Remove(field);
        }
        FieldLevels.pop_back();
    }
    if (Story == 0) return;
    if (Par->GetCharCount() > 0) {
        Par->AppendParEnd();
        return;
    }
    // A paragraph without characters can still hold records, such as end marks, which must not be
    // lost with it. If it was the story's only paragraph, Par is null afterwards.
    TPar* before = PrevPar();
    if (before) before->Content.AppendMemory(Par->Content);
    delete Doc.RemovePar(Par->Index);
    Par = before;
}

// ---- fields

uint8_t TWordReader::GetFieldType(uint32_t cp) const {
    // The type the file's field table gives to the field that begins at cp, or 255 when there is
    // no entry. The table counts from the start of the story, so StoryBase is taken off first; the
    // binary search needs FldCps in ascending order.
    if (cp < StoryBase) return 255;
    cp -= StoryBase;
    const auto it = std::lower_bound(FldCps.begin(), FldCps.end(), cp);
    if (it == FldCps.end() || *it != cp) return 255;
    return FldTypes[static_cast<size_t>(it - FldCps.begin())];
}

bool TWordReader::InFieldInstruction() const {
    // All levels are searched, not just the innermost, because a field nested in an outer
    // instruction is still part of that instruction while its own result is being read.
    for (const TWordFieldLevel& l : FieldLevels)
        if (l.inInstr) return true;
    return false;
}

// Opens a level that collects the instruction. When the nesting is too deep, fields are just
// counted in DroppedFieldDepth, and so are the fields inside them, so that each end character is
// matched with its own beginning.
void TWordReader::FieldBegin(uint32_t cp) {
    if (DroppedFieldDepth > 0 || static_cast<int>(FieldLevels.size()) >= kWordMaxFieldDepth) {
        ++DroppedFieldDepth;
        return;
    }
    TWordFieldLevel level;
    level.beginCp = cp;
    level.inInstr = true;
    FieldLevels.push_back(level);
}

void TWordReader::FieldSeparator() {
    if (DroppedFieldDepth > 0 || FieldLevels.empty()) return;
    TWordFieldLevel& level = FieldLevels.back();
    // A second separator in the same field changes nothing.
    if (!level.inInstr) return;
    level.inInstr = false;
    // Inside an outer instruction no field is made. The nested result goes on as text of the outer
    // instruction, as ReadCharacters appends to the innermost level still in its instruction.
    if (InFieldInstruction()) return;
    level.field = NormalizeFieldInstruction(Ctx, level.instr, GetFieldType(level.beginCp), false);
    // Remembers where the result starts; FieldEnd compares this with the place it has reached to
    // see whether the result is empty.
    level.startPar = Par;
    level.startChars = Par->GetCharCount();
}

// Ends the innermost field in one of three ways: after a separator it closes the field already
// made, a SYMBOL field without a result gets its character here, and another field without a
// separator is made only now.
void TWordReader::FieldEnd() {
    if (DroppedFieldDepth > 0) {
        --DroppedFieldDepth;
        return;
    }
    if (FieldLevels.empty()) return;
    TWordFieldLevel& level = FieldLevels.back();
    const bool hadSeparator = !level.inInstr;
    if (!hadSeparator && FieldLevels.size() == 1 && GetFieldType(level.beginCp) == ftSymbol) {
        // A SYMBOL field without a result: it holds its character in the font it names.
        level.field = NormalizeFieldInstruction(Ctx, level.instr, ftSymbol, false);
        level.startPar = Par;
        level.startChars = Par->GetCharCount();
        if (level.field) {
            const TSymbolInstr symbol = ParseSymbolInstr(level.instr);
            const int32_t current = Char[cpFont];
            if (!symbol.Font.empty()) {
                Par->AppendCharProp(cpFont,
                                    FontManager().GetFontIndexW(symbol.Font, 1 /* the default character set */, true));
                // The font just written is not the one in Char, so LastChar must not go on
                // claiming the old one. After the character both are set back to the run's font.
                LastChar[cpFont] = kUndefined;
            }
            if (symbol.Code >= 32 && symbol.Code <= 0xFFFF) AppendChar(static_cast<uint16_t>(symbol.Code));
            if (!symbol.Font.empty()) {
                Par->AppendCharProp(cpFont, current);
                LastChar[cpFont] = current;
            }
        }
    }
    // Cleared before the test that follows, so that the test looks at the outer levels alone.
    level.inInstr = false;
    if (!InFieldInstruction()) {
        if (!hadSeparator && !level.field) {
            level.field = NormalizeFieldInstruction(Ctx, level.instr, 255, false);
            level.startPar = Par;
            level.startChars = Par->GetCharCount();
        }
        if (TField* field = level.field) {
            // Except for an index entry, a field whose result added no characters gets a blank, so
            // there is something between its marks.
            if (field->Type != ftIndexEntry && level.startPar == Par && level.startChars == Par->GetCharCount())
                Par->AppendText(" ");
            TPar* target = Par;
            // A result that ended with a paragraph mark leaves the current paragraph empty. The
            // end mark then goes into the paragraph before, where the result really stopped.
            if (Par->GetCharCount() == 0 && field->Type != ftIndexEntry && PrevPar()) target = PrevPar();
            target->AppendFieldMark(ckFieldEnd, field->Handle());
            if (Ctx.OpenObjects) Ctx.OpenObjects->Remove(field);
        }
    }
    FieldLevels.pop_back();
}

// ---- paragraphs

void TWordReader::EmitCharChanges() {
    // Writes a record just for the properties that differ from LastChar, which mirrors what the
    // records so far have established. Code that writes a property record itself has to update
    // LastChar too.
    for (int prop = kCharPropCount - 1; prop >= 0; --prop) {
        if (Char[prop] == LastChar[prop]) continue;
        Par->AppendCharProp(static_cast<uint8_t>(prop), Char[prop]);
        LastChar[prop] = Char[prop];
    }
}

// Gives the current paragraph the format of the run in force. A paragraph that already has text
// keeps its page-break setting: this occurs when a piece starts in mid-paragraph and when text
// continues after a drop cap.
void TWordReader::StoreParFormat() {
    const int8_t pageBreak = Par->Format.PageBreakBefore;
    Par->Format = ParState.par;
    if (Par->GetCharCount() > 0) Par->Format.PageBreakBefore = pageBreak;
}

// A dropped (or in-margin) first letter: instead of ending, the paragraph becomes a drop-cap field and the next
// paragraph's text continues in it. Only in the main text, outside tables.
bool TWordReader::MakeDropCap() {
    // The low 3 bits are the kind and the next 5 the number of lines: 25 is kind 1 over 3 lines.
    // Other kinds, and places where a drop cap cannot stand, return false, and the caller ends the
    // paragraph as usual.
    const int32_t value = ParState.dropCap;
    if (value == kUndefined || ((value & 7) != 1 && (value & 7) != 2)) return false;
    if (Par->GetCharCount() == 0 || Par->Format.InTable == 1 || Story != 0) return false;
    if (Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable)) return false;
    const TParFormatRec& f = Par->Format;
    // A negative spacing that is not a multiple is an exact height and is passed on as a positive
    // number. 0x8000 is excluded because it is not a height.
    const bool exact = f.LineSpacingMultiple == 0 && f.LineSpacing < 0 && f.LineSpacing != static_cast<int16_t>(0x8000);
    TDropCapRecord rec;
    const int32_t distance = ParState.dropDistance == kUndefined ? 0 : ParState.dropDistance;
    if (!MakeDropCapRecord(value & 7, (value >> 3) & 0x1F, distance, exact ? -f.LineSpacing : 0, rec)) return false;
    auto* field = new TField;
    field->Kind = fkDropCap;
    SetDropCapRecord(*field, rec);
    Doc.Fields.Add(field);
    // The start mark has to go before text that is already there, so it is inserted at the front
    // of Content, while the end mark is appended as usual.
    InsertFormatRecord(Par->Content, 0, ckFieldStart, static_cast<int32_t>(field->Handle()));
    Par->ContentChanged();
    Par->AppendFieldMark(ckFieldEnd, field->Handle());
    return true;
}

// Closes the current paragraph and opens a new one in the same story. Callers that have written
// their own ending, such as a cell end or section break, pass false. The new paragraph has no
// format yet; BeginParagraph or the caller sets it.
void TWordReader::EndParagraph(bool withMark) {
    if (withMark) Par->AppendParEnd();
    auto* par = new TPar(&Doc);
    Doc.AppendPar(par, static_cast<TStory>(ModelStory));
    Par = par;
    Ctx.CurPar = par;
}

// Sets up a paragraph for the text at nextFc. When the piece has no more characters, the run is
// not looked up, because the next text may lie elsewhere in the file; ReadCharacters looks it up
// when that piece starts.
void TWordReader::BeginParagraph(uint32_t nextFc, bool more) {
    if (more && FindParRun(nextFc)) ResetProps(3);
    StoreParFormat();
    // A new paragraph starts from the default format and not from the one before, so every
    // difference from the default is written again, and LastChar is then equal to Char.
    for (int prop = kCharPropCount - 1; prop >= 0; --prop)
        if (Char[prop] != DefaultCharFormat[prop]) Par->AppendCharProp(static_cast<uint8_t>(prop), Char[prop]);
    LastChar = Char;
}

bool TWordReader::IsSectionEnd(uint32_t cp) const {
    // The break is the last character of its section, hence cp + 1. The first and last entries are
    // left out, as the end of the document is no break: with 0, 100, 250, position 99 is a section
    // end and 249 is not.
    return SedCps.size() > 1 && std::binary_search(SedCps.begin() + 1, SedCps.end() - 1, cp + 1);
}

void TWordReader::SectionBreak(uint32_t cp) {
    // A section cannot end inside a table or in text read for another place, so the break becomes
    // an ordinary paragraph end there.
    if (Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable) || Par->Format.InTable == 1) {
        EndParagraph(true);
        return;
    }
    TSection* ended = Section;
    Par->AppendObjectChar(ckSectionBreak, ended->Handle());
    auto* next = new TSection(&Doc);
    // The copy is taken before the ended section receives its own properties, so the new one
    // inherits the document-wide options but not the settings peculiar to the old one.
    next->Assign(*ended);
    Doc.Sections.Add(next);
    Doc.SectionIndex.Add(next);
    Section = next;
    TWordSectState after;
    // The file stores the kind of break with the section that follows it, while the model keeps it
    // with the section that ends. The properties at cp + 1 are therefore read for this one value;
    // a kind not listed keeps what was there.
    GetSectionProps(cp + 1, after);
    switch (after.v[svBreak]) {
        case 0: ended->Format.BreakKind = sbContinuous; break;
        case 2: ended->Format.BreakKind = sbNewPage; break;
        case 3: ended->Format.BreakKind = sbEvenPage; break;
        case 4: ended->Format.BreakKind = sbOddPage; break;
        default: break;
    }
    ApplySectionProps(*ended, cp);
    EndParagraph(false);
}

// ---- tables

// A cell mark. Row-end marks build the row; the row's cell paragraphs always match its cell count.
void TWordReader::CellMark() {
    if (Doc.GetStateFlag(sfReadNoTables)) {
        // With tables turned off, cells become paragraphs and the row-end mark adds nothing.
        if (ParState.row.rowEnd != 1) EndParagraph(true);
        return;
    }
    if (Par->Format.InTable != 1) {
        EndParagraph(true);
        return;
    }
    if (ParState.row.rowEnd != 1) {
        if (static_cast<int>(RowCells.size()) >= kWordMaxCells) {
            EndParagraph(true);  // beyond the row's room: a paragraph of the last cell
            return;
        }
        Par->AppendCellEnd();
        // Holds the paragraph that ends the cell, not the cell's first one; BuildRow changes these
        // endings when the count does not match.
        RowCells.push_back(Par);
        EndParagraph(false);
        return;
    }
    BuildRow();
}

void TWordReader::BuildRow() {
    // A reference into ParState, which stays valid throughout because EndParagraph does not touch
    // the properties being read.
    const TWordRowState& s = ParState.row;
    if (s.cellCount == kUndefined || s.cellCount <= 0) {
        // No definition: the row's cells become plain paragraphs.
        for (TPar* cell : RowCells) {
            // The cell end is taken off first, so that the paragraph has one ending and not two.
            DropLastItem(*cell);
            cell->AppendParEnd();
            cell->Format.InTable = 0;
        }
        RowCells.clear();
        Par->Format.InTable = 0;
        if (Par->GetCharCount() > 0) EndParagraph(true);
        return;
    }
    const int count = s.cellCount;
    // Surplus cell marks become paragraph ends in the last cell.
    while (static_cast<int>(RowCells.size()) > count) {
        // With room for 2 cells and marks A, B and C, B's cell end turns into a paragraph end and
        // B leaves the list. A and C remain, so the last cell holds the text of both B and C.
        TPar* extra = RowCells[static_cast<size_t>(count) - 1];
        DropLastItem(*extra);
        extra->AppendParEnd();
        RowCells.erase(RowCells.begin() + count - 1);
    }
    // Missing cells become empty cell paragraphs before the row end.
    if (static_cast<int>(RowCells.size()) < count) {
        // The row-end paragraph itself becomes the first missing cell, and EndParagraph then
        // supplies paragraphs without a format. The saved format is given to those and, at the
        // end, to the new row-end paragraph.
        const TParFormatRec format = Par->Format;
        while (static_cast<int>(RowCells.size()) < count) {
            if (Par->GetCharCount() == 0) {
                Par->Format = format;
                Par->Format.InTable = 1;
            }
            Par->AppendCellEnd();
            RowCells.push_back(Par);
            EndParagraph(false);
        }
        Par->Format = format;
    }
    auto* row = new TTableRow;
    row->SetCellCount(count);
    if (s.alignment != kUndefined) row->Alignment = s.alignment;
    const int32_t gap = s.gapHalf == kUndefined ? 0 : s.gapHalf;
    // The gap fills the left and right insets first; the row's default margins, applied after the
    // cells, replace them where the file gives any.
    row->DefaultInsets[0] = row->DefaultInsets[2] = gap;
    row->LeftOffset = s.bounds[0] == kUndefined ? 0 : s.bounds[0];
    if (s.height != kUndefined) row->Height = s.height;
    if (s.cantSplit != kUndefined) row->CannotSplit = s.cantSplit != 0;
    if (s.header != kUndefined) row->HeadingRow = s.header != 0;
    if (s.width != kUndefined) row->RelativeWidth = s.width;
    int32_t last = row->LeftOffset;
    for (int i = 0; i < count; ++i) {
        TTableCell& cell = row->Cells[static_cast<size_t>(i)];
        InitCellFormat(cell);
        const int32_t right = s.bounds[i + 1];
        // Right edges have to increase. After an edge at 2000, a stored 1500 or an undefined one
        // becomes 2000 + 720 = 2720, so no cell has zero or negative width.
        cell.RightX = right == kUndefined || right <= last ? last + 720 : right;
        last = cell.RightX;
        const TWordCell& c = s.cells[i];
        cell.VertAlign = c.vertAlign == kUndefined ? 0 : static_cast<uint8_t>(std::min(c.vertAlign, 2));
        cell.MergeFirst = c.mergeRestart != kUndefined && c.mergeRestart != 0;
        // A cell that starts a vertical merge may carry both flags; the start wins, so a cell is
        // never marked as first and as continuation at once.
        cell.Merged = c.vertMerge != kUndefined && c.vertMerge != 0 && !cell.MergeFirst;
        static const int kFromWord[4] = {1, 0, 3, 2};  // model order left, top, right, bottom
        for (int b = 0; b < 4; ++b) {
            const TWordBorder& w = c.borders[kFromWord[b]];
            TCellBorder& out = cell.Borders[b];
            out.Width = w.width == kUndefined ? 0 : w.width;
            out.Style = w.style == kUndefined || w.style == 0 ? 255 : w.style;
            out.Color = w.color == kUndefined ? kAutoColor : w.color;
            out.Distance = w.distance == kUndefined ? 0 : w.distance;
        }
        cell.BackColor = static_cast<uint32_t>(c.shading == kUndefined ? kAutoColor : c.shading);
        if (c.pattern != kUndefined && c.pattern > 0) {
            cell.Shading = c.pattern;
            cell.PatternColor = static_cast<uint32_t>(c.patternColor == kUndefined ? kAutoColor : c.patternColor);
        }
        for (int m = 0; m < 4; ++m)
            if (c.margins[m] != kUndefined) cell.Insets[m] = c.margins[m];
    }
    for (int m = 0; m < 4; ++m)
        if (s.defaultMargins[m] != kUndefined) row->DefaultInsets[m] = s.defaultMargins[m];
    static const int kRowSides[6] = {rbTop, rbLeft, rbBottom, rbRight, rbInsideH, rbInsideV};  // Word's order
    for (int b = 0; b < 6; ++b) {
        const TWordBorder& w = s.borders[b];
        TCellBorder& out = row->Borders[kRowSides[b]];
        out.Width = w.width == kUndefined ? 0 : w.width;
        out.Style = w.style == kUndefined || w.style == 0 ? 255 : w.style;
        out.Color = w.color == kUndefined ? kAutoColor : w.color;
        out.Distance = w.distance == kUndefined ? 0 : w.distance;
    }
    row->BackColor = static_cast<uint32_t>(s.shading == kUndefined ? kAutoColor : s.shading);
    if (s.pattern != kUndefined && s.pattern > 0) {
        row->Shading = s.pattern;
        row->PatternColor = static_cast<uint32_t>(s.patternColor == kUndefined ? kAutoColor : s.patternColor);
    }
    // The row-end paragraph must hold the row object alone, so text and records collected before
    // the mark are cleared, in Content and Classes alike.
    Par->Content.Clear();
    Par->Classes.Clear();
    Par->Format.InTable = 1;
    Doc.TableRows.Add(row);
    Par->AppendObjectChar(ckRowEnd, row->Handle());
    RowCells.clear();
    EndParagraph(false);
}

// ---- characters

// A symbol character becomes a SYMBOL field holding it: its instruction names the code and the symbol's font (the
// current one when the font number is outside the font list).
void TWordReader::AppendSymbolField(uint16_t code, uint16_t fontNumber) {
    TFontManager& fm = FontManager();
    const int32_t font = fontNumber < Fonts.size() ? Fonts[fontNumber] : Char[cpFont];
    std::wstring fontName;
    // Without a usable font the name stays empty and the instruction is built from the code and
    // that empty name.
    if (font != kUndefined && font >= 0) {
        const TRegFont& entry = fm.RegFontOf(font);
        fontName = entry.wideName.empty() ? CodePageNameToWide(entry.name, kNoCodePage) : entry.wideName;
    }
    auto* field = new TField;
    field->Kind = fkField;
    field->Type = ftSymbol;
    field->Instruction = BuildSymbolInstr(code, fontName);
    Doc.Fields.Add(field);
    Par->AppendFieldMark(ckFieldStart, field->Handle());
    AppendChar(code);
    Par->AppendFieldMark(ckFieldEnd, field->Handle());
}

// The Macintosh character sets by the font's charset: Western unless the font names another script.
TCodePage TWordReader::EightBitCodePage(int32_t font) const {
    const uint8_t charset = font >= 0 ? FontManager().RegFontCharset(font) : 0;
    // In a Windows file, charsets 0 (ANSI), 1 (default) and 2 (symbol) name no particular script,
    // so no code page is chosen for them.
    if (!Fib.mac) return charset == 0 || charset == 1 || charset == 2 ? kNoCodePage : CharsetToCodePage(charset);
    switch (charset) {
        case 204: return 10007;  // Cyrillic
        case 238: return 10029;  // Central European
        case 161: return 10006;  // Greek
        case 162: return 10081;  // Turkish
        case 177: return 10005;  // Hebrew
        case 178: return 10004;  // Arabic
        default: return 10000;   // Roman
    }
}

uint16_t TWordReader::MacCharacter(uint8_t byte) {
    const int32_t font = Char[cpFont] != kUndefined ? Char[cpFont] : -1;
    const std::wstring w = CodePageToWide(std::string(1, static_cast<char>(byte)), EightBitCodePage(font));
    // A byte that does not convert is returned unchanged, so that the character is not lost.
    return w.empty() ? byte : static_cast<uint16_t>(w[0]);
}

void TWordReader::AppendChar(uint16_t ch) {
    // ASCII and 0xA0 to 0xFF are stored directly as one byte. The range 0x80 to 0x9F, where
    // Windows code pages differ from Unicode, goes through the lookup below together with the
    // characters from 256 up.
    if (ch < 256 && (ch < 0x80 || ch >= 0xA0)) {
        const char b = static_cast<char>(ch);
        Par->AppendText(std::string_view(&b, 1));
        return;
    }
    const uint32_t codePage = GetCharCodePage(static_cast<wchar_t>(ch), kNoCodePage);
    // No code page holds the character: it becomes one of the model's special characters if it has
    // a code there, and otherwise is stored as Unicode.
    if (codePage == kNoCodePage) {
        const uint8_t special = UnicodeToSpecialCode(static_cast<wchar_t>(ch));
        if (special != kNotSpecialChar)
            Par->AppendSpecialChar(special);
        else
            Par->AppendUnicodeChar(ch);
        return;
    }
    const std::string bytes = WideToCodePage(std::wstring(1, static_cast<wchar_t>(ch)), codePage);
    const uint8_t b = bytes.empty() ? '?' : static_cast<uint8_t>(bytes[0]);
    TFontManager& fm = FontManager();
    const int32_t font = Char[cpFont];
    const uint32_t fontCodePage = CharsetToCodePage(fm.RegFontCharset(font));
    // The byte means the right character only in a font of its own charset. If 0x0416 is found in
    // code page 1251 it becomes byte 0xC6, and a font of charset 204 from the same face group is
    // switched on unless the current one already fits.
    if (fontCodePage != codePage && codePage != 1252) {
        const int32_t other = fm.GetFontIndexForCharset(fm.RegFontOf(font).faceGroup, CodePageToCharset(codePage));
        if (other >= 0 && other != LastChar[cpFont]) {
            Par->AppendCharProp(cpFont, other);
            // Records the font actually written, not the run's own. The difference from Char is
            // what makes a later character or run switch back.
            LastChar[cpFont] = other;
        }
    } else if (LastChar[cpFont] != font) {
        Par->AppendCharProp(cpFont, font);
        LastChar[cpFont] = font;
    }
    // Codes below 32 have other meanings in the text and are dropped.
    if (b >= 32) Par->AppendText(std::string_view(reinterpret_cast<const char*>(&b), 1));
}

void TWordReader::ReadCharacters(uint32_t cp, uint32_t fc, uint32_t count, bool compressed) {
    // Reads one stretch of text: for each character it first updates the properties, then places
    // the events due at its position, then handles the character as field part, object, control
    // code or text.
    if (count == 0) return;
    const uint32_t perChar = compressed ? 1 : 2;
    // Calculated in 64 bits so that a huge count cannot wrap round. A stretch that does not fit in
    // the stream entirely is skipped as a whole, and the loop can then read without further
    // checks.
    if (uint64_t(fc) + uint64_t(count) * perChar > word_.size()) return;
    const uint8_t* text = word_.data() + fc;
    // Both runs have to be found before ResetProps works out the properties, and these have to be
    // known before they are written to the paragraph.
    FindParRun(fc);
    FindCharRun(fc);
    ResetProps(3);
    StoreParFormat();
    EmitCharChanges();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = fc + i * perChar;
        const uint32_t here = cp + i;
        if (FindCharRun(at)) {
            ResetProps(2);
            EmitCharChanges();
        }
        // Comes after the run lookup, since NoteReference checks whether the text is deleted, and
        // before the tests that skip characters, so that a bookmark beginning in deleted text is
        // still placed.
        HandleCpEvents(here);
        uint16_t ch = compressed ? text[i] : static_cast<uint16_t>(text[2 * i] | text[2 * i + 1] << 8);
        // A Macintosh file's letters become the characters they are, in the code page of the run's font.
        if (compressed && Fib.mac && ch >= 0x80) ch = MacCharacter(static_cast<uint8_t>(ch));
        // A section end is kept even when deleted. Headers find their section by number, and a
        // missing section would shift all that follow.
        if (CharState.extra[ceDeleted] == 1 && !(ch == 12 && IsSectionEnd(here))) continue;
        const bool special = CharState.extra[ceSpecial] == 1;
        // Inside a field that was nested too deep, just the begin and end characters are looked
        // at, to keep the depth count right.
        if (DroppedFieldDepth > 0 && !(special && (ch == 19 || ch == 21))) continue;
        if (special && (ch == 19 || ch == 20 || ch == 21)) {
            if (ch == 19) FieldBegin(here);
            else if (ch == 20) FieldSeparator();
            else FieldEnd();
            continue;
        }
        if (InFieldInstruction()) {
            if (ch >= 32) {
                // The text belongs to the innermost field still in its instruction, which may lie
                // outside a nested field that has already reached its result. Control characters
                // are left out.
                for (auto it = FieldLevels.rbegin(); it != FieldLevels.rend(); ++it)
                    if (it->inInstr) {
                        it->instr.push_back(compressed && !Fib.mac
                                                ? CodePageToWide(std::string(1, static_cast<char>(ch)), 1252)[0]
                                                : static_cast<wchar_t>(ch));
                        break;
                    }
            }
            continue;
        }
        const bool more = i + 1 < count;
        const uint32_t nextFc = at + perChar;
        if (special && ch == 1) {
            ReadInlinePicture();
            continue;
        }
        if (special && ch == 8) {
            // True means that the current paragraph has to be set up again for the text that
            // follows.
            if (ReadDrawnObject(here)) BeginParagraph(nextFc, more);
            continue;
        }
        if (special && ch == 2) {
            // In a note this character stands for the note's own number. In the main text nothing
            // is added, because the event at this position has already placed the reference.
            if (Story != 0) Par->AppendSpecialChar(16);
            continue;
        }
        if (special) {
            if (CharState.extra[ceSymbol] != kUndefined) {
                // The high 16 bits are the character code and the low 16 the font number:
                // 0xF0B70003 is code 0xF0B7 in font 3. Unsigned, so the shift brings in no sign
                // bits. Zero means the character in the text is itself the code.
                const uint32_t symbol = static_cast<uint32_t>(CharState.extra[ceSymbol]);
                const uint16_t code = symbol == 0 ? ch : static_cast<uint16_t>(symbol >> 16);
                if (code >= 32) AppendSymbolField(code, static_cast<uint16_t>(symbol & 0xFFFF));
            }
            continue;  // pictures, note references and drawn objects are not read
        }
        switch (ch) {
            case 7:
                CellMark();
                BeginParagraph(nextFc, more);
                break;
            case 9: Par->AppendSpecialChar(9); break;
            case 11: Par->AppendSpecialChar(7); break;
            case 12:
                // The same character ends a section or a page, and only the section table tells
                // which. As a page break it is weakened to special character 7, the one used for a
                // line break, where a page cannot be broken.
                if (IsSectionEnd(here)) {
                    SectionBreak(here);
                    BeginParagraph(nextFc, more);
                } else {
                    Par->AppendSpecialChar(Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable) ||
                                                   Par->Format.InTable == 1
                                               ? 7
                                               : 8);
                }
                break;
            case 13:
                // If a drop cap was made, the paragraph goes on, and BeginParagraph gives it the
                // format of the text after the mark.
                if (!MakeDropCap()) EndParagraph(true);
                BeginParagraph(nextFc, more);
                ++ReadProgress;
                break;
            case 14:
                Par->AppendSpecialChar(Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable) ||
                                               Par->Format.InTable == 1
                                           ? 7
                                           : 6);
                break;
            case 30: Par->AppendSpecialChar(12); break;
            case 31: Par->AppendSpecialChar(15); break;
            // 150 and 151 are the en and em dash in Windows code page 1252, so they give the same
            // special characters as 0x2013 and 0x2014 below.
            case 150: Par->AppendSpecialChar(14); break;
            case 151: Par->AppendSpecialChar(13); break;
            case 160: Par->AppendSpecialChar(11); break;
            case 0x2013: Par->AppendSpecialChar(14); break;
            case 0x2014: Par->AppendSpecialChar(13); break;
            default:
                if (ch >= 32) {
                    // Bytes of a Windows file are kept as they are, to be read in the charset of
                    // the run's font. UTF-16 text and converted Macintosh letters are Unicode and
                    // need AppendChar to find a byte and a font.
                    if (compressed && !Fib.mac) {
                        const char b = static_cast<char>(ch);
                        Par->AppendText(std::string_view(&b, 1));
                    } else {
                        AppendChar(ch);
                    }
                }
        }
    }
}
