// The HTML writer's frame: the temporary view, the base formats the paragraphs and runs are written against,
// the head with its p rule, the fragment markers of a clip, the stories in order, and the encodings.
#include "formats/html/HtmlWriter.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontQueries.h"
#include "formats/ColorText.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/html/HtmlWriterInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/runtime/Errors.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/runtime/FrequencyList.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/StrUtils.h"
#include "foundation/numbers/Units.h"
#include "foundation/files/Urls.h"
#include "graphics/DrawUtils.h"

namespace {

// Writes a document range as one HTML page in UTF-8. WriteHtml readies the document (view, list
// labels, layout), then a THtmlWriteState collects base formats, writes head and body into Out and
// hands that text on in blocks. The base formats must come first: the head prints them as the p
// rule, and paragraphs and runs later state just their differences from them. The page options
// live in gPage, which a THtmlPageScope fills before a save and puts back after it.
THtmlPageOptions gPage;

std::string ColorCss(int32_t color) {
    return ColorToHtml(color);
}

}  // namespace

// Hands out the live record, not a copy. The write state keeps a reference to it, so the scope
// that set the options has to outlive the write.
THtmlPageOptions& HtmlPageOptions() {
    return gPage;
}

// The old options are copied in the initialiser, before the body overwrites them. Scopes may nest,
// since each one restores what it found.
THtmlPageScope::THtmlPageScope(const THtmlPageOptions& options) : saved_(gPage) {
    gPage = options;
}

// Runs on stack unwinding too, so a save that throws does not leave its options behind for the
// next page.
THtmlPageScope::~THtmlPageScope() {
    gPage = saved_;
}

// ---------------------------------------------------------------- encodings

std::string HtmlEscapeText(std::wstring_view text, bool quotes) {
    std::wstring w;
    w.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // Only a space with another space after it changes, so the last of a run stays a plain one
        // where a line can break: three spaces become two U+00A0 and a space. The test sees this
        // text alone; a run split over two calls is judged in each part by itself.
        if (c == L' ' && i + 1 < text.size() && text[i + 1] == L' ') {
            w += L'\u00A0';
            continue;
        }
        switch (c) {
            case L'&': w += L"&amp;"; break;
            case L'<': w += L"&lt;"; break;
            case L'>': w += L"&gt;"; break;
            case L'"':
                if (quotes) w += L"&quot;";
                else w += c;
                break;
            default: w += c; break;
        }
    }
    // Conversion comes last and over the whole text, so both units of a surrogate pair must arrive
    // in the same call.
    return WideToUtf8(w);
}

// Works byte by byte, which UTF-8 allows: the bytes of a multi-byte character are 0x80 or higher
// and cannot be mistaken for one of the four ASCII characters escaped here.
std::string HtmlAttrText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (char c : utf8) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string HtmlAttrText(std::wstring_view text) {
    return HtmlAttrText(std::string_view(WideToUtf8(text)));
}

std::string TwipsToCss(int32_t twips) {
    if (twips == 0) return "0";
    // Worked example: 283 twips are 14.15 pt, so 1415 hundredths; (1415 + 5) / 10 gives 142
    // tenths, written "14.2pt". Negative values are rounded on their absolute value, because
    // integer division cuts towards zero.
    const int32_t hundredths = TwipsToHundredthsPt(twips);
    // Tenths of a point, halves away from zero.
    const int32_t tenths = hundredths >= 0 ? (hundredths + 5) / 10 : -((-hundredths + 5) / 10);
    // Digits come from the absolute value and the sign is added apart. For -5 twips the tenths are
    // -3 and the whole part is 0, which could not carry the minus of "-0.3pt".
    const int32_t whole = std::abs(tenths) / 10, tenth = std::abs(tenths) % 10;
    std::string s = tenths < 0 ? "-" : "";
    s += std::to_string(whole);
    if (tenth != 0) s += "." + std::to_string(tenth);
    return s + "pt";
}

std::string UrlPath(std::string path) {
    std::string out;
    out.reserve(path.size() + 8);
    // A percent sign passes unchanged, so an address that is escaped already is not escaped twice.
    // The result still needs HtmlAttrText before it goes into an attribute.
    for (char c : path) {
        if (c == ' ') out += "%20";
        else if (c == '\\') out += '/';
        else out += c;
    }
    return out;
}

// ---------------------------------------------------------------- the frame

