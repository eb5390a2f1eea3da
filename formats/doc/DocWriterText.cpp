// The writer's text pass: characters, character and paragraph runs, field characters, bookmarks, section
// marks and table marks of the saved range.
#include <algorithm>
#include <climits>
#include <cstring>

#include "document/lists/AutoList.h"
#include "document/formatting/BorderSet.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/formatting/TabTable.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocSave.h"
#include "formats/doc/DocSprms.h"
#include "formats/doc/DocWriterInternal.h"
#include "foundation/BasicColors.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/List.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"
#include "document/statistics/WritingTarget.h"

namespace {

// The limit counts the two istd bytes as well: a block of exactly 480 bytes still goes inline, and
// a longer one is moved to the Data stream by AddPapx.
constexpr int32_t kMaxInlinePapx = 480;

bool IsWide(const std::wstring& s) {
    for (wchar_t c : s)
        if (static_cast<uint16_t>(c) > 127) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- text encoding

bool TWordWriter::NeedsUnicode() {
    // Decides the character width for the whole saved text and returns at the first thing a
    // single-byte stream cannot carry. The checks cover text bytes, Unicode characters,
    // fixed-width spaces, bookmark names and field instructions.
    for (int32_t i = Range.StartPos.ParIndex; i <= LastPar; ++i) {
        TPar& par = *Doc.GetPar(i);
        const uint8_t* p = par.Content.Data();
        const int32_t n = par.Content.Length();
        // The scan has to know the font in force, because the same byte means different characters
        // in different code pages. It starts again from the default for each paragraph and then
        // follows the cpFont records.
        int32_t font = Doc.DocDefaultCharFormat[cpFont] == kUndefined ? DefaultCharFormat[cpFont]
                                                                       : Doc.DocDefaultCharFormat[cpFont];
        for (int32_t at = 0; at < n;) {
            if (p[at] != 0) {
                const int32_t run = TextRunLength(p + at, n - at);
                // Byte 0x80 forces Unicode in any font, higher bytes only outside code page 1252.
                // For example 0xE9 in a 1252 font can stay a single byte, while the same byte in a
                // 1250 font makes the text Unicode.
                const bool western = FontCodePage(font) == 1252;
                for (int32_t k = 0; k < run; ++k)
                    if (p[at + k] == 0x80 || (p[at + k] > 0x80 && !western)) return true;
                at += run;
                continue;
            }
            const uint8_t kind = p[at + 1];
            const int32_t value = RecordValue(p + at);
            if (kind == cpFont) font = value;
            if (kind == ckUnicodeChar) return true;
            if (kind == ckSpecialChar) {
                const int code = value & 0xFF;
                // These three spaces have no single-byte form; in a narrow stream
                // WriteParagraphRuns would reduce them to plain blanks.
                if (code == scEnSpace || code == scEmSpace || code == scFourPerEmSpace) return true;
            }
            at += kRecordSize;
        }
    }
    // The names are checked for the whole document, so a non-ASCII bookmark outside the saved
    // range also switches the text to Unicode.
    const TStringList& bookmarks = Doc.GetBookmarkList();
    for (int i = 0; i < bookmarks.Count(); ++i)
        for (unsigned char c : bookmarks[i])
            if (c > 127) return true;
    // Instructions live in the field objects and not in the content stream, so the text scan above
    // cannot see them. WriteFieldChars puts them into the text, where they need the same width as
    // the rest.
    for (int32_t i = Range.StartPos.ParIndex; i <= LastPar; ++i) {
        TPar& par = *Doc.GetPar(i);
        const uint8_t* p = par.Content.Data();
        const int32_t n = par.Content.Length();
        for (int32_t at = 0; at < n;) {
            if (p[at] != 0) {
                at += TextRunLength(p + at, n - at);
                continue;
            }
            if (p[at + 1] == ckFieldStart)
                if (auto* f = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + at))))
                    if (f->Kind == fkField && IsWide(f->Instruction)) return true;
            at += kRecordSize;
        }
    }
    return false;
}

void TWordWriter::PutChar(uint16_t c) {
    // The low byte goes first. In a narrow stream the high byte is dropped, so callers must pass a
    // code that fits one byte, as the dashes and spaces in WriteParagraphRuns do.
    if (Unicode) {
        WordDoc.push_back(static_cast<uint8_t>(c));
        WordDoc.push_back(static_cast<uint8_t>(c >> 8));
    } else {
        WordDoc.push_back(static_cast<uint8_t>(c));
    }
}

// LibreOffice drops the character formatting of a run that ends at the text's first paragraph mark, and with it
// that of the paragraphs formatted alike after it: the first mark starts a run of its own.
void TWordWriter::PutParMark(uint16_t c) {
    // The flush has to come before the mark is written, or the mark would already be part of the
    // pending run. Later marks simply join the run they follow.
    if (!FirstMarkWritten) FlushRun();
    FirstMarkWritten = true;
    PutChar(c);
}

void TWordWriter::PutAnsi(const uint8_t* p, int32_t n) {
    // Narrow text is copied byte for byte without looking at CodePage. The Unicode branch decodes
    // with CodePage, which WriteParagraphRuns must keep in step with the current font before text
    // arrives here.
    if (!Unicode) {
        WordDoc.insert(WordDoc.end(), p, p + n);
        return;
    }
    const std::wstring w = CodePageToWide(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n)),
                                          static_cast<TCodePage>(CodePage));
    for (wchar_t c : w) PutChar(static_cast<uint16_t>(c));
}

void TWordWriter::PutWide(const std::wstring& s) {
    // The narrow branch converts with the default code page and not with the font's, since the
    // string comes from a field object and not from formatted text.
    if (Unicode) {
        for (wchar_t c : s) PutChar(static_cast<uint16_t>(c));
        return;
    }
    const std::string narrow = WideToCodePage(s, DefaultCodePage());
    WordDoc.insert(WordDoc.end(), narrow.begin(), narrow.end());
}

// ---------------------------------------------------------------- runs

void TWordWriter::SetGroupStyle(int32_t styleIndex) {
    // The pending run must be closed before StyleChar changes, because EncodeRun leaves out what
    // equals the style: encoded against the new style, the old run would lose or gain properties.
    // The same style again costs nothing and lets a run go on across paragraphs.
    if (styleIndex == StyleOfGroup) return;
    FlushRun();
    StyleOfGroup = styleIndex;
    const TStyle* style = Doc.GetStyles().StyleAt(styleIndex);
    // Filling in the defaults first means that an index without a style still gives EncodeRun and
    // WriteParEnd something defined to compare with.
    StyleChar = DefaultCharFormat;
    StylePar = DefaultParFormat;
    if (style) style->GetEffectiveFormats(&StyleChar, &StylePar, efKeepLanguage);
}

void TWordWriter::EncodeRun(const TCharFormatRec& f, TBytes& out) {
    // Works on a copy, so the caller's format stays whole while properties equal to the style's
    // are blanked. If the style is bold and the run is bold, nothing is written for bold; if the
    // run is not bold, the difference is written.
    TCharFormatRec r = f;
    for (int p = 0; p < kCharPropCount; ++p)
        if (r[p] == StyleChar[p]) r[p] = kUndefined;
    r[cpCharStyle] = kUndefined;
    // Inside a note reference or note number the character style comes from here, 12 for endnotes
    // and 11 for footnotes, in place of the model's own, which was blanked just above.
    if (InNoteRef) {
        PutSprm(out, sprmCIstd);
        PutWord(out, NoteRefEndnote ? 12 : 11);
    }
    EncodeCharProps(r, out, WriterFontNumber);
}

