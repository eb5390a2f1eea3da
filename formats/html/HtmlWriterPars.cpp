// Paragraphs as p elements inside their border and shading divs, runs of equal format as text in spans and
// inline tags, fields as links, bookmarks and notes as anchors, tabs as filler characters, list labels as text.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Line.h"
#include "document/fields/NumberFormats.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/FontQueries.h"
#include "document/shapes/Shape.h"
#include "formats/ColorText.h"
#include "formats/DocSave.h"
#include "formats/html/HtmlWriter.h"
#include "formats/html/HtmlWriterInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StrUtils.h"

namespace {

// Writes paragraphs as p elements by walking their byte streams, in which nonzero bytes are text
// and a zero byte opens a record. Text gathers in Pending under the format in Cur, and FlushRun
// moves it to Out inside that format's tags. Code that changes Cur or adds a tag to Out has to
// flush first, or earlier text lands behind the tag or in the wrong format. OpenLink, SymbolField,
// NoteBody and InToc remember open fields between their marks; OpenLink also keeps links from
// nesting. WriteRunCss serves both the runs and the page's p rule.
bool IsBreakClass(uint8_t c) {
    return c >= 2 && c <= 8;
}

// The class of the next character after offset at, zero-width records skipped; 0 at the end or for text.
uint8_t NextCharClass(const uint8_t* p, int32_t at, int32_t n) {
    while (at < n) {
        if (p[at] != 0) return 0;
        const uint8_t kind = p[at + 1];
        if (IsCharacterKind(kind)) return ClassOfRecord(kind, RecordValue(p + at));
        at += kRecordSize;
    }
    return 0;
}

void AppendRecord(std::vector<uint8_t>& out, uint8_t kind, int32_t value) {
    // A record opens with a zero byte, which tells it from text, and holds its value lowest byte
    // first: 0x00010203 is stored as 03 02 01 00.
    const uint8_t rec[kRecordSize] = {0, kind, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                      static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24), 1};
    out.insert(out.end(), rec, rec + kRecordSize);
}

// A face name as CSS may carry it: nothing that ends a declaration, a rule or the style element.
std::string CssFaceName(const std::string& name) {
    // Characters are dropped, not escaped, because the name also goes into the style element,
    // where browsers do not decode character references.
    std::string out;
    for (char c : name)
        if (c != ';' && c != '{' && c != '}' && c != '<' && c != '>' && c != '"') out += c;
    return out;
}

std::string HalfPointsCss(double halfPoints) {
    // Takes a double so that scaled sizes keep their fraction: 21 half-points give 10.5pt.
    return FloatToStrG(halfPoints / 2) + "pt";
}

bool IsSymbolFont(int32_t font) {
    return FontManager().RegFontCharset(font) == kSymbolCharset;
}