THtmlWriteState::THtmlWriteState(TDocSaveContext& ctx, const THtmlPageOptions& page)
    : Ctx(ctx), Doc(*ctx.Doc), Page(page) {}

// WriteParagraphs calls this between paragraphs, not inside one: WriteParagraph compares the end
// of Out with its own open tag, and a flush in mid-paragraph would take that tag away.
void THtmlWriteState::FlushOut() {
    if (Out.empty()) return;
    WriteBlock(Ctx, Out.data(), static_cast<int32_t>(Out.size()));
    Out.clear();
}

void THtmlWriteState::Write() {
    // Has to precede WriteHead, which prints BaseCss, and the body, which looks up anchors and
    // note numbers filled here.
    CollectBaseFormats();
    Emit("<html>\r\n");
    WriteHead();
    Emit("<body");
    if (Page.BackColor != static_cast<int32_t>(0x80000000u)) Emit(" bgcolor=" + ColorCss(Page.BackColor));
    if (!Page.BackPicture.empty() && FileExists(Page.BackPicture)) {
        // The search stops at the last dot or backslash, whichever comes later, so a dot in a
        // folder name is not taken for an extension: "C:\my.dir\back" gives none,
        // "C:\pics\Back.PNG" gives ".png" after lowercasing.
        const size_t dot = Page.BackPicture.find_last_of(".\\");
        std::string ext = dot != std::string::npos && Page.BackPicture[dot] == '.' ? Page.BackPicture.substr(dot) : "";
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string name = NewPictureName(ext);
        // The new name may contain a subfolder, which must exist before the copy. CopyFileW with
        // FALSE replaces a file already there.
        ForceFolder(ExtractFilePath(PageFolder() + name));
        if (!CopyFileW(WideFileName(Page.BackPicture).c_str(), WideFileName((PageFolder() + name)).c_str(), FALSE))
            Abort();
        Emit(" background=\"" + HtmlAttrText(std::string_view(UrlPath(name))) + "\"");
    }
    Emit(">\r\n");
    // Programs that paste clipboard HTML take the part between these two markers, so they enclose
    // the stories and leave the body tags outside.
    if (Page.Clip) Emit("<!--StartFragment-->\r\n\r\n");
    WriteBody();
    if (Page.Clip) Emit("\r\n<!--EndFragment-->\r\n");
    Emit("</body>\r\n</html>");
    FlushOut();
}

// The paragraph's format with the spacing the layout stored in place of the stored one; automatic spacing that
// was never laid out counts as 0.
TParFormatRec THtmlWriteState::SpacedFormat(int32_t parIndex) const {
    const TPar& par = *Doc.GetPar(parIndex);
    TParFormatRec f = par.Format;
    // 0xFFFF means the layout stored no spacing. It has to be tested before the cast, which would
    // turn it into -1.
    if (par.EffSpaceBefore != 0xFFFF) f.SpaceBefore = static_cast<int16_t>(par.EffSpaceBefore);
    else if (f.SpaceBefore < 0) f.SpaceBefore = 0;
    if (par.EffSpaceAfter != 0xFFFF) f.SpaceAfter = static_cast<int16_t>(par.EffSpaceAfter);
    else if (f.SpaceAfter < 0) f.SpaceAfter = 0;
    return f;
}