void TWordWriter::FlushRun() {
    // The run covers the text from RunStart to the current end in RunFormat, so this must be
    // called before RunFormat, StyleChar or InNoteRef changes. With no new text it does nothing,
    // which makes repeated calls harmless.
    const uint32_t end = TextEnd();
    if (end <= RunStart) return;
    TBytes props;
    EncodeRun(RunFormat, props);
    Chpx.AddRun(RunStart, end, props.data(), static_cast<int32_t>(props.size()));
    RunStart = end;
}

// The character just written gets its own run: the format plus the extra sprms.
void TWordWriter::AddOneCharRun(const TCharFormatRec& f, const TBytes& extra) {
    // The run reaches back to RunStart, however many characters that is; WriteFieldChars uses it
    // for a whole instruction. Callers therefore flush first, or earlier text would take on the
    // extra sprms. The extras come last because a later sprm overrides an earlier one.
    TBytes props;
    EncodeRun(f, props);
    props.insert(props.end(), extra.begin(), extra.end());
    Chpx.AddRun(RunStart, TextEnd(), props.data(), static_cast<int32_t>(props.size()));
    RunStart = TextEnd();
}

// ---------------------------------------------------------------- paragraph properties

void TWordWriter::EncodeParagraph(const TParFormatRec& f, int32_t styleIndex, TBytes& out) {
    const TStyle* style = Doc.GetStyles().StyleAt(styleIndex);
    // The numbers 19, 18 and 22 guard ListLevel, AutoList and BorderSet. A property is undefined
    // here when the caller found it equal to the style's and blanked it, and then no sprm is
    // written for it.
    if (!IsParPropUndefined(f, 19)) {
        PutSprm(out, sprmPIlvl);
        PutByte(out, static_cast<uint8_t>(f.ListLevel));
    }
    if (!IsParPropUndefined(f, 18) && f.AutoList != 0) {
        // A list without a number in the file gives zero, and the paragraph is then written
        // without a list reference.
        if (const int32_t number = ListFileNumber(f.AutoList)) {
            PutSprm(out, sprmPIlfo);
            PutWord(out, static_cast<uint16_t>(number));
        }
    }
    EncodeParProps(f, out, style && style->IsHeading(), Ctx.TablesPrepared);
    if (!IsParPropUndefined(f, 22) && f.BorderSet > 0) {
        if (const TBorderSetRec* set = GetBorderSet(f.BorderSet)) {
            // The order matters: the sprm codes for the five sides follow one another, so k picks
            // both the side and the code, in the older form here and in the full-colour form
            // below.
            static const int kSides[5] = {bdTop, bdLeft, bdBottom, bdRight, bdInside};
            bool custom = false;
            for (int k = 0; k < 5; ++k) {
                const TBorderRec& b = set->Borders[kSides[k]];
                PutSprm(out, static_cast<uint16_t>(sprmPBrcTop80 + k));
                PutLong(out, EncodeBrc80(b));
                custom |= b.Style != kNoBorderLine && b.Style != kUndefinedBorderStyle &&
                          static_cast<uint32_t>(b.Color) != 0xFF000000u && IsCustomColor(static_cast<TColorRef>(b.Color));
            }
            // The second pass repeats the borders with their full colour, which the older
            // four-byte form reduces to a palette index. It runs only when at least one drawn line
            // needs it, and sides without a line are left to the first pass.
            for (int k = 0; k < 5 && custom; ++k) {
                const TBorderRec& b = set->Borders[kSides[k]];
                if (b.Style == kNoBorderLine || b.Style == kUndefinedBorderStyle) continue;
                PutSprm(out, static_cast<uint16_t>(sprmPBrcTop + k));
                PutByte(out, 8);
                PutLong(out, static_cast<uint32_t>(b.Color));
                // The file wants the width in eighths of a point and the distance in points, while
                // the model counts twentieths: width 15 becomes 6, distance 80 becomes 4.
                PutByte(out, static_cast<uint8_t>(b.Width * 8 / 20));
                PutByte(out, static_cast<uint8_t>(b.Style));
                PutWord(out, static_cast<uint16_t>(b.Distance / 20));
            }
        }
    }
}

void TWordWriter::AddPapx(uint32_t first, uint32_t end, TBytes& props) {
    if (static_cast<int32_t>(props.size()) > kMaxInlinePapx) {
        // istd + sprmPHugePapx with the sprms in "Data"; an identical block is written once.
        const std::string key(props.begin() + 2, props.end());
        uint32_t offset;
        auto it = HugePapx.find(key);
        if (it != HugePapx.end()) {
            offset = it->second;
        } else {
            // The block in Data is a length word followed by the sprms without the istd, and the
            // offset points at the length word. Leaving out the istd lets paragraphs of different
            // styles share one block.
            offset = static_cast<uint32_t>(Data.size());
            PutWord(Data, static_cast<uint16_t>(key.size()));
            Data.insert(Data.end(), key.begin(), key.end());
            DataUsed = true;
            HugePapx.emplace(key, offset);
        }
        // Only the istd survives in place; with the two-byte sprm code and the four-byte offset
        // the inline part shrinks to 8 bytes, whatever the size of the block.
        props.resize(2);
        PutSprm(props, sprmPHugePapx);
        PutLong(props, offset);
    }
    Papx.AddRun(first, end, props.data(), static_cast<int32_t>(props.size()));
}

namespace {

// A 10-byte SHD: the pattern's colour, the background, the pattern (clear without a percentage).
void PutShd(TBytes& out, uint32_t back, uint32_t pattern, int32_t shading) {
    // A pattern without a colour of its own is written as clear, whatever the shading value says,
    // and a clear pattern in turn gets the automatic colour 0xFF000000.
    const uint16_t ipat = pattern == 0xFF000000u ? 0 : WordPatternOf(shading);
    PutLong(out, ipat ? pattern : 0xFF000000u);
    PutLong(out, back);
    PutWord(out, ipat);
}

}  // namespace