// The note reference whose range starts inside the bookmark of that name; nil when none.
TField* FindReferencedNote(TDoc& doc, const std::wstring& bookmark) {
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* mark = static_cast<TField*>(doc.Fields[i]);
        // Names are matched without regard to case, and the first bookmark that matches decides:
        // if it has no range or holds no reference, later ones are not tried.
        if (mark->Kind != fkBookmark || _wcsicmp(mark->Instruction.c_str(), bookmark.c_str()) != 0) continue;
        TDocRangeRec range{};
        if (!doc.GetFieldRange(mark, range)) return nullptr;
        for (int k = 0; k < doc.Fields.Count(); ++k) {
            auto* ref = static_cast<TField*>(doc.Fields[k]);
            if (ref->Kind != fkNoteReference) continue;
            const TDocPosRec& at = ref->Range.StartPos;
            // Positions compare by paragraph first and by character within the same paragraph,
            // with both ends included. A bookmark from character 5 to 6 of paragraph 3 therefore
            // finds a reference starting at character 5.
            const bool after = at.ParIndex > range.StartPos.ParIndex ||
                               (at.ParIndex == range.StartPos.ParIndex && at.CharIndex >= range.StartPos.CharIndex);
            const bool before = at.ParIndex < range.EndPos.ParIndex ||
                                (at.ParIndex == range.EndPos.ParIndex && at.CharIndex <= range.EndPos.CharIndex);
            if (after && before) return ref;
        }
        return nullptr;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- CSS builders

std::string THtmlWriteState::BorderCss(const char* name, const TBorderRec& border) const {
    std::string s = name;
    // Without a line there is no width or colour to state. Every result ends with a semicolon, so
    // callers can join several.
    if (border.Style == kNoBorderLine || border.Style == kUndefinedBorderStyle) return s + ":none;";
    const int32_t st = border.Style;
    const char* keyword = nullptr;
    if (st == 1 || st == 2 || st == 5 || st == 20) keyword = "solid";
    else if (st == 3 || st == 10 || st == 21) keyword = "double";
    else if (st == 6 || st == 9) keyword = "dotted";
    else if (st == 24) keyword = "ridge";
    else if (st == 25) keyword = "groove";
    else if (st == 26) keyword = "outset";
    else if (st == 27) keyword = "inset";
    else if (st > 0 && st < 27 && st != 4) keyword = "dashed";
    s += ":" + TwipsToCss(border.Width);
    if (keyword) s += std::string(" ") + keyword;
    // Outset and inset carry no colour here, which leaves their light and dark sides to the
    // browser. An automatic colour on the other styles is written as 0, black.
    if (st != 26 && st != 27) s += " " + ColorToHtml(border.Color == kAutoColorValue ? 0 : border.Color);
    return s + ";";
}

static bool SameBorder(const TBorderRec& a, const TBorderRec& b) {
    // Distance is left out of the comparison: it is padding, which PaddingCss writes separately.
    return a.Width == b.Width && a.Style == b.Style && a.Color == b.Color;
}

std::string THtmlWriteState::BordersCss(const TBorderRec& left, const TBorderRec& top, const TBorderRec& right,
                                        const TBorderRec& bottom) const {
    // Four equal sides collapse into one border declaration.
    if (SameBorder(left, top) && SameBorder(left, right) && SameBorder(left, bottom)) return BorderCss("border", left);
    return BorderCss("border-left", left) + BorderCss("border-right", right) + BorderCss("border-top", top) +
           BorderCss("border-bottom", bottom);
}

std::string THtmlWriteState::PaddingCss(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    if (left == top && top == right && right == bottom) return "padding:" + TwipsToCss(top) + ";";
    // CSS wants top, right, bottom, left, which is not the order of the parameters.
    return "padding:" + TwipsToCss(top) + " " + TwipsToCss(right) + " " + TwipsToCss(bottom) + " " +
           TwipsToCss(left) + ";";
}

// In the format passed in, undefined means "as the base" and zero means "switched off", so a zero
// still has to be written. CSS mode returns bare declarations in open for the p rule; otherwise
// open and close receive a span and inline tags to put around the text.
void THtmlWriteState::WriteRunCss(const TCharFormatRec& format, std::string& open, std::string& close,
                                  bool cssMode) const {
    TCharFormatRec f = format;
    // Shadow is shown as bold. A run that switches off the shadow of the base therefore needs a
    // normal weight, or it would inherit the bold of the p rule.
    if (f[cpShadow] == 1) f[cpBold] = 1;
    else if (f[cpShadow] == 0 && f[cpBold] == kUndefined) f[cpBold] = 0;
    // Embossed and engraved text gives up its own colour for the automatic one; the effect itself
    // has no declaration here.
    if ((f[cpEmboss] != kUndefined && f[cpEmboss] != 0) || (f[cpEngrave] != kUndefined && f[cpEngrave] != 0))
        f[cpColor] = kAutoColorValue;
    auto defined = [&](int prop) { return f[prop] != kUndefined; };
    std::string css;
    auto add = [&](const std::string& decl) { css += decl + ";"; };
    if (defined(cpFont)) add("font-family:" + CssFaceName(WideToUtf8(GetFontEntryNameW(f[cpFont]))));
    if (defined(cpSize)) add("font-size:" + HalfPointsCss(f[cpSize]));
    if (defined(cpBold)) {
        // No tag can switch off inherited bold, so zero is written as CSS in both modes. Bold
        // itself is left to the b tag below, except in the p rule, which has no tags. Italic works
        // the same way.
        if (f[cpBold] == 0) add("font-weight:normal");
        else if (cssMode) add("font-weight:bold");
    }
    if (defined(cpItalic)) {
        if (f[cpItalic] == 0) add("font-style:normal");
        else if (cssMode) add("font-style:italic");
    }
    if (defined(cpSmallCaps)) add(f[cpSmallCaps] ? "font-variant:small-caps" : "font-variant:normal");
    if (defined(cpAllCaps)) add(f[cpAllCaps] ? "text-transform:uppercase" : "text-transform:none");
    if (defined(cpColor)) add("color:" + ColorToHtml(f[cpColor]));
    if (defined(cpHighlight))
        add(f[cpHighlight] == kAutoColorValue ? "background:transparent" : "background:" + ColorToHtml(f[cpHighlight]));
    if (defined(cpVertPos)) {
        static const char* const kAlign[3] = {"baseline", "super", "sub"};
        const int32_t v = f[cpVertPos] >= 0 && f[cpVertPos] < 3 ? f[cpVertPos] : 0;
        if (cssMode || v == 0) add(std::string("vertical-align:") + kAlign[v]);
    }
    if (defined(cpSpacing)) add("letter-spacing:" + TwipsToCss(f[cpSpacing]));
    if (defined(cpOffset)) {
        // The offset times 20 is taken as twips, so 3 becomes 60 and is written 3pt. Outside CSS
        // mode a nonzero offset is expressed by sup or sub below.
        if (f[cpOffset] == 0) add("vertical-align:baseline");
        else if (cssMode) add("vertical-align:" + TwipsToCss(f[cpOffset] * 20));
    }
    if (!css.empty()) css.pop_back();
    if (cssMode) {
        open = css;
        close.clear();
        return;
    }
    open.clear();
    close.clear();
    std::vector<std::string> closers;
    if (!css.empty()) {
        // The declarations become an attribute value, so they are escaped as one; a face name may
        // contain an ampersand.
        open = "<span style=\"" + HtmlAttrText(std::string_view(css)) + "\">";
        closers.push_back("</span>");
    }
    auto tag = [&](const char* o, const char* c) {
        open += o;
        closers.push_back(c);
    };
    // Stricter than defined above: a tag is opened only for a value that switches something on.
    auto set = [&](int prop) { return f[prop] != kUndefined && f[prop] != 0; };
    if (set(cpBold)) tag("<b>", "</b>");
    if (set(cpItalic)) tag("<i>", "</i>");
    // Both kinds of strike share one tag, so a run with both does not get it twice.
    if (set(cpStrike) || set(cpDoubleStrike)) tag("<s>", "</s>");
    if (set(cpUnderline)) tag("<u>", "</u>");
    if (set(cpVertPos) && (f[cpVertPos] == 1 || f[cpVertPos] == 2)) {
        tag(f[cpVertPos] == 1 ? "<sup>" : "<sub>", f[cpVertPos] == 1 ? "</sup>" : "</sub>");
        // An undefined size means the run has the p rule's size, so that one is scaled instead: 20
        // half-points times 0.8 are 16, written 8pt.
        const int32_t size = defined(cpSize) ? f[cpSize] : BaseChar[cpSize];
        // The temporary string lasts until the call returns, and the lambda copies it into open,
        // so passing its c_str is enough.
        tag(("<span style=\"font-size:" + HalfPointsCss(size * 0.8) + ";\">").c_str(), "</span>");
    }
    if (set(cpOffset)) tag(f[cpOffset] > 0 ? "<sup>" : "<sub>", f[cpOffset] > 0 ? "</sup>" : "</sub>");
    // Tags must close in reverse order: a span with b and i inside ends with the i, then the b,
    // then the span.
    for (auto it = closers.rbegin(); it != closers.rend(); ++it) close += *it;
}

// ---------------------------------------------------------------- runs

void THtmlWriteState::SetFormatProp(int prop, int32_t value) {
    // The automatic colour is resolved before the comparison, because Cur holds resolved colours;
    // comparing the raw value would split runs that look alike.
    if (prop == cpColor) value = AutoTextColor(value, ParIndex);
    if (Cur[prop] == value) return;
    // The pending text belongs to the old value and must leave before Cur changes.
    FlushRun();
    Cur[prop] = value;
    CurDirty = true;
    // The text bytes that follow are decoded with this code page, so it has to follow the font.
    if (prop == cpFont) CodePage = FontCodePage(value);
}

void THtmlWriteState::FlushRun() {
    // Returning before the dirty check means that several format changes with no text between them
    // leave no empty tags; the tags are built once text arrives.
    if (Pending.empty()) return;
    if (CurDirty) {
        TCharFormatRec f = Cur;
        RemoveEqualCharProps(f, BaseChar);
        // Inside a link, colour and underline that match the link style are left to the browser.
        // The tags thus depend on OpenLink as well as Cur, which is why opening or closing a link
        // sets CurDirty.
        if (OpenLink) {
            if (Cur[cpColor] == static_cast<int32_t>(Options().hyperlinkColor)) f[cpColor] = kUndefined;
            if (Cur[cpUnderline] == Options().hyperlinkUnderline) f[cpUnderline] = kUndefined;
        }
        WriteRunCss(f, CurOpen, CurClose, false);
        CurDirty = false;
    }
    Out += CurOpen;
    Out += Pending;
    Out += CurClose;
    Pending.clear();
}

std::string THtmlWriteState::NoteNumberText(const TField* reference) const {
    const auto it = NoteNumbers.find(reference);
    // A reference without an automatic number was not entered by CollectBaseFormats and yields
    // empty text.
    if (it == NoteNumbers.end()) return {};
    const bool endnote = reference->Endnote || (reference->Partner && reference->Partner->Endnote);
    int32_t format = 0;
    // The number format comes from the first section for the whole document, and is 0 when there
    // are no sections.
    if (Doc.Sections.Count() > 0) {
        const auto* section = static_cast<const TSection*>(Doc.Sections[0]);
        format = endnote ? section->EndnoteOptions.NumberFormat : section->FootnoteOptions.NumberFormat;
    }
    return FormatListNumberText(it->second, format);
}

// ---------------------------------------------------------------- links, bookmarks, notes

void THtmlWriteState::WriteLinkStart(TField* field) {
    auto anchor = [&](const TField* f) {
        const auto it = Anchors.find(f);
        // A field that is not in the list, a null partner included, gives -1 instead of failing.
        return it == Anchors.end() ? -1 : it->second;
    };
    // A reference with an automatic number writes it and closes the link; otherwise the link stays open over the
    // field's own text.
    auto noteLink = [&](TField* f, const TField* reference) {
        if (reference->Flags & 1) {
            Pending += NoteNumberText(reference);
            // The number has to reach Out before the closing tag. OpenLink is not set on this
            // path, so the field's end mark will not close the link again.
            FlushRun();
            Out += "</a>";
        } else {
            OpenLink = f;
            CurDirty = true;
        }
    };
    switch (field->Kind) {
        case fkField: {
            // A table of contents opens no link itself; the flag makes the links inside it go
            // without a style of their own.
            if (field->Type == ftToc) {
                InToc = true;
                return;
            }
            if (field->Type == ftSymbol) {
                SymbolField = field;
                return;
            }
            const bool link = field->Type == ftHyperlink ||
                              ((field->Type == ftPageRef || field->Type == ftNoteRef) && FieldHasHyperlinkSwitch(*field));
            // HTML does not allow an anchor inside an anchor, so a link field within an open link
            // adds just its text.
            if (!link || OpenLink) return;
            FlushRun();
            std::wstring target;
            TField* note = nullptr;
            if (field->Type == ftHyperlink) {
                const THyperlinkInstr instr = ParseHyperlinkInstr(field->Instruction);
                target = instr.Address;
                if (target.size() >= 4 && _wcsnicmp(target.c_str(), L"www.", 4) == 0) target = L"http://" + target;
                // An address and a bookmark combine into "page.htm#part"; a bookmark alone becomes
                // "#part", a place on this page, which ResolveLinkTarget returns unchanged.
                if (!instr.Bookmark.empty()) target += L"#" + instr.Bookmark;
                // Leaves before a tag is written, so OpenLink stays null and the end mark has
                // nothing to close.
                if (target.empty()) return;
                // The order matters: the target is resolved as a path, then turned into URL form,
                // and escaped for the attribute last.
                std::string href = UrlPath(ResolveLinkTarget(target));
                Out += "<a href=\"" + HtmlAttrText(std::string_view(href)) + "\"";
                if (!instr.Tooltip.empty()) Out += " title=\"" + HtmlAttrText(instr.Tooltip) + "\"";
            } else {
                const TRefFieldInstr instr = ParseRefFieldInstr(field->Instruction);
                if (instr.Bookmark.empty()) return;
                if (field->Type == ftPageRef) {
                    target = L"#" + instr.Bookmark;
                } else {
                    note = FindReferencedNote(Doc, instr.Bookmark);
                    if (!note || !note->Partner) return;
                    // The same "_" and field index that the note body writes as its id, so the two
                    // meet.
                    target = L"#_" + std::to_wstring(anchor(note->Partner));
                }
                Out += "<a href=\"" + HtmlAttrText(std::string_view(UrlPath(WideToUtf8(target)))) + "\"";
            }
            // The run's own colour and decoration where they differ from what links show.
            const int32_t linkColor = static_cast<int32_t>(Options().hyperlinkColor);
            const bool underline = Cur[cpUnderline] != kUndefined && Cur[cpUnderline] != 0;
            const bool strike = (Cur[cpStrike] != kUndefined && Cur[cpStrike] != 0) ||
                                (Cur[cpDoubleStrike] != kUndefined && Cur[cpDoubleStrike] != 0);
            const bool colorDiffers = Cur[cpColor] != linkColor;
            const bool decorationDiffers = Cur[cpUnderline] != Options().hyperlinkUnderline || strike;
            if (!InToc && (colorDiffers || decorationDiffers)) {
                Out += " style=\"";
                if (colorDiffers) Out += "color:" + ColorToHtml(Cur[cpColor]) + ";";
                if (decorationDiffers) {
                    Out += "text-decoration:";
                    // Underline and strike share one CSS property, so both must go into a single
                    // value. "none" covers text without either where links are normally
                    // underlined.
                    Out += !underline && !strike ? "none" : !underline ? "line-through"
                                                  : strike            ? "underline line-through"
                                                                      : "underline";
                }
                Out += "\"";
            }
            Out += ">";
            // Set after the tag is complete; from here on FlushRun drops the link's own look, and
            // later link fields are refused until this one ends.
            OpenLink = field;
            CurDirty = true;
            // The number only where the field shows no result of its own: a result is the number already.
            const bool hasResult = field->Range.EndPos.ParIndex != field->Range.StartPos.ParIndex ||
                                   field->Range.EndPos.CharIndex > field->Range.StartPos.CharIndex;
            if (note && (note->Flags & 1) && !hasResult) Pending += NoteNumberText(note);
            return;
        }
        case fkBookmark:
            if (field->Flags & 2) return;
            FlushRun();
            // Inside an open link a span carries the id, because anchors must not nest.
            Out += OpenLink ? "<span id=\"" + HtmlAttrText(field->Instruction) + "\"></span>"
                            : "<a id=\"" + HtmlAttrText(field->Instruction) + "\"></a>";
            return;
        case fkNoteBody: {
            FlushRun();
            // Kept until the note's end mark and not reset between paragraphs, so number marks
            // anywhere in the note can find the reference through Partner.
            NoteBody = field;
            const std::string id = "_" + std::to_string(anchor(field));
            Out += OpenLink ? "<span id=\"" + id + "\"></span>" : "<a id=\"" + id + "\"></a>";
            return;
        }
        case fkNoteReference: {
            FlushRun();
            const std::string id = "_" + std::to_string(anchor(field));
            // Within another link the reference keeps its id as a target for the way back but
            // cannot link to the note.
            if (OpenLink) {
                Out += "<span id=\"" + id + "\"></span>";
                return;
            }
            // An empty anchor serves as the target and a second one as the link. With the
            // reference at index 4 and its note at 9, this writes id "_4" and href "#_9"; the note
            // has id "_9" and links back to "#_4".
            Out += "<a id=\"" + id + "\"></a><a href=\"#_" + std::to_string(anchor(field->Partner)) + "\">";
            noteLink(field, field);
            return;
        }
        case fkNoteNumber: {
            const TStory story = Doc.GetStoryOfPar(ParIndex);
            // The back link makes sense just in the note stories, and needs a note body seen
            // earlier in the walk to know its reference.
            if ((story != stFootnotes && story != stEndnotes) || OpenLink) return;
            TField* reference = NoteBody ? NoteBody->Partner : nullptr;
            if (!reference) return;
            FlushRun();
            Out += "<a href=\"#_" + std::to_string(anchor(reference)) + "\">";
            noteLink(field, reference);
            return;
        }
        default: return;
    }
}

void THtmlWriteState::WriteLinkEnd(TField* field) {
    // Only the field that opened the link closes it; end marks of fields nested in it pass by. The
    // flush puts the last text inside the anchor.
    if (field == OpenLink) {
        FlushRun();
        Out += "</a>";
        OpenLink = nullptr;
        CurDirty = true;
    }
    if (field == SymbolField) SymbolField = nullptr;
    if (field->Kind == fkField && field->Type == ftToc) InToc = false;
    if (field == NoteBody) NoteBody = nullptr;
}

// ---------------------------------------------------------------- tabs

void THtmlWriteState::WriteTab(int32_t charIndex, const TPar& par, int32_t leader) {
    static const char* const kLeader[4] = {"&nbsp;", ".", "-", "_"};
    const int fill = leader >= 1 && leader <= 3 ? static_cast<int>(leader) : 0;
    // HTML has no tab stops, so the laid-out width of the tab is filled with repeated characters.
    // Without a layout there is no width, and a single no-break space stands in.
    if (!(par.Flags & pfLaidOut) || par.GetLineCount() == 0 || charIndex < 0) {
        Pending += "&nbsp;";
        return;
    }
    const int lineIndex = par.GetLineOfChar(charIndex, 0, false);
    const TLine* line = lineIndex >= 0 && lineIndex < par.GetLineCount() ? par.GetLine(lineIndex) : nullptr;
    // The line is checked to really contain the character, because X is read at k and k + 1 below.
    if (!line || charIndex < line->FirstChar || charIndex >= line->FirstChar + line->CharCount) {
        Pending += "&nbsp;";
        return;
    }
    const int32_t k = charIndex - line->FirstChar;
    // A tab's width is the distance from its own left edge to that of the next position: edges at
    // 300 and 1020 give 720.
    const int32_t width = line->X(k + 1) - line->X(k);
    // The filler's width in twips, measured in the run's font at a size given in twips; once per font and filler.
    const std::string key = std::to_string(Cur[cpFont]) + "/" + std::to_string(Cur[cpSize]) + "/" +
                            std::to_string(Cur[cpBold] > 0) + std::to_string(Cur[cpItalic] > 0) + "/" +
                            std::to_string(fill);
    int32_t charWidth = 0;
    const auto known = FillerWidths.find(key);
    if (known != FillerWidths.end()) {
        charWidth = known->second;
    } else if (HDC dc = CreateCompatibleDC(nullptr)) {
        // An undefined size is measured as 20 half-points.
        const int32_t halfPoints = Cur[cpSize] != kUndefined ? Cur[cpSize] : 20;
        const std::wstring face = GetFontEntryNameW(Cur[cpFont]);
        // A half-point is 10 twips, so size 24 asks for a height of 240 and the extent comes back
        // in twips, ready to divide into the tab's width. The minus sign makes it the character
        // height rather than the cell height.
        HFONT font = CreateFontW(-halfPoints * 10, 0, 0, 0, Cur[cpBold] > 0 ? FW_BOLD : FW_NORMAL,
                                 Cur[cpItalic] > 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
        if (font) {
            HGDIOBJ old = SelectObject(dc, font);
            SIZE size{};
            const wchar_t ch = fill == 0 ? L' ' : static_cast<wchar_t>(kLeader[fill][0]);
            if (GetTextExtentPoint32W(dc, &ch, 1, &size)) charWidth = size.cx;
            // A font must not be deleted while it is selected into a device context, so the old
            // one goes back first.
            SelectObject(dc, old);
            DeleteObject(font);
        }
        DeleteDC(dc);
        // A width of 0 from a failed measurement is stored too, so it is not tried again for the
        // same key.
        FillerWidths[key] = charWidth;
    }
    if (charWidth <= 0 || width <= 0) {
        Pending += "&nbsp;";
        return;
    }
    // A tab of 720 twips with a filler of 50 gets 14 of them: the division rounds down so the fill
    // does not pass the tab's end. The cap bounds the text one tab can add.
    const int32_t count = std::min<int32_t>(width / charWidth, 4096);
    for (int32_t i = 0; i < count; ++i) Pending += kLeader[fill];
}

// ---------------------------------------------------------------- paragraphs

void THtmlWriteState::WriteParagraphs(int32_t last) {
    // Put back at the end, so a call made while another is in progress leaves the outer one's
    // limit intact.
    const int32_t savedLast = ParagraphsLast;
    ParagraphsLast = last;
    while (CurrentPar <= last) {
        WriteParagraph();
        ++CurrentPar;
        // Out is emptied between paragraphs once it is large, which limits memory while keeping
        // the paragraph in progress whole.
        if (Out.size() >= 65536) FlushOut();
    }
    ParagraphsLast = savedLast;
}

void THtmlWriteState::WriteParagraph() {
    const int32_t i = CurrentPar;
    TPar& par = *Doc.GetPar(i);
    par.NormalizeContent();
    ParIndex = i;
    ParLaidOut = (par.Flags & pfLaidOut) != 0;

    // Borders: one div around the paragraphs that share them, a separator div for a line between.
    bool closeBorder = false;
    const TBorderSetRec* set = par.Format.BorderSet > 0 ? GetBorderSet(par.Format.BorderSet) : nullptr;
    if (set && HasBorderLines(*set)) {
        int32_t first = i, last = i;
        Doc.GetParBorderSpan(i, first, last);
        const TBorderRec* b = set->Borders;
        // BorderOpen lives in the state because the div spans several paragraphs. For a border
        // shared by 3 to 5 it opens at 3, a separator may come before 4 and 5, and it closes after
        // 5.
        if (!BorderOpen) {
            Emit("<div style=\"" + BordersCss(b[bdLeft], b[bdTop], b[bdRight], b[bdBottom]) +
                 PaddingCss(b[bdLeft].Distance, b[bdTop].Distance, b[bdRight].Distance, b[bdBottom].Distance) +
                 "\">\r\n");
            BorderOpen = true;
        } else if (b[bdInside].Style != kNoBorderLine && b[bdInside].Style != kUndefinedBorderStyle) {
            Emit("<div style=\"" + BorderCss("border-top", b[bdInside]) + "padding-bottom:" +
                 TwipsToCss(b[bdInside].Distance) + "\"></div>\r\n");
        }
        // Also closes at the last paragraph of the current WriteParagraphs call, so the div cannot
        // stay open across whatever is written next.
        closeBorder = i >= last || i >= ParagraphsLast;
    } else if (BorderOpen) {
        Emit("</div>\r\n");
        BorderOpen = false;
    }
    const int32_t shade = par.Format.BackColor;
    const bool shaded = shade != kAutoColorValue && shade != kUndefined;
    // The shading div sits inside the border div and belongs to one paragraph; it is closed before
    // the border at the end.
    if (shaded) Emit("<div style=\"background:" + ColorToHtml(shade) + "\">\r\n");

    TParFormatRec f = SpacedFormat(i);
    // What the p rule states already is removed, so a paragraph in the base format gets a bare
    // tag.
    RemoveEqualParProps(f, BasePar);
    const std::string css = WriteParCss(f);
    // Kept in a member so that the end of this method can recognise the same tag in Out.
    ParTag = css.empty() ? std::string("<p>") : "<p style=\"" + css + "\">";
    Emit(ParTag);

    // Floating pictures anchored here come first.
    Cur = DefaultCharFormat;
    Cur[cpColor] = AutoTextColor(Cur[cpColor], i);
    // CurOpen still holds the tags of the previous paragraph, so they have to be rebuilt.
    CurDirty = true;
    CodePage = FontCodePage(Cur[cpFont]);
    Pending.clear();
    // An anchor does not reach over paragraphs: the link is closed at the end of each, and an end
    // mark in a later paragraph finds nothing open. NoteBody and InToc are not reset, as they may
    // span paragraphs.
    OpenLink = nullptr;
    SymbolField = nullptr;
    if (par.AnchoredObjects)
        for (int k = 0; k < par.AnchoredObjects->Count(); ++k)
            if (auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>((*par.AnchoredObjects)[k])))
                WritePicture(*shape);

    // The stream: the list label's content and the records that restore the start format, then the paragraph's.
    std::vector<uint8_t> stream;
    int32_t labelEnd = 0;  // offsets below belong to the label
    const bool listed = par.Format.AutoList != 0 && par.ListLabel && par.ListLabel->Content.Length() > 0;
    if (listed) {
        const TMemory& label = par.ListLabel->Content;
        stream.assign(label.Data(), label.Data() + label.Length());
        // The property index serves as the record kind, so this loop resets the whole format. Bold
        // or a font left on by the label would otherwise run on into the text.
        for (int k = 0; k < kCharPropCount; ++k) AppendRecord(stream, static_cast<uint8_t>(k), DefaultCharFormat[k]);
        labelEnd = static_cast<int32_t>(stream.size());
    }
    stream.insert(stream.end(), par.Content.Data(), par.Content.Data() + par.Content.Length());
    // Taken after the last insert, since growing the vector may move its bytes.
    const uint8_t* p = stream.data();
    const int32_t n = static_cast<int32_t>(stream.size());

    TField* dropCap = nullptr;
    if (par.Flags & pfStartsWithDropCap) {
        dropCap = Doc.GetDropCapField(i);
        if (HasDropCapRecord(dropCap)) {
            Emit("<span style=\"float:left;margin-right:" + TwipsToCss(DropCapRecordOf(dropCap).Distance) + "\">");
        } else {
            // Without a distance record no span is opened, and clearing the pointer keeps the end
            // mark and the code after the loop from closing one.
            dropCap = nullptr;
        }
    }

    // Browsers drop plain spaces at the start of a line, so while this is set they are written as
    // no-break spaces.
    bool lineStart = true;
    int32_t charIndex = 0;  // of the paragraph; label characters count below 0
    int32_t labelChar = 0;
    // Call this with the offset where the characters start: the label and the paragraph have
    // separate layouts, and the offset decides whose index moves.
    auto advance = [&](int32_t at, int32_t count) {
        if (at < labelEnd) labelChar += count;
        else charIndex += count;
    };
    HighSurrogate = 0;
    for (int32_t at = 0; at < n;) {
        // The second half of a surrogate pair must be the very next record. If anything else
        // follows, the waiting half becomes U+FFFD, because alone it has no valid UTF-8 form.
        if (HighSurrogate && !(p[at] == 0 && p[at + 1] == ckUnicodeChar)) {
            Pending += "\xEF\xBF\xBD";
            HighSurrogate = 0;
        }
        if (p[at] != 0) {
            const int32_t run = TextRunLength(p + at, n - at);
            if (IsSymbolFont(Cur[cpFont])) {
                // The byte is the glyph's place in the font: a code-page conversion would move 0x80-0x9F.
                for (int32_t k = 0; k < run; ++k) WriteSymbolGlyph(0xF000 + p[at + k]);
                advance(at, run);
                at += run;
                lineStart = false;
                continue;
            }
            // The run is converted as a whole, so the two bytes of a double-byte character stay
            // together.
            std::wstring text = CodePageToWide(std::string_view(reinterpret_cast<const char*>(p + at),
                                                                static_cast<size_t>(run)),
                                               static_cast<TCodePage>(CodePage));
            advance(at, run);
            at += run;
            std::string piece;
            size_t lead = 0;
            if (lineStart)
                while (lead < text.size() && text[lead] == L' ') {
                    piece += "&nbsp;";
                    ++lead;
                }
            piece += HtmlEscapeText(std::wstring_view(text).substr(lead), false);
            lineStart = false;
            if (SymbolField) {
                const TSymbolInstr instr = ParseSymbolInstr(SymbolField->Instruction);
                if (!instr.Font.empty()) {
                    Pending +=
                        "<span face=\"" + HtmlAttrText(std::wstring_view(instr.Font)) + "\">" + piece + "</span>";
                    continue;
                }
            }
            Pending += piece;
            continue;
        }
        const uint8_t kind = p[at + 1];
        const int32_t value = RecordValue(p + at);
        if (IsCharPropKind(kind)) {
            SetFormatProp(kind, value);
            at += kRecordSize;
            continue;
        }
        if (IsFieldMarkKind(kind)) {
            // A group of marks: the formats right after it apply to what the marks open.
            FlushRun();
            // Formats are applied before the marks are handled, because WriteLinkStart compares
            // Cur with the link style. For a start mark followed by a colour record, the link sees
            // the new colour, not that of the text before it.
            int32_t groupEnd = at;
            while (groupEnd < n && p[groupEnd] == 0 && IsFieldMarkKind(p[groupEnd + 1])) groupEnd += kRecordSize;
            int32_t after = groupEnd;
            while (after < n && p[after] == 0 && IsCharPropKind(p[after + 1])) {
                SetFormatProp(p[after + 1], RecordValue(p + after));
                after += kRecordSize;
            }
            for (int32_t m = at; m < groupEnd; m += kRecordSize) {
                auto* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + m)));
                // A handle that no longer leads to a field is skipped, and with dsNoObjects the
                // fields' text is written without links or anchors.
                if (!field || (Ctx.Options.Flags & dsNoObjects)) continue;
                if (p[m + 1] == ckFieldStart) {
                    WriteLinkStart(field);
                } else if (field == dropCap) {
                    // The end mark of the drop cap closes its floating span, after the flush has
                    // put the large letter inside.
                    FlushRun();
                    Emit("</span>");
                    dropCap = nullptr;
                } else {
                    WriteLinkEnd(field);
                }
            }
            // Jumps over the format records as well, since they have been applied.
            at = after;
            continue;
        }
        // The position moves on first, so NextCharClass can look at what follows; the start of the
        // record is recovered by subtraction.
        at += kRecordSize;
        advance(at - kRecordSize, 1);
        // The count has already gone up, so the character's own index is one less. Label
        // characters get -1, which the cases below use to tell them apart.
        const int32_t thisChar = at - kRecordSize < labelEnd ? -1 : charIndex - 1;
        switch (kind) {
            case ckSpecialChar: {
                const uint8_t code = static_cast<uint8_t>(value & 0xFF);
                switch (code) {
                    case scColumnBreak:
                    case scLineBreak:
                    case scPageBreak:
                        Pending += "<br>";
                        // When another break follows directly, the line between them would be
                        // empty, so a no-break space gives it content.
                        if (IsBreakClass(NextCharClass(p, at, n))) Pending += "&nbsp;";
                        break;
                    case scTab: {
                        const TPar* owner = thisChar < 0 ? par.ListLabel : &par;
                        // A tab in the label is measured in the label's own layout with the
                        // label's index. Bits 12 to 15 of the value select the leader: 0x2000
                        // shifted by 12 gives 2, the hyphen.
                        WriteTab(thisChar < 0 ? labelChar - 1 : thisChar, *owner, (value >> 12) & 15);
                        break;
                    }
                    case scNoBreakSpace: Pending += "&nbsp;"; break;
                    case scNoBreakHyphen: Pending += "\xE2\x80\x91"; break;
                    case scEmDash: Pending += "\xE2\x80\x94"; break;
                    case scEnDash: Pending += "\xE2\x80\x93"; break;
                    case scOptionalHyphen: Pending += "&shy;"; break;
                    case scEnSpace: Pending += "\xE2\x80\x82"; break;
                    case scEmSpace: Pending += "\xE2\x80\x83"; break;
                    case scFourPerEmSpace: Pending += "\xE2\x80\x85"; break;
                    case scNoteReference: {
                        // The mark at the start of a note's text links back to its reference.
                        const TStory story = Doc.GetStoryOfPar(ParIndex);
                        TField* reference = NoteBody ? NoteBody->Partner : nullptr;
                        if (thisChar < 0 || !reference || OpenLink || (story != stFootnotes && story != stEndnotes))
                            break;
                        // Text before the mark goes out ahead of the link, and the second flush
                        // puts the number inside it. OpenLink is not set, as the link ends right
                        // here.
                        FlushRun();
                        const auto it = Anchors.find(reference);
                        Out += "<a href=\"#_" + std::to_string(it == Anchors.end() ? -1 : it->second) + "\">";
                        Pending += (reference->Flags & 1) ? NoteNumberText(reference)
                                                          : HtmlEscapeText(CodePageToWide(reference->NoteNumberText, 1252), false);
                        FlushRun();
                        Out += "</a>";
                        break;
                    }
                    default: break;
                }
                // After a break, spaces are leading again; after any other special character, a
                // tab included, they are not.
                lineStart = IsBreakClass(code);
                break;
            }
            case ckUnicodeChar: {
                const wchar_t high = HighSurrogate;
                // Cleared at once, so a waiting first half is used by this character or given up,
                // and not paired twice.
                HighSurrogate = 0;
                const wchar_t c = static_cast<wchar_t>(value & 0xFFFF);
                if (IsSymbolFont(Cur[cpFont])) {
                    // Only the low byte names the glyph, so 0x00B7 and 0xF0B7 both lead to 0xF0B7.
                    WriteSymbolGlyph(0xF000 + (static_cast<uint32_t>(c) & 0xFF));
                } else if (c >= 0xD800 && c <= 0xDBFF) {
                    // A character above the 16-bit range comes as two units: they are converted together.
                    if (high) Pending += "\xEF\xBF\xBD";
                    HighSurrogate = c;
                    break;
                } else if (c >= 0xDC00 && c <= 0xDFFF && high) {
                    // Both units are converted in one call to give one character; converted one by
                    // one they would be two invalid halves.
                    const wchar_t pair[2] = {high, c};
                    Pending += HtmlEscapeText(std::wstring_view(pair, 2), false);
                } else {
                    Pending += HtmlEscapeText(std::wstring_view(&c, 1), false);
                }
                lineStart = false;
                break;
            }
            case ckAnchoredObject:
                if (!(Ctx.Options.Flags & dsNoObjects))
                    if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(value))) {
                        // Set for the duration of the picture, so a label's scale does not carry
                        // over to pictures in the text.
                        LabelScale = thisChar < 0 && par.ListLabel ? par.ListLabel->LabelPictureScale : 0;
                        WritePicture(*shape);
                        LabelScale = 0;
                    }
                lineStart = false;
                break;
            default: lineStart = true; break;  // section break, cell end, row end
        }
    }
    // A first half at the very end has no later record to trigger the check at the top of the
    // loop.
    if (HighSurrogate) Pending += "\xEF\xBF\xBD";
    HighSurrogate = 0;
    FlushRun();
    // Reached when the end mark of the drop cap did not come within this paragraph; the span must
    // not outlive the p.
    if (dropCap) Emit("</span>");
    if (OpenLink) {
        Emit("</a>");
        OpenLink = nullptr;
    }
    // An empty paragraph keeps its line's height with a no-break space in its mark's format.
    if (par.GetCharCount() <= 1 && !listed) {
        // Cur has been through the whole stream by now, so it holds the format of the paragraph
        // mark. Underline is taken out to keep the space itself from being underlined.
        TCharFormatRec mark = Cur;
        RemoveEqualCharProps(mark, BaseChar);
        mark[cpUnderline] = kUndefined;
        std::string open, close;
        WriteRunCss(mark, open, close, false);
        Emit(open + "&nbsp;" + close);
    }
    // After a rule at its end the paragraph opened again holds nothing: it goes.
    if (par.GetCharCount() > 1 && Out.size() >= ParTag.size() &&
        Out.compare(Out.size() - ParTag.size(), ParTag.size(), ParTag) == 0 && (par.Flags & pfHasHorizontalLines))
        Out.resize(Out.size() - ParTag.size());
    else
        Emit("</p>\r\n");
    // The divs close in reverse order of opening: shading first, then the border.
    if (shaded) Emit("</div>\r\n");
    if (closeBorder && BorderOpen) {
        Emit("</div>\r\n");
        BorderOpen = false;
    }
}