void THtmlWriteState::CollectBaseFormats() {
    Doc.ReindexFields();
    // The index in the field list becomes the number in ids such as "_7", so both ends of a note
    // link can be built from the field objects alone.
    for (int i = 0; i < Doc.Fields.Count(); ++i) Anchors[static_cast<const TField*>(Doc.Fields[i])] = i;
    TFrequencyMemList pars(sizeof(TParFormatRec));
    TFrequencyMemList chars(sizeof(TCharFormatRec));
    int32_t noteCounters[3] = {0, 0, 0};
    // Whole stories are scanned, not just the saved range, so a note keeps its number when part of
    // the document is written. The order of the scan is the order of numbering.
    for (TStory story : {stMain, stFootnotes, stEndnotes}) {
        const int32_t first = Doc.GetStoryFirstPar(story), last = Doc.GetStoryLastPar(story);
        if (first < 0 || last < first) continue;
        for (int32_t i = first; i <= last; ++i) {
            TPar& par = *Doc.GetPar(i);
            const TParFormatRec spaced = SpacedFormat(i);
            // A paragraph counts once whatever its length, while character formats below are
            // weighted by the characters they cover.
            pars.AddCount(&spaced, 1);
            TCharFormatRec f = DefaultCharFormat;
            f[cpColor] = AutoTextColor(f[cpColor], i);
            const uint8_t* p = par.Content.Data();
            const int32_t n = par.Content.Length();
            for (int32_t at = 0; at < n;) {
                // A nonzero byte is text; a zero byte opens a record of kRecordSize bytes, so the
                // two branches must advance by different amounts.
                if (p[at] != 0) {
                    const int32_t run = TextRunLength(p + at, n - at);
                    chars.AddCount(&f, run);
                    at += run;
                    continue;
                }
                const uint8_t kind = p[at + 1];
                const int32_t value = RecordValue(p + at);
                at += kRecordSize;
                // Automatic colours are resolved here just as SetFormatProp does for the runs,
                // otherwise equal text would not match BaseChar. A font of the current face group
                // is not taken as a change.
                if (IsCharPropKind(kind)) {
                    if (kind == cpColor) f[cpColor] = AutoTextColor(value, i);
                    else if (kind != cpFont || !FontsOfSameFaceGroup(f[cpFont], value)) f[kind] = value;
                } else if (IsCharacterKind(kind)) {
                    chars.AddCount(&f, 1);
                } else if (kind == ckFieldStart) {
                    auto* field = ObjectOf<TField>(static_cast<THandle>(value));
                    if (field && field->Kind == fkNoteReference && (field->Flags & 1)) {
                        // Slot 1 counts footnotes and slot 2 endnotes, so the two are numbered
                        // independently. The endnote mark may sit on the reference or on its
                        // partner.
                        const bool endnote = field->Endnote || (field->Partner && field->Partner->Endnote);
                        NoteNumbers[field] = ++noteCounters[endnote ? 2 : 1];
                    }
                }
            }
        }
    }
    BasePar = DefaultParFormat;
    if (pars.MostUsedIndex() >= 0)
        BasePar = *static_cast<const TParFormatRec*>(pars.Record(pars.MostUsedIndex()));
    if (BasePar.SpaceBefore < 0) BasePar.SpaceBefore = 0;
    if (BasePar.SpaceAfter < 0) BasePar.SpaceAfter = 0;
    TParFormatRec parDiff = BasePar;
    RemoveEqualParProps(parDiff, DefaultParFormat);
    // The spacing goes back in after the reduction, even where it equals the default: browsers
    // give p margins of their own, and the rule has to override them.
    parDiff.SpaceBefore = BasePar.SpaceBefore;
    parDiff.SpaceAfter = BasePar.SpaceAfter;
    BaseCss = WriteParCss(parDiff);

    BaseChar = DefaultCharFormat;
    if (chars.MostUsedIndex() >= 0)
        BaseChar = *static_cast<const TCharFormatRec*>(chars.Record(chars.MostUsedIndex()));
    // WriteRunCss has no declaration for underline or strike in CSS mode. Left in the base, they
    // would count as equal in the runs and vanish from the page. A highlight in the p rule would
    // colour the whole block instead of the text.
    BaseChar[cpUnderline] = 0;
    BaseChar[cpStrike] = 0;
    BaseChar[cpDoubleStrike] = 0;
    BaseChar[cpHighlight] = kAutoColorValue;
    // Against the default as a browser shows it: black text needs no rule, white text on a dark page does.
    TCharFormatRec resolvedDefault = DefaultCharFormat;
    resolvedDefault[cpColor] = 0;
    TCharFormatRec charDiff = BaseChar;
    RemoveEqualCharProps(charDiff, resolvedDefault);
    // Font and size are stated even when they equal the document's default, since the browser's
    // default need not be the same.
    charDiff[cpFont] = BaseChar[cpFont] == kUndefined ? DefaultCharFormat[cpFont] : BaseChar[cpFont];
    charDiff[cpSize] = BaseChar[cpSize] == kUndefined ? DefaultCharFormat[cpSize] : BaseChar[cpSize];
    // Properties the p rule has no declaration for stay with the runs.
    std::string open, close;
    WriteRunCss(charDiff, open, close, true);
    // WriteParCss leaves no semicolon at its end, so one is added between two non-empty parts.
    if (!open.empty()) BaseCss += (BaseCss.empty() ? "" : ";") + open;
}