void TWordWriter::WriteTableRowProps(int32_t parIndex, TBytes& out) {
    // Appends the row's definition to the properties of its end mark. The cell grid goes out early
    // because the later sprms address cells by index and are applied in order. For a paragraph
    // without a row nothing is added.
    TTableRow* row = Doc.GetTableRow(parIndex);
    if (!row) return;
    const int n = row->GetCellCount();
    PutSprm(out, sprmPFTtp);
    PutByte(out, 1);
    PutSprm(out, sprmTDxaGapHalf);
    PutWord(out, static_cast<uint16_t>(row->DefaultInsets[0]));
    PutSprm(out, sprmTDefTable);
    // What follows is a count byte, the left edge, n right edges and n descriptors of 20 bytes, so
    // 22n + 3 bytes; the format stores one more than that. Three cells give 70 with 69 bytes
    // following.
    PutWord(out, static_cast<uint16_t>(22 * n + 4));
    PutByte(out, static_cast<uint8_t>(n));
    PutWord(out, static_cast<uint16_t>(row->LeftOffset));
    for (int c = 0; c < n; ++c) PutWord(out, static_cast<uint16_t>(row->Cells[static_cast<size_t>(c)].RightX));
    for (int c = 0; c < n; ++c) {
        const TTableCell& cell = row->Cells[static_cast<size_t>(c)];
        // Vertical alignment sits in bits 7 and 8, the first cell of a merge in bit 6 and a cell
        // merged into it in bit 5. Alignment 1 on a first merged cell gives 0xC0.
        const uint16_t grf = static_cast<uint16_t>((cell.VertAlign & 3) << 7 | (cell.MergeFirst ? 1 : 0) << 6 |
                                                   (cell.Merged ? 1 : 0) << 5);
        PutWord(out, grf);
        PutWord(out, 0);
        static const int kOrder[4] = {1, 0, 3, 2};  // top, left, bottom, right
        for (int side : kOrder) {
            const TCellBorder& b = cell.Borders[side];
            const TBorderRec rec{b.Width, b.Style, b.Color, b.Distance};
            PutLong(out, EncodeBrc80(rec));
        }
    }
    PutSprm(out, sprmTDyaRowHeight);
    PutWord(out, static_cast<uint16_t>(row->Height));
    if (row->RelativeWidth != 0) {
        // The byte before a width names its unit: 2 stands for fiftieths of a percent, while 3,
        // used for the margins and the indent below, stands for twips.
        PutSprm(out, sprmTTableWidth);
        PutByte(out, 2);
        PutWord(out, static_cast<uint16_t>(row->RelativeWidth));
    }
    if (row->CannotSplit) {
        PutSprm(out, sprmTFCantSplit90);
        PutByte(out, 1);
    }
    if (row->HeadingRow) {
        PutSprm(out, sprmTTableHeader);
        PutByte(out, 1);
    }
    // The alignment goes out under both the older and the newer code, so a reader that knows just
    // one of them still finds it.
    PutSprm(out, sprmTJc90);
    PutWord(out, static_cast<uint16_t>(row->Alignment));
    PutSprm(out, sprmTJc);
    PutWord(out, static_cast<uint16_t>(row->Alignment));
    auto cell = [&](int c) -> const TTableCell& { return row->Cells[static_cast<size_t>(c)]; };
    WriteRowLook(*row, out);
    // Shading lists may stop early, so they end at the last shaded cell. With cells 0 and 2 shaded
    // out of five, lastShaded is 2 and three entries are written, the middle one empty; -1 means
    // no shading at all.
    int lastShaded = -1;
    for (int c = 0; c < n; ++c)
        if (cell(c).BackColor != 0xFF000000u || cell(c).Shading != 0) lastShaded = c;
    if (lastShaded >= 0) {
        PutSprm(out, sprmTDefTableShd80);
        PutByte(out, static_cast<uint8_t>(2 * (lastShaded + 1)));
        for (int c = 0; c <= lastShaded; ++c) {
            const uint32_t back = cell(c).BackColor;
            // This older form has just a palette index for the background in bits 5 to 9, so index
            // 7 is written as 0xE0. The exact colour follows in the ten-byte shading records near
            // the end.
            const int ico = back == 0xFF000000u ? 0 : NearestBasicColorIndex(back, kBasicColors[8]);
            PutWord(out, static_cast<uint16_t>((ico & 31) << 5));
        }
    }
    // Cell margins: top, left, bottom, right (grfbrc 1, 2, 4, 8); the model keeps left, top, right, bottom.
    static const struct {
        int inset;
        uint8_t side;
    } kSides[4] = {{1, 1}, {0, 2}, {3, 4}, {2, 8}};
    for (int c = 0; c < n; ++c)
        for (const auto& side : kSides) {
            // A cell margin of zero is written, because it differs from undefined and overrides
            // the row's default; among the defaults further down a zero is left out.
            const int32_t margin = cell(c).Insets[side.inset];
            if (margin == kUndefinedCellValue) continue;
            PutSprm(out, sprmTCellPadding);
            PutByte(out, 6);
            // The cells are given as first and one past the last, so c and c + 1 address a single
            // cell. The six counted bytes are these two, the side, the unit and the two-byte
            // width.
            PutByte(out, static_cast<uint8_t>(c));
            PutByte(out, static_cast<uint8_t>(c + 1));
            PutByte(out, side.side);
            PutByte(out, 3);
            PutWord(out, static_cast<uint16_t>(margin));
        }
    for (const auto& side : kSides) {
        const int32_t margin = row->DefaultInsets[side.inset];
        if (margin == 0) continue;
        PutSprm(out, sprmTCellPaddingDefault);
        PutByte(out, 6);
        PutByte(out, 0);
        PutByte(out, 1);
        PutByte(out, side.side);
        PutByte(out, 3);
        PutWord(out, static_cast<uint16_t>(margin));
    }
    if (n > 0) {
        // The indent is measured to the text of the first cell and not to its edge, so the left
        // margin is added, the cell's own if it has one. A row at -108 with a margin of 108 gives
        // an indent of 0.
        const int32_t firstMargin = cell(0).Insets[0] == kUndefinedCellValue ? row->DefaultInsets[0] : cell(0).Insets[0];
        PutSprm(out, sprmTWidthIndent);
        PutByte(out, 3);
        PutWord(out, static_cast<uint16_t>(row->LeftOffset + firstMargin));
    }
    static const int kBorderOrder[4] = {1, 0, 3, 2};  // top, left, bottom, right
    // Both flags are gathered over the whole row, because the lists they lead to hold one entry
    // per cell and side: a single border that qualifies brings out the list for the complete row.
    bool specialLine = false, customColor = false;
    for (int c = 0; c < n; ++c)
        for (int side : kBorderOrder) {
            const TCellBorder& b = cell(c).Borders[side];
            specialLine |= b.Style == 26 || b.Style == 27;
            customColor |= b.Style != kNoBorderLine && static_cast<uint32_t>(b.Color) != 0xFF000000u &&
                           IsCustomColor(static_cast<TColorRef>(b.Color));
        }
    if (specialLine) {
        PutSprm(out, sprmTCellBrcType);
        // One byte per side and cell; 63 cells give 252, the most this count byte can hold in
        // steps of four.
        PutByte(out, static_cast<uint8_t>(4 * n));
        for (int c = 0; c < n; ++c)
            for (int side : kBorderOrder) PutByte(out, static_cast<uint8_t>(cell(c).Borders[side].Style));
    }
    if (customColor) {
        // The codes go with kBorderOrder by position. Here the list is arranged by side first,
        // with the colours of the n cells under each code, unlike the type list above, which goes
        // cell by cell.
        static const uint16_t kColorSprms[4] = {0xD61A, 0xD61B, 0xD61C, 0xD61D};
        for (int k = 0; k < 4; ++k) {
            PutSprm(out, kColorSprms[k]);
            PutByte(out, static_cast<uint8_t>(4 * n));
            for (int c = 0; c < n; ++c) PutLong(out, static_cast<uint32_t>(cell(c).Borders[kBorderOrder[k]].Color));
        }
    }
    if (lastShaded >= 0) {
        // The count byte holds 25 shading records at most.
        const int count = std::min(lastShaded + 1, 25);
        // The same records are written under both codes. Ten bytes for 25 cells make 250, which
        // still fits the count byte; cells beyond that keep the palette colour written earlier.
        for (uint16_t code : {sprmTDefTableShd, sprmTDefTableShdRaw}) {
            PutSprm(out, code);
            PutByte(out, static_cast<uint8_t>(10 * count));
            for (int c = 0; c < count; ++c) PutShd(out, cell(c).BackColor, cell(c).PatternColor, cell(c).Shading);
        }
    }
}

// The table's six borders (top, left, bottom, right, inside horizontal, inside vertical) and its shading, from the
// row's own; only what is set.
void TWordWriter::WriteRowLook(const TTableRow& row, TBytes& out) {
    static const int kRowSides[6] = {rbTop, rbLeft, rbBottom, rbRight, rbInsideH, rbInsideV};
    bool lines = false, custom = false;
    for (const TCellBorder& b : row.Borders) {
        // Both style 0 and kNoBorderLine mean that there is no line. The older form below has to
        // turn 0 into kNoBorderLine, and the full-colour form writes zeros for either.
        const bool line = b.Style != 0 && b.Style != kNoBorderLine;
        lines |= line;
        custom |= line && static_cast<uint32_t>(b.Color) != 0xFF000000u && IsCustomColor(static_cast<TColorRef>(b.Color));
    }
    if (lines) {
        PutSprm(out, sprmTTableBorders80);
        PutByte(out, 24);
        for (int side : kRowSides) {
            const TCellBorder& b = row.Borders[side];
            PutLong(out, EncodeBrc80(TBorderRec{b.Width, b.Style == 0 ? kNoBorderLine : b.Style, b.Color, b.Distance}));
        }
    }
    if (custom) {
        PutSprm(out, sprmTTableBorders);
        // Six sides of eight bytes each. A side without a line still takes its eight bytes, since
        // a reader finds the sides by position.
        PutByte(out, 48);
        for (int side : kRowSides) {
            const TCellBorder& b = row.Borders[side];
            if (b.Style == 0 || b.Style == kNoBorderLine) {
                PutLong(out, 0);
                PutLong(out, 0);
                continue;
            }
            PutLong(out, static_cast<uint32_t>(b.Color));
            PutByte(out, static_cast<uint8_t>(b.Width * 8 / 20));
            PutByte(out, static_cast<uint8_t>(b.Style));
            PutWord(out, static_cast<uint16_t>(b.Distance / 20));
        }
    }
    if (row.BackColor != 0xFF000000u || row.Shading != 0) {
        PutSprm(out, sprmTSetShdTable);
        PutByte(out, 10);
        PutShd(out, row.BackColor, row.PatternColor, row.Shading);
    }
}

// The paragraph's properties against its style's, from the FC at which it started to the end FC.
void TWordWriter::WriteDropCapEnd(TPar& par, TField& dropCap, uint32_t parStart) {
    // Closes the drop cap's own paragraph, whose mark the caller has just written. The format is
    // built up from the defaults and not from the paragraph's, apart from the left indent and the
    // page break.
    const TDropCapRecord rec = DropCapRecordOf(&dropCap);
    TParFormatRec f = DefaultParFormat;
    if (rec.Height > 0) {
        // A negative line spacing means an exact height: 800 is written as -800, a line of 40
        // points whatever the size of the letters.
        f.LineSpacing = static_cast<int16_t>(-rec.Height);
        f.LineSpacingMultiple = 0;
    }
    f.LeftIndent = par.Format.LeftIndent;
    // The page break belongs in front of the drop cap, the first of the two paragraphs, and
    // WriteParEnd clears it for the text that follows. Keeping with the next paragraph holds the
    // two together on one page.
    f.PageBreakBefore = par.Format.PageBreakBefore;
    f.KeepWithNext = 1;
    // What equals the style is blanked so that only differences are written. Property 15 is exempt
    // and goes out as it stands, here and in WriteParEnd.
    for (int p = 0; p < kParPropCount; ++p)
        if (p != 15 && GetParProp(f, p) == GetParProp(StylePar, p)) SetParPropUndefined(f, p);
    TBytes props;
    const int32_t istd = StyleOfGroup >= 0 && StyleOfGroup < static_cast<int32_t>(StyleIstd.size())
                             ? StyleIstd[static_cast<size_t>(StyleOfGroup)]
                             : 0;
    PutWord(props, static_cast<uint16_t>(istd));
    EncodeParagraph(f, StyleOfGroup, props);
    PutSprm(props, 0x261B);  // sprmPPc
    PutByte(props, rec.Position == dpInMargin ? 0xA0 : 0x20);
    PutSprm(props, 0x442C);  // sprmPDcs: kind and lines
    // The position takes the low three bits and the line count the five above them, so at most 31
    // lines fit. Position 1 over three lines gives 1 + 24 = 25.
    PutWord(props, static_cast<uint16_t>((rec.Position & 7) | (rec.Lines & 31) << 3));
    if (rec.Distance > 0) {
        PutSprm(props, 0x842F);  // sprmPDxaFromText
        PutWord(props, static_cast<uint16_t>(rec.Distance));
    }
    FlushRun();
    AddPapx(parStart, TextEnd(), props);
}

void TWordWriter::WriteParEnd(TPar& par, uint32_t parStart, uint32_t end) {
    // Works on a copy of the format, which is reduced to its differences from the group's style
    // and encoded for the text from parStart to end. An end of 0 stands for the current end of the
    // text.
    TParFormatRec f = par.Format;
    // A drop cap took the page break before it into its own paragraph.
    if ((par.Flags & pfStartsWithDropCap) && Doc.GetDropCapField(par.Index)) f.PageBreakBefore = 0;
    for (int p = 0; p < kParPropCount; ++p)
        if (p != 15 && GetParProp(f, p) == GetParProp(StylePar, p)) SetParPropUndefined(f, p);
    // A list paragraph keeps what its level defines: the level's own values would override the style's.
    if (par.Format.AutoList != 0)
        if (const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(par.Format.AutoList))) {
            // The loop above blanked what equals the style, but a reader applies the list level
            // after the style. With style and paragraph indented by 720 and a level that sets 360,
            // leaving the indent out would show 360, so 720 is put back.
            const int level = std::clamp<int>(par.Format.ListLevel, 0, kListLevelCount - 1);
            for (int p = 0; p < kParPropCount; ++p)
                if (!IsParPropUndefined(list->Levels[level].ParFormat, p)) CopyParProp(f, p, par.Format);
            CopyParProp(f, 18, par.Format);
            CopyParProp(f, 19, par.Format);
        }
    TBytes props;
    // StyleOfGroup must still be the style StylePar was taken from, otherwise the differences
    // would be applied to the wrong base. An index outside the table falls back to style 0.
    const int32_t istd = StyleOfGroup >= 0 && StyleOfGroup < static_cast<int32_t>(StyleIstd.size())
                             ? StyleIstd[static_cast<size_t>(StyleOfGroup)]
                             : 0;
    PutWord(props, static_cast<uint16_t>(istd));
    EncodeParagraph(f, StyleOfGroup, props);
    // Tab stops against the style's.
    if (par.Format.TabTable != StylePar.TabTable) {
        // Stops are matched by position, and just the changes are written. With 720 and 1440 in
        // the style and 1440 and 2160 in the paragraph, 720 is deleted and 2160 added. A missing
        // table counts as empty.
        std::vector<int16_t> deleted;
        std::vector<int32_t> added;
        const TTabTable* own = par.Format.TabTable > 0 ? TabManager().GetTable(par.Format.TabTable) : nullptr;
        const TTabTable* base = StylePar.TabTable > 0 ? TabManager().GetTable(StylePar.TabTable) : nullptr;
        auto has = [](const TTabTable* t, int32_t pos) {
            for (int k = 0; t && k < t->Count(); ++k)
                if (UnpackTabStop(t->IntAt(k)).position == pos) return true;
            return false;
        };
        for (int k = 0; base && k < base->Count(); ++k) {
            const int32_t pos = UnpackTabStop(base->IntAt(k)).position;
            if (!has(own, pos)) deleted.push_back(static_cast<int16_t>(pos));
        }
        for (int k = 0; own && k < own->Count(); ++k)
            if (!has(base, UnpackTabStop(own->IntAt(k)).position)) added.push_back(own->IntAt(k));
        if (!deleted.empty() || !added.empty()) {
            PutSprm(props, sprmPChgTabsPapx);
            EncodeTabChanges(props, deleted, added);
        }
    }
    // The row's definition travels with the mark that ends the row. It can be long: from 22 cells
    // on the grid alone takes more than 480 bytes, and AddPapx then moves the block to Data.
    if (Ctx.TablesPrepared && par.Format.InTable && par.Index >= 0 && Doc.IsRowEndPar(par.Index))
        WriteTableRowProps(par.Index, props);
    AddPapx(parStart, end ? end : TextEnd(), props);
}