std::string THtmlWriteState::WriteParCss(const TParFormatRec& f) const {
    std::string css;
    auto add = [&](const std::string& decl) { css += decl + ";"; };
    if (!IsParPropUndefined(f, 0)) add("text-indent:" + TwipsToCss(f.FirstIndent));
    if (!IsParPropUndefined(f, 1)) add("margin-left:" + TwipsToCss(f.LeftIndent));
    if (!IsParPropUndefined(f, 2)) {
        // A multiple is a bare factor, 360 / 240.0 = 1.5, which browsers apply to the font size of
        // each element. An exact height is a length with its unit.
        const TLineSpacing spacing = GetLineSpacing(f);
        if (spacing.rule == TLineSpacingRule::Multiple)
            add("line-height:" + FloatToStrG(spacing.value / 240.0));
        else if (spacing.rule == TLineSpacingRule::Exactly)
            add("line-height:" + TwipsToCss(spacing.value));
        else
            add("line-height:1");
    }
    if (!IsParPropUndefined(f, 4)) add("margin-right:" + TwipsToCss(f.RightIndent));
    if (!IsParPropUndefined(f, 5)) {
        static const char* const kAlign[4] = {"left", "center", "right", "justify"};
        // An alignment outside 0 to 3 falls back to left, which also keeps the index inside the
        // array.
        add(std::string("text-align:") + kAlign[f.Alignment >= 0 && f.Alignment < 4 ? f.Alignment : 0]);
    }
    if (!IsParPropUndefined(f, 8)) add(std::string("page-break-before:") + (f.PageBreakBefore ? "always" : "auto"));
    if (!IsParPropUndefined(f, 11)) add("margin-top:" + TwipsToCss(f.SpaceBefore));
    if (!IsParPropUndefined(f, 12)) add("margin-bottom:" + TwipsToCss(f.SpaceAfter));
    // Empty CSS stays empty, which tells WriteParagraph to write a bare p tag; pop_back on an
    // empty string would be undefined.
    if (!css.empty()) css.pop_back();
    return css;
}

void THtmlWriteState::WriteHead() {
    Emit("<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n");
    Emit("<meta name=Generator content=\"Velmoran Word Processor 4.1.2.0, https://velmoran.example.org\">\r\n");
    if (!Page.Title.empty()) Emit("<title>" + HtmlEscapeText(Page.Title, true) + "</title>\r\n");
    if (!Page.Author.empty()) Emit("<meta name=\"Author\" content=\"" + HtmlAttrText(Page.Author) + "\">\r\n");
    if (!Page.Keywords.empty())
        Emit("<meta name=\"keywords\" content=\"" + HtmlAttrText(Page.Keywords) + "\">\r\n");
    if (!BaseCss.empty()) Emit("<style>p{" + BaseCss + "}</style>\r\n");
    Emit("</head>\r\n");
}

void THtmlWriteState::WriteBody() {
    const TDocRangeRec& range = Ctx.Options.Range;
    if (Doc.GetParCount() == 0) return;
    const int32_t mainFirst = Doc.GetStoryFirstPar(stMain), mainLast = Doc.GetStoryLastPar(stMain);
    // Whole paragraphs are written, since the character positions are not looked at. With a main
    // story of 0 to 9, a range of 12 to 15 clamps to 9 and 9; an end before the start becomes the
    // start.
    int32_t first = std::clamp(range.StartPos.ParIndex, mainFirst, mainLast);
    int32_t last = std::clamp(range.EndPos.ParIndex, first, mainLast);
    WriteStory(first, last);
    for (TStory story : {stFootnotes, stEndnotes}) {
        const int32_t sf = Doc.GetStoryFirstPar(story), sl = Doc.GetStoryLastPar(story);
        if (sf < 0 || sl < sf) continue;
        // A copy of a selection carries only the notes that belong to it: the bank holds just those.
        Emit("<p>&nbsp;</p>\r\n<hr align=\"left\" size=\"1\" width=\"33%\">\r\n");
        WriteStory(sf, sl);
    }
}

void THtmlWriteState::WriteStory(int32_t first, int32_t last) {
    CurrentPar = first;
    RangeLastPar = last;
    while (CurrentPar <= last) {
        if (Doc.GetPar(CurrentPar)->Format.InTable) {
            // WriteTable is expected to move CurrentPar past the table. If it does not, the
            // paragraph is written as an ordinary one, so the loop advances either way. With a
            // table at 6 and 7 in 4 to 9, the calls are WriteParagraphs(5), WriteTable,
            // WriteParagraphs(9).
            const int32_t before = CurrentPar;
            WriteTable();
            if (CurrentPar > before) continue;
        }
        int32_t upTo = CurrentPar;
        while (upTo + 1 <= last && !Doc.GetPar(upTo + 1)->Format.InTable) ++upTo;
        WriteParagraphs(upTo);
    }
}