// One more paragraph mark with the paragraph's properties.
void TWordWriter::WriteParProps(TPar& par) {
    // The pending run is closed first so that the extra mark stands alone, with the format found
    // at the paragraph's end. That format is encoded whole, without comparison to the style.
    // RunStart then moves past the mark, or the next flush would cover it twice.
    FlushRun();
    const uint32_t start = TextEnd();
    PutChar(13);
    TCharFormatRec f;
    par.GetFormatAtPos(par.GetCharCount(), f);
    TBytes props;
    EncodeCharProps(f, props, WriterFontNumber);
    Chpx.AddRun(start, TextEnd(), props.data(), static_cast<int32_t>(props.size()));
    RunStart = TextEnd();
    WriteParEnd(par, start);
}

// ---------------------------------------------------------------- fields and bookmarks

void TWordWriter::WriteFieldChars(uint8_t kind, TField* field) {
    const bool start = kind == ckFieldStart;
    // OpenObjects holds what was started within the saved text. An end whose start lies before the
    // range finds no entry and is dropped; a start whose end lies beyond it is closed by
    // WriteParagraphRuns at the last paragraph.
    if (!start) {
        auto it = std::find(OpenObjects.begin(), OpenObjects.end(), field);
        if (it == OpenObjects.end()) return;
        OpenObjects.erase(it);
    } else {
        OpenObjects.push_back(field);
    }
    if (field->Kind == fkBookmark) {
        if (field->Flags & 2) return;
        auto known = KnownBookmarks.find(field);
        if (known == KnownBookmarks.end()) return;
        if (start) {
            // Starts and ends are kept in separate lists, the ends in the order in which they
            // occur, so the start's slot is remembered until its end comes. If A opens, B opens, B
            // closes and then A closes, the end indexes become 1 for A and 0 for B.
            BookmarkIndex[field] = BookmarkNames.size();
            BookmarkNames.push_back(known->second);
            BookmarkStarts.push_back(Cp(TextEnd()));
            BookmarkEndIndex.push_back(0);
        } else {
            auto it = BookmarkIndex.find(field);
            if (it == BookmarkIndex.end()) return;
            BookmarkEndIndex[it->second] = static_cast<uint32_t>(BookmarkEnds.size());
            BookmarkEnds.push_back(Cp(TextEnd()));
        }
        return;
    }
    if (field->Kind == fkNoteReference || field->Kind == fkNoteNumber) {
        // The flush stands before InNoteRef changes in both directions. At the start it keeps the
        // text before the reference free of the note style, and at the end it encodes the
        // reference itself while the flag is still set.
        FlushRun();
        if (!start) {
            InNoteRef = false;
            return;
        }
        TField* body = field->Partner;
        if (field->Kind == fkNoteReference) {
            // A reference without a body counts as a footnote and is still recorded; WriteNotes
            // then gives it a bare mark, so references and note texts stay equal in number.
            const int kind = body && body->Endnote ? 1 : 0;
            Notes[kind].cps.push_back(Cp(TextEnd()));
            Notes[kind].frds.push_back(static_cast<uint16_t>(field->Flags & 1));
            Notes[kind].notes.push_back(body);
            NoteRefEndnote = kind == 1;
        } else {
            // A number inside a note's own text has no reference to ask, so the kind follows from
            // the story being written, where 2 is the endnotes.
            NoteRefEndnote = Story == 2;
        }
        InNoteRef = true;
        return;
    }
    if (field->Kind == fkObjectAnchor) {
        if (start)
            if (TShape* shape = ShapeOfAnchorField(field)) WriteShapeAnchor(*shape);
        return;
    }
    if (field->Kind != fkField) return;
    // An index entry has no result: it gets no separator character and no record in Fields, and
    // its start, instruction and end characters carry the vanish sprm.
    const bool indexEntry = field->Type == ftIndexEntry;
    TBytes spec;
    PutSprm(spec, sprmCFSpec);
    PutByte(spec, 1);
    TBytes vanish;
    PutSprm(vanish, sprmCFFldVanish);
    PutByte(vanish, 1);
    // AddOneCharRun reaches back to RunStart, so the text before the field has to be closed off
    // here in its own format.
    FlushRun();
    if (start) {
        if (!indexEntry) {
            // The position is taken before the character is written, so it is the character's own,
            // counted from the start of the story. An instruction PAGE puts 0x13 at 0, the text
            // with its two blanks at 1 to 6 and the separator at 7.
            Fields[Story].cps.push_back(Cp(TextEnd()) - StoryBase);
            Fields[Story].flds.push_back(0x13);
            Fields[Story].flds.push_back(field->Type);
        }
        PutChar(0x13);
        TBytes extra = spec;
        if (indexEntry) extra.insert(extra.begin(), vanish.begin(), vanish.end());
        AddOneCharRun(RunFormat, extra);
        PutChar(' ');
        PutWide(field->Instruction);
        PutChar(' ');
        if (indexEntry) {
            AddOneCharRun(RunFormat, vanish);
            return;
        }
        AddOneCharRun(RunFormat, {});
        Fields[Story].cps.push_back(Cp(TextEnd()) - StoryBase);
        Fields[Story].flds.push_back(0x94);
        Fields[Story].flds.push_back(0xFF);
        PutChar(0x14);
        AddOneCharRun(RunFormat, spec);
        return;
    }
    if (!indexEntry) {
        Fields[Story].cps.push_back(Cp(TextEnd()) - StoryBase);
        // The low five bits name the character, as in 0x94 for the separator above. The 0x80 in
        // the second byte tells a reader that the field has a separator.
        Fields[Story].flds.push_back(0x95);
        Fields[Story].flds.push_back(0x80);
    }
    PutChar(0x15);
    TBytes extra = spec;
    if (indexEntry) extra.insert(extra.begin(), vanish.begin(), vanish.end());
    AddOneCharRun(RunFormat, extra);
}

// ---------------------------------------------------------------- paragraphs

void TWordWriter::WriteParagraphRuns(int32_t parIndex, int32_t start, int32_t end) {
    // Turns one paragraph's stream into text, runs and properties. Start and end count characters,
    // and a negative end means the whole rest. Normalizing must come first, since the stream
    // pointer and length below are taken from its result.
    TPar& par = *Doc.GetPar(parIndex);
    par.NormalizeContent();
    const int32_t charCount = par.GetCharCount();
    SetGroupStyle(par.Format.StyleIndex);
    // Field ends written after the previous paragraph's mark already lie in this paragraph, so its
    // properties must start there and not at the current end of the text.
    uint32_t parStart = PendingParStart ? PendingParStart : TextEnd();
    PendingParStart = 0;
    TField* dropCap = start == 0 && (par.Flags & pfStartsWithDropCap) ? Doc.GetDropCapField(parIndex) : nullptr;
    if (!HasDropCapRecord(dropCap)) dropCap = nullptr;
    TCharFormatRec f;
    // When the range starts inside the paragraph, the property records before that point are not
    // replayed, so the format in force has to be asked for. An empty paragraph uses index 0.
    par.GetFormatOfChar(std::min(start, std::max(charCount - 1, 0)), f);
    // An unchanged format leaves the run open, so one run can span several paragraphs of the same
    // style.
    if (std::memcmp(&f, &RunFormat, sizeof f) != 0) FlushRun();
    RunFormat = f;
    if (Unicode) CodePage = FontCodePage(f[cpFont]);
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    int32_t at = start > 0 ? par.CharToStreamOffset(start) : 0;
    if (start == 0 && Story == 0 && par.Format.Collapsed > 0 && par.Format.OutlineLevel < 9 && !par.Format.InTable &&
        !(Ctx.Options.Flags & dsNoObjects)) {
        // A collapsed heading keeps its state in an empty bookmark; names the document uses are skipped.
        std::string name;
        do name = "_collapsedh_" + std::to_string(++CollapsedCounter);
        while (Doc.GetBookmarkList().IndexOf(name) >= 0);
        AddEmptyBookmark(ModelNameToWide(name));
    }
    int32_t stop = n;
    if (end >= 0 && end < charCount) {
        // Field ends that stand directly at the cut are taken along, so a field whose last
        // character is the last one saved is closed by its own end.
        stop = par.CharToStreamOffset(end);
        while (stop < n && p[stop] == 0 && p[stop + 1] == ckFieldEnd) stop += kRecordSize;
    }
    const bool lastOfRange = parIndex == LastPar;
    bool endedWithMark = false;
    uint32_t markEnd = 0;  // after the paragraph's own mark, when field ends follow it
    while (at < stop) {
        if (p[at] != 0) {
            int32_t run = TextRunLength(p + at, stop - at);
            // Control bytes stand for the records that follow them.
            int32_t k = 0;
            // Printable stretches go out together and bytes below 32 are skipped. A run of ab,
            // byte 9, cd writes ab and cd here, and the tab comes from its own record.
            while (k < run) {
                int32_t j = k;
                while (j < run && p[at + j] >= 32) ++j;
                if (j > k) PutAnsi(p + at + k, j - k);
                while (j < run && p[at + j] < 32) ++j;
                k = j;
            }
            at += run;
            endedWithMark = false;
            continue;
        }
        const uint8_t kind = p[at + 1];
        const int32_t value = RecordValue(p + at);
        at += kRecordSize;
        if (IsCharPropKind(kind)) {
            // A record that repeats the current value does not split the run. On a real change the
            // flush has to come first, because the text so far was written in the old format and,
            // for a font, the old code page.
            if (RunFormat[kind] != value) {
                FlushRun();
                RunFormat[kind] = value;
                if (kind == cpFont && Unicode) CodePage = FontCodePage(value);
            }
            continue;
        }
        // A character after the mark means the text no longer ends with one, and a new mark is
        // added after the loop. Property records and field ends do not count as characters.
        if (IsCharacterKind(kind)) endedWithMark = false;
        switch (kind) {
            case ckSpecialChar:
                switch (value & 0xFF) {
                    case scParEnd:
                        if (lastOfRange) WriteStateBookmarks();
                        PutParMark(13);
                        markEnd = TextEnd();
                        endedWithMark = true;
                        break;
                    case scColumnBreak: PutChar(14); break;
                    case scLineBreak: PutChar(11); break;
                    case scPageBreak: PutChar(12); break;
                    case scTab: PutChar(9); break;
                    case scNoBreakSpace: PutChar(160); break;
                    case scNoBreakHyphen: PutChar(30); break;
                    case scEmDash: PutChar(Unicode ? 0x2014 : 151); break;
                    case scEnDash: PutChar(Unicode ? 0x2013 : 150); break;
                    case scOptionalHyphen: PutChar(31); break;
                    case scEnSpace: PutChar(Unicode ? 0x2002 : 32); break;
                    case scEmSpace: PutChar(Unicode ? 0x2003 : 32); break;
                    case scFourPerEmSpace: PutChar(Unicode ? 0x2005 : 32); break;
                    case scNoteReference: {
                        // Character 2 stands for the automatic note number. It needs the
                        // special-character sprm and a run of its own, or the neighbouring text
                        // would be marked as special too.
                        FlushRun();
                        PutChar(2);
                        TBytes spec;
                        PutSprm(spec, sprmCFSpec);
                        PutByte(spec, 1);
                        AddOneCharRun(RunFormat, spec);
                        break;
                    }
                    default: break;
                }
                break;
            case ckUnicodeChar: PutChar(static_cast<uint16_t>(value)); break;
            case ckSectionBreak:
                // At the end of the range the break becomes a plain mark, because WriteText adds
                // the last section itself. Elsewhere the section is recorded with the position
                // just after its break.
                if (lastOfRange) {
                    WriteStateBookmarks();
                    PutParMark(13);
                } else {
                    PutParMark(12);
                    Sections.emplace_back(Cp(TextEnd()), ObjectOf<TSection>(static_cast<THandle>(value)));
                }
                endedWithMark = true;
                break;
            case ckCellEnd:
            case ckRowEnd:
                if (lastOfRange) WriteStateBookmarks();
                // Cell and row ends share the character 7. What tells them apart are the row
                // properties that WriteParEnd adds for a row's end paragraph.
                PutParMark(7);
                markEnd = TextEnd();
                endedWithMark = true;
                break;
            case ckAnchoredObject:
                if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(value))) WriteInlinePicture(*shape);
                break;
            case ckFieldStart:
            case ckFieldEnd:
                if (auto* field = ObjectOf<TField>(static_cast<THandle>(value))) {
                    if (field == dropCap) {
                        // The drop cap's letters end their own paragraph; the paragraph's run starts after it.
                        if (kind == ckFieldEnd) {
                            PutChar(13);
                            WriteDropCapEnd(par, *dropCap, parStart);
                            parStart = TextEnd();
                        }
                        break;
                    }
                    WriteFieldChars(kind, field);
                }
                break;
            default: break;
        }
    }
    // Closing the most recent object first keeps the nesting right. Each call removes its object
    // from the list, which ends the loop. The field ends written here may fall after the mark and
    // are dealt with below.
    if (lastOfRange) {
        while (!OpenObjects.empty()) WriteFieldChars(ckFieldEnd, OpenObjects.back());
    }
    if (!endedWithMark) {
        if (lastOfRange) WriteStateBookmarks();
        PutParMark(13);
        markEnd = TextEnd();
    }
    // Field ends after the paragraph mark belong to the next paragraph's run; at the end of the range one more
    // mark closes them.
    const bool trailing = markEnd != 0 && TextEnd() > markEnd;
    if (trailing) {
        // The properties stop at the mark, and the text after it is handed to the next
        // WriteParagraphRuns call through PendingParStart.
        WriteParEnd(par, parStart, markEnd);
        PendingParStart = markEnd;
    } else {
        WriteParEnd(par, parStart);
    }
    if (trailing && lastOfRange) {
        // No further paragraph will pick up the pending start here, so a second mark with the same
        // properties closes the field ends, and the pending start is cleared before another story
        // begins.
        FlushRun();
        PutChar(13);
        TBytes props;
        EncodeRun(RunFormat, props);
        Chpx.AddRun(RunStart, TextEnd(), props.data(), static_cast<int32_t>(props.size()));
        RunStart = TextEnd();
        WriteParEnd(par, PendingParStart);
        PendingParStart = 0;
    }
    ++Ctx.ParsWritten;
    if (Story == 0) ShowSaveProgress(Ctx);
    // A range that ends with a cell end closes its row, so that readers see a whole table.
    if (lastOfRange && Story == 0 && Ctx.TablesPrepared && charCount > 0 &&
        par.GetCharClass(charCount - 1) == kClassCellEnd && (end < 0 || end >= charCount) &&
        !(Ctx.Options.Flags & dsOpenLastRow)) {
        // Searches forward, beyond the saved range but within the main story, for the paragraph
        // that ends this row. Its mark is written with its properties, which hold the cell grid;
        // the cells in between are not written. Without a row end nothing is added.
        int32_t rowEnd = parIndex + 1;
        const int32_t storyLast = Doc.GetStoryLastPar(stMain);
        while (rowEnd <= storyLast && !Doc.IsRowEndPar(rowEnd)) ++rowEnd;
        if (rowEnd <= storyLast) {
            TPar& rowPar = *Doc.GetPar(rowEnd);
            FlushRun();
            const uint32_t rowStart = TextEnd();
            PutChar(7);
            FlushRun();
            WriteParEnd(rowPar, rowStart);
            // A table cannot be the last thing in a Word text, so a plain paragraph mark follows
            // the row unless the options rule it out.
            if (!(Ctx.Options.Flags & dsNoParEndAfterRow)) WriteParProps(*Doc.GetPar(storyLast));
        }
    }
}