int32_t THtmlWriteState::AutoTextColor(int32_t color, int32_t parIndex) {
    if (color != kAutoColorValue) return color;
    int32_t back = kAutoColorValue;
    const TPar& par = *Doc.GetPar(parIndex);
    // The nearest background wins: paragraph shading, then the table cell, then the page. With
    // none of them the text is black; otherwise black is adjusted for contrast against the one
    // found.
    if (par.Format.BackColor != kAutoColorValue && par.Format.BackColor != kUndefined) back = par.Format.BackColor;
    if (back == kAutoColorValue && par.Format.InTable) {
        if (const TTableRow* row = Doc.GetTableRow(parIndex)) {
            const int32_t cell = Doc.GetCellIndex(parIndex);
            if (cell >= 0 && cell < row->GetCellCount() &&
                row->Cells[static_cast<size_t>(cell)].BackColor != 0xFF000000u)
                back = static_cast<int32_t>(row->Cells[static_cast<size_t>(cell)].BackColor);
        }
    }
    if (back == kAutoColorValue && Page.BackColor != static_cast<int32_t>(0x80000000u)) back = Page.BackColor;
    if (back == kAutoColorValue) return 0;
    return static_cast<int32_t>(EnsureContrast(0, static_cast<uint32_t>(back) & 0xFFFFFF));
}

std::string THtmlWriteState::PageFolder() const {
    return ExtractFilePath(Page.PagePath.empty() ? Doc.FileName : Page.PagePath);
}

// A file target is made absolute against the document's own folder and written relative to the page's folder.
std::string THtmlWriteState::ResolveLinkTarget(const std::wstring& target) const {
    const std::string t = WideToUtf8(target);
    if (t.empty() || t[0] == '#') return t;
    if (IsHyperlinkAddress(t) || StartsWithUrlScheme(t)) return AddHttpPrefix(t);
    std::string path = t;
    // Backslashes throughout let the tests below recognise absolute paths and compare folders;
    // UrlPath turns them round again for the href.
    for (char& c : path)
        if (c == '/') c = '\\';
    const bool absolute = (path.size() > 2 && path[1] == ':') || path.rfind("\\\\", 0) == 0;
    if (!absolute) path = ExtractFilePath(Doc.FileName) + path;
    // With a page folder "C:\web\", "C:\web\img\a.png" becomes "img\a.png", while "C:\other\a.png"
    // stays as it is.
    const std::string folder = PageFolder();
    // Relative to the page's folder when the target lies in it or below; else the absolute path.
    if (!folder.empty() && path.size() > folder.size() &&
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str(), static_cast<int>(folder.size()),
                       folder.c_str(), static_cast<int>(folder.size())) == CSTR_EQUAL)
        return path.substr(folder.size());
    return path;
}

// ---------------------------------------------------------------- entry

uint8_t WriteHtml(TDocSaveContext& ctx) {
    TDoc& doc = *ctx.Doc;
    const bool tempView = doc.ViewMode == vmPageLayout;
    uint8_t result = 2;
    try {
        if (tempView) doc.BeginTempViewMode(vmNormal);
        // A document read for a paste has no list labels yet; the page writes them as text.
        for (int32_t i = 0; i < doc.GetParCount(); ++i) {
            const TPar& par = *doc.GetPar(i);
            // One listed paragraph without a label is enough to renumber the document, so the
            // search ends there.
            if (par.Format.AutoList != 0 && !par.ListLabel && par.GetCharCount() > 0) {
                doc.RenumberLists();
                break;
            }
        }
        // Layout runs after the labels exist and before the writing, because SpacedFormat and
        // WriteTab read the spacing and line positions it stores.
        doc.PaginateToEnd();
        THtmlWriteState state(ctx, HtmlPageOptions());
        state.Write();
        result = 0;
    } catch (...) {
        result = 2;
    }
    // Placed after the catch, so the view is restored whether the page was written or failed.
    if (tempView) doc.EndTempViewMode(!doc.GetStateFlag(sfHeadless));
    return result;
}

void InstallHtmlWriter() {
    RegisterDocWriter(kFormatHtml, WriteHtml);
}