void TWordWriter::AddEmptyBookmark(const std::wstring& name) {
    BookmarkNames.push_back(name);
    BookmarkStarts.push_back(Cp(TextEnd()));
    // The end is about to be appended, so its index is already known and needs no later
    // correction, unlike that of a bookmark with text in it.
    BookmarkEndIndex.push_back(static_cast<uint32_t>(BookmarkEnds.size()));
    BookmarkEnds.push_back(Cp(TextEnd()));
}

// The caret and the writing target, as empty bookmarks before the last mark of the saved text.
void TWordWriter::WriteStateBookmarks() {
    // Several places call this just before writing what may be the last mark. The flag makes the
    // first call in the main story the one that counts, and the note and header stories are left
    // out.
    if (StateMarksDone || Story != 0 || (Ctx.Options.Flags & dsNoObjects)) return;
    StateMarksDone = true;
    // Picture bullets go along as hidden pictures inside a bookmark, where a reader finds them by index.
    if (!PictureBullets.empty()) {
        // The slot is remembered because the end position is not known until the pictures have
        // been written; the 0 pushed for the end index is a placeholder until then.
        const size_t mark = BookmarkNames.size();
        BookmarkNames.push_back(L"_PictureBullets");
        BookmarkStarts.push_back(Cp(TextEnd()));
        BookmarkEndIndex.push_back(0);
        for (TShape* bullet : PictureBullets) WriteInlinePicture(*bullet, true);
        BookmarkEndIndex[mark] = static_cast<uint32_t>(BookmarkEnds.size());
        BookmarkEnds.push_back(Cp(TextEnd()));
    }
    const bool copy = (Ctx.Options.Flags & dsCopy) != 0;
    const bool safeCopy = Doc.GetStateFlag(sfWritingSafeCopy), backup = Doc.GetStateFlag(sfWritingBackup);
    // A position at the very start of the document is not stored, and neither is one when the
    // document already has a bookmark with that prefix. Paragraph 12, character 5 gives the name
    // _CursorPos_12_5.
    const bool caretWanted = safeCopy || Doc.GetStateFlag(sfDerodiOwnFile) || ((Options().loadSave.flags & 8) && !copy);
    const TDocPosRec caret = Doc.CaretPos;
    auto absent = [&](const char* name) {
        const TStringList& list = Doc.GetBookmarkList();
        for (int i = 0; i < list.Count(); ++i)
            if (list[i].rfind(name, 0) == 0) return false;
        return true;
    };
    if (caretWanted && (caret.ParIndex > 0 || caret.CharIndex > 0) && absent("_CursorPos_"))
        AddEmptyBookmark(ModelNameToWide("_CursorPos_" + std::to_string(caret.ParIndex) + "_" +
                                         std::to_string(caret.CharIndex)));
    const bool targetWanted = !copy || safeCopy || backup || Doc.GetStateFlag(sfDerodiZori);
    if (targetWanted && WritingTargetStored(Doc) && absent("_WritingTarget_"))
        AddEmptyBookmark(ModelNameToWide("_WritingTarget_" + std::to_string(Doc.WritingTargetKind) + "_" +
                                         std::to_string(Doc.WritingTargetValue) + "_" +
                                         std::to_string(Doc.WritingTargetBase)));
}

void TWordWriter::WriteStyleGroup(int32_t first, int32_t startChar, int32_t last, int32_t endChar) {
    // Only the first and the last paragraph are cut; those between are written whole, which -1 as
    // the end stands for.
    for (int32_t i = first; i <= last; ++i)
        WriteParagraphRuns(i, i == first ? startChar : 0, i == last ? endChar : -1);
}

// Whole paragraphs of a note or header story; the range's last paragraph closes what is still open.
void TWordWriter::WriteRange(int32_t firstPar, int32_t lastPar) {
    // WriteParagraphRuns takes LastPar as the sign to close open fields and bookmarks, so it is
    // lent to the note or header for the time of the call. WriteText and WriteHeaders still need
    // the main text's value afterwards.
    const int32_t saved = LastPar;
    LastPar = lastPar;
    WriteStyleGroup(firstPar, 0, lastPar, -1);
    LastPar = saved;
}

void TWordWriter::WriteBareMark() {
    // Writes a paragraph with style 0 and no formatting, for places where the file needs a mark
    // but there is no model paragraph to take properties from.
    FlushRun();
    const uint32_t start = TextEnd();
    PutChar(13);
    Chpx.AddRun(start, TextEnd(), nullptr, 0);
    RunStart = TextEnd();
    TBytes props;
    PutWord(props, 0);
    AddPapx(start, TextEnd(), props);
}

bool TWordWriter::WriteNotes(int kind) {
    TNoteRefs& n = Notes[kind];
    // Writes the footnotes for kind 0 and the endnotes for kind 1, in the order in which their
    // references were met in the main text. Without references nothing changes and the story count
    // stays 0.
    if (n.notes.empty()) return false;
    Story = kind == 0 ? 1 : 2;
    StoryBase = Cp(TextEnd());
    TPar* last = nullptr;
    for (TField* body : n.notes) {
        n.textCps.push_back(Cp(TextEnd()) - StoryBase);
        TDocRangeRec r{};
        // A note without text still gets a mark, so the list of positions keeps one entry per
        // reference.
        if (!body || !Doc.GetFieldRange(body, r)) {
            WriteBareMark();
            continue;
        }
        WriteRange(r.StartPos.ParIndex, r.EndPos.ParIndex);
        last = Doc.GetPar(r.EndPos.ParIndex);
    }
    const uint32_t end = Cp(TextEnd()) - StoryBase;
    // After the last note comes one more mark, which the count includes, and a final position. Two
    // notes of 5 and 7 characters give the positions 0, 5, 12 and 15 and a count of 13.
    n.textCps.push_back(end);
    if (last)
        WriteParProps(*last);
    else
        WriteBareMark();
    n.textCps.push_back(end + 3);
    (kind == 0 ? CcpFtn : CcpEdn) = end + 1;
    return true;
}

bool TWordWriter::WriteHeaders() {
    if (Doc.GetStateFlag(sfSavingSelection) && Doc.EditedHeaderFooter) return false;
    std::vector<TSection*> sections;
    for (int i = 0; i < Doc.Sections.Count(); ++i) {
        auto* s = static_cast<TSection*>(Doc.Sections[i]);
        // Sections that lie wholly before or after the saved range contribute no headers.
        if (s->LastPar < Range.StartPos.ParIndex || s->FirstPar > LastPar) continue;
        sections.push_back(s);
    }
    bool any = (Doc.NoteSeparators & 3) != 3;
    for (TSection* s : sections)
        for (TField* hf : s->HeadersFooters)
            if (hf && !IsEmptyHeaderFooter(Doc, hf)) any = true;
    if (!any) return false;
    Story = 3;
    StoryBase = Cp(TextEnd());
    auto cp = [&] { return Cp(TextEnd()) - StoryBase; };
    Hdd.push_back(0);
    // Six separator slots come before the headers, three for each bit of NoteSeparators. A set bit
    // leaves its slots empty, so the position just repeats. With bit 1 clear and bit 2 set, Hdd
    // starts 0, 2, 4, 6, 6, 6, 6.
    for (int slot = 0; slot < 6; ++slot) {
        if (!(Doc.NoteSeparators & (slot < 3 ? 1 : 2))) {
            WriteBareMark();
            WriteBareMark();
        }
        Hdd.push_back(cp());
    }
    TPar* last = nullptr;
    for (TSection* s : sections) {
        for (TField* hf : s->HeadersFooters) {
            TDocRangeRec r{};
            if (hf && !IsEmptyHeaderFooter(Doc, hf) && Doc.GetFieldRange(hf, r)) {
                WriteRange(r.StartPos.ParIndex, r.EndPos.ParIndex);
                last = Doc.GetPar(r.EndPos.ParIndex);
                // A header's text is followed by one more mark, and both belong to its slot.
                WriteParProps(*last);
            }
            // An absent or empty header still gets its entry, equal to the one before it, because
            // a reader finds a header by its slot number.
            Hdd.push_back(cp());
        }
    }
    if (last)
        WriteParProps(*last);
    else
        WriteBareMark();
    Hdd.push_back(cp());
    CcpHdd = cp();
    return true;
}

void TWordWriter::WriteText() {
    // Drives the whole pass. The main text comes first because it collects the note references,
    // sections and field positions that the later steps write out.
    Range = Ctx.Options.Range;
    LastPar = std::min(Range.EndPos.ParIndex, Doc.GetParCount() - 1);
    const int32_t storyLast = Doc.GetStoryLastPar(Doc.GetStoryOfPar(Range.StartPos.ParIndex));
    // A range may not run on into another story, so it is cut at the end of the story it starts
    // in, with the character position moved along.
    if (LastPar > storyLast) {
        LastPar = storyLast;
        Range.EndPos.ParIndex = storyLast;
        Range.EndPos.CharIndex = Doc.GetPar(storyLast)->GetCharCount();
    }
    // The table has to be filled before any text is written: WriteFieldChars leaves out bookmarks
    // that it does not find here.
    const TStringList& bookmarks = Doc.GetBookmarkList();
    for (int i = 0; i < bookmarks.Count(); ++i)
        if (auto* f = static_cast<TField*>(bookmarks.GetObject(i))) KnownBookmarks[f] = ModelNameToWide(bookmarks[i]);
    // The width must be settled before the first character, since one choice holds for the whole
    // stream and positions are worked out from it.
    Unicode = NeedsUnicode();
    // Room for every paragraph's stream up front (records count too, so it is a little more than the text):
    // the stream of a long document is megabytes, and each doubling would copy it into fresh pages.
    size_t room = kTextStart;
    for (int32_t i = Range.StartPos.ParIndex; i <= LastPar; ++i)
        room += static_cast<size_t>(Doc.GetPar(i)->Content.Length());
    WordDoc.reserve(Unicode ? 2 * room : room);
    // The bytes before kTextStart are kept free as zeros, and the first run starts right after
    // them.
    WordDoc.assign(kTextStart, 0);
    RunStart = kTextStart;
    RunFormat = DefaultCharFormat;
    Ctx.ParsWritten = 0;
    if (Range.StartPos.ParIndex == LastPar)
        WriteParagraphRuns(LastPar, Range.StartPos.CharIndex, Range.EndPos.CharIndex);
    else
        WriteStyleGroup(Range.StartPos.ParIndex, Range.StartPos.CharIndex, LastPar, Range.EndPos.CharIndex);
    FlushRun();
    // The length is taken before the other stories are appended to the same stream, so it covers
    // the main text alone.
    CcpText = Cp(TextEnd());
    const bool mainStory = Doc.GetStoryOfPar(Range.StartPos.ParIndex) == stMain;
    bool more = false;
    if (mainStory && !(Ctx.Options.Flags & dsNoObjects)) {
        // The file format fixes this order of stories after the main text: footnotes, headers,
        // endnotes. Each method takes its base position from the current end of the text.
        more |= WriteNotes(0);
        more |= WriteHeaders();
        more |= WriteNotes(1);
    }
    // When another story follows the main text, the format wants one final mark after them. It
    // comes after the counts were taken, so none of them includes it.
    if (more) WriteParProps(*Doc.GetPar(LastPar));
    FlushRun();
    Story = 0;
    StoryBase = 0;
    TextEndFc = TextEnd();
    SetFibLong(lwCcpText, CcpText);
    SetFibLong(lwCcpFtn, CcpFtn);
    SetFibLong(lwCcpHdd, CcpHdd);
    SetFibLong(lwCcpEdn, CcpEdn);
    SetFibLong(28, TextEndFc);
    // The last section has no break of its own in the text, so it is added here and ends with the
    // whole text, other stories included. This must happen before WriteSectionTable.
    Sections.emplace_back(Cp(TextEndFc), Doc.GetSectionOfPar(LastPar));
    WriteDrawingData();
    WritePropertyPages();
    WriteSectionTable();
    WriteShapeTables();
}
