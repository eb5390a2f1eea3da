// The Word Open XML reader: body content. Paragraphs and runs into content streams, text split by code page,
// complex and simple fields, hyperlinks, bookmarks, notes, headers and footers, text boxes and drop caps.
#include <algorithm>
#include <array>
#include <cstring>

#include <emmintrin.h>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/DropCapRecord.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/runtime/Memory.h"
#include "foundation/xml/Xml.h"

namespace {

constexpr uint8_t kFieldXe = 4;

// Restores the reader's flags and field state around a nested block.
struct TBlockState {
    TDocxReader& r;
    bool inParagraph;
    size_t stack, starts;
    std::wstring instructions[kDocxMaxFieldDepth + 1];
    bool inInstruction[kDocxMaxFieldDepth + 1];
    explicit TBlockState(TDocxReader& reader)
        : r(reader), inParagraph(reader.InParagraph), stack(reader.FieldStack.size()), starts(reader.FieldStarts.size()) {
        for (int i = 0; i <= kDocxMaxFieldDepth; ++i) {
            instructions[i] = r.Instructions[i];
            inInstruction[i] = r.InInstruction[i];
            r.InInstruction[i] = false;
        }
        r.InParagraph = false;
    }
    ~TBlockState() {
        r.InParagraph = inParagraph;
        // Fields the block began and never ended are closed where they stand by the frame.
        if (r.FieldStack.size() > stack) r.FieldStack.resize(stack);
        if (r.FieldStarts.size() > starts) r.FieldStarts.resize(starts);
        for (int i = 0; i <= kDocxMaxFieldDepth; ++i) {
            r.Instructions[i] = std::move(instructions[i]);
            r.InInstruction[i] = inInstruction[i];
        }
    }
};

}  // namespace

// ---- paragraph lists

int32_t TDocxReader::ParCount() const {
    return StoryPars ? StoryPars->Count() : Doc.GetParCount();
}

TPar* TDocxReader::NewPar() {
    auto* par = new TPar(&Doc);
    if (StoryPars)
        StoryPars->Add(par);
    else
        Doc.AppendPar(par, stMain);
    Ctx.CurPar = par;
    return par;
}

TList* TDocxReader::BeginStory() {
    TList* saved = StoryPars;
    StoryPars = new TList;
    NewPar();
    return saved;
}

void TDocxReader::EndStory(TList* saved) {
    StoryPars = saved;
}

void TDocxReader::DropUnusedLastPar(TList& pars) {
    if (pars.Count() == 0) return;
    auto* last = static_cast<TPar*>(pars.Last());
    const bool afterRow = pars.Count() > 1 && [&] {
        const auto* before = static_cast<TPar*>(pars[pars.Count() - 2]);
        const int32_t n = before->GetCharCount();
        return n > 0 && before->GetCharClass(n - 1) == 5;
    }();
    if (last->GetCharCount() == 0 && !afterRow) {
        pars.DeleteLast();
        delete last;
    } else {
        last->AppendParEnd();
    }
}

// CurPar is always the last paragraph of the list being read into.
TPar* TDocxReader::ParBeforeCurrent() const {
    const TList& pars = StoryPars ? *StoryPars : Doc.Pars;
    const int n = pars.Count();
    if (n >= 2 && pars[n - 1] == Ctx.CurPar) return static_cast<TPar*>(pars[n - 2]);
    const int at = pars.IndexOf(Ctx.CurPar);
    return at > 0 ? static_cast<TPar*>(pars[at - 1]) : Ctx.CurPar;
}

// Fields end innermost first: the one ending is nearly always the last open object.
void TDocxReader::RemoveOpenObject(TField* field) {
    TList* open = Ctx.OpenObjects;
    if (!open || open->Count() == 0) return;
    if (open->Last() == field)
        open->DeleteLast();
    else
        open->Remove(field);
}

void TDocxReader::AppendDefaultFormatRecords(TPar& par) {
    for (int p = 0; p < kCharPropCount; ++p) par.AppendCharProp(static_cast<uint8_t>(p), DefaultCharFormat[p]);
}

// ---- dispatch

void TDocxReader::ReadChildren(TXML& e, TDocxBlock& b) {
    for (int i = 0; i < e.Count(); ++i) ReadBody(*e.Child(i), b);
}

void TDocxReader::ReadBody(TXML& e, TDocxBlock& b) {
    switch (DocxElementCode(e)) {
        case deP: ReadParagraph(e, b); break;
        case deR: ReadRun(e, b); break;
        case deT: ReadText(e.Text(), b); break;
        case deHyperlink: ReadHyperlink(e, b); break;
        case deFldSimple: ReadSimpleField(e, b); break;
        case deBookmarkStart: ReadBookmarkStart(e); break;
        case deBookmarkEnd: ReadBookmarkEnd(e); break;
        case deSectPr: ReadSectPr(e); break;
        case deTbl: ReadTable(e, b); break;
        case deTr: ReadRow(e, b); break;
        case deTc: ReadCell(e, b); break;
        case dePPr: break;  // read by its paragraph; its section properties must not be read twice
        // Ruby: the base text stays in the line and its reading above it is left out, as the model has no ruby; read
        // in order it would stand before its base.
        case deRt: break;
        default: ReadChildren(e, b); break;
    }
}

// ---- paragraphs

void TDocxReader::ReadParagraph(TXML& e, TDocxBlock& b) {
    if (InParagraph) return;
    InParagraph = true;
    TPar* par = Ctx.CurPar;
    const bool keepBreak = par->GetCharCount() > 0;
    const int8_t pageBreak = par->Format.PageBreakBefore;
    par->Format = UndefinedParFormat;
    DropCap = {};
    const TXML& pPr = *e.FindChild("w:pPr");
    InBodyParProps = true;
    ReadParProps(par->Format, pPr, true);
    InBodyParProps = false;
    const int style = par->Format.StyleIndex < 0 ? 0 : par->Format.StyleIndex;
    const TParFormatRec& styleFormat = ResolvedParFormat(style);
    MergeParFormat(par->Format, styleFormat);
    if (styleFormat.AutoList != 0 && styleFormat.AutoList != kUndefined && styleFormat.ListLevel >= 0 &&
        styleFormat.ListLevel < 9)
        if (auto* list = ObjectOf<TAutoList>(static_cast<THandle>(styleFormat.AutoList)))
            MergeParFormat(par->Format, list->Levels[styleFormat.ListLevel].ParFormat);
    const std::string savedCnf = CnfStyle;
    if (b.TableDepth == 1) {
        MergeCnfStyle(pPr);
        ApplyStyleParParts(par->Format);
    }
    MergeParFormat(par->Format, Ctx.ParFormat);
    RemoveClearTabs(par->Format);
    if (keepBreak && pageBreak != static_cast<int8_t>(0x80)) par->Format.PageBreakBefore = pageBreak;

    b.Base = ResolvedCharFormat(style);
    FillUndefinedCharFormat(b.Base, Ctx.CharFormat);
    b.Written = DefaultCharFormat;
    b.Run = b.Base;
    EmitRunFormat(b);

    ReadChildren(e, b);

    par = Ctx.CurPar;
    if ((DropCap.Kind == 1 || DropCap.Kind == 2) && par->GetCharCount() > 0 && b.TableDepth == 0 && !InNote &&
        !InHeaderFooter && !Doc.GetStateFlag(sfReadOutsideMain) && !Doc.GetStateFlag(sfReadInTable)) {
        MakeDropCap();
    } else {
        ClearCharFormat(b.Run);
        if (b.TableDepth == 1) ApplyStyleRunParts(b.Run);
        ReadRunProps(b.Run, *pPr.FindChild("w:rPr"));
        EmitRunFormat(b);
        const TXML& sectPr = *pPr.FindChild("w:sectPr");
        if (!sectPr.IsEmpty() && CurrentPart == MainPart && !Doc.GetStateFlag(sfReadOutsideMain) &&
            !Doc.GetStateFlag(sfReadInTable) && b.TableDepth == 0 && !StoryPars) {
            ReadSectPr(sectPr);
            auto* section = static_cast<TSection*>(Doc.Sections.Last());
            Ctx.CurPar->AppendObjectChar(ckSectionBreak, section->Handle());
            auto* next = new TSection(&Doc);
            next->SetDefaults();
            Doc.Sections.Add(next);
            Doc.SectionIndex.Add(next);
        } else {
            Ctx.CurPar->AppendParEnd();
        }
        NewPar();
    }
    CnfStyle = savedCnf;
    InParagraph = false;
}

void TDocxReader::MakeDropCap() {
    TPar* par = Ctx.CurPar;
    if (par->Format.LineSpacingMultiple == 0 && par->Format.LineSpacing < 0 &&
        par->Format.LineSpacing != static_cast<int16_t>(0x8000))
        DropCap.LineHeight = -par->Format.LineSpacing;
    TDropCapRecord rec;
    // Asked for only when dropped or in the margin.
    if (!MakeDropCapRecord(DropCap.Kind, DropCap.Lines, DropCap.Distance, DropCap.LineHeight, rec)) return;
    auto* field = new TField;
    field->Kind = fkDropCap;
    SetDropCapRecord(*field, rec);
    Doc.Fields.Add(field);
    InsertFormatRecord(par->Content, 0, ckFieldStart, static_cast<int32_t>(field->Handle()));
    par->ContentChanged();
    par->AppendFieldMark(ckFieldEnd, field->Handle());
    AppendDefaultFormatRecords(*par);
}

// ---- runs and text

// Called for every run and twice per paragraph. Without a character style (nearly every run) the properties
// are merged and compared with what was written in straight passes over the records, and only those that
// changed are written, in the same order (the last property first) as the general path writes them.
void TDocxReader::EmitRunFormat(TDocxBlock& b) {
    // Asked for every property of every run: the toggles are looked up once.
    static const auto toggles = [] {
        std::array<bool, kCharPropCount> t{};
        for (int p = 0; p < kCharPropCount; ++p) t[static_cast<size_t>(p)] = IsCharToggleProp(p);
        return t;
    }();
    const TStyle* style = Ctx.ImportedStyles ? Ctx.ImportedStyles->StyleAt(b.Run[cpCharStyle]) : nullptr;
    if (!style) {
        static_assert(kCharPropCount <= 32);
        // Four properties at a time: the run's value or the base's where the run has none, a toggle as 0 or 1.
        alignas(16) static const auto toggleMasks = [] {
            std::array<int32_t, kCharPropCount + 3> m{};
            for (int p = 0; p < kCharPropCount; ++p) m[static_cast<size_t>(p)] = toggles[static_cast<size_t>(p)] ? -1 : 0;
            return m;
        }();
        alignas(16) int32_t merged[kCharPropCount];
        uint32_t changed = 0;
        int p = 0;
        const __m128i undefined = _mm_set1_epi32(kUndefined), one = _mm_set1_epi32(1);
        for (; p + 4 <= kCharPropCount; p += 4) {
            const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b.Run.v[p]));
            const __m128i base = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b.Base.v[p]));
            const __m128i runUndefined = _mm_cmpeq_epi32(run, undefined);
            __m128i v = _mm_or_si128(_mm_and_si128(runUndefined, base), _mm_andnot_si128(runUndefined, run));
            const __m128i toggle = _mm_andnot_si128(
                _mm_cmpeq_epi32(v, undefined), _mm_load_si128(reinterpret_cast<const __m128i*>(&toggleMasks[p])));
            const __m128i bit = _mm_andnot_si128(_mm_cmpeq_epi32(v, _mm_setzero_si128()), one);
            v = _mm_or_si128(_mm_and_si128(toggle, bit), _mm_andnot_si128(toggle, v));
            _mm_store_si128(reinterpret_cast<__m128i*>(&merged[p]), v);
            const __m128i same = _mm_cmpeq_epi32(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b.Written.v[p])));
            changed |= static_cast<uint32_t>(~_mm_movemask_ps(_mm_castsi128_ps(same)) & 0xF) << p;
        }
        for (; p < kCharPropCount; ++p) {
            const int32_t v = b.Run[p] == kUndefined ? b.Base[p] : b.Run[p];
            merged[p] = toggles[static_cast<size_t>(p)] && v != kUndefined ? v != 0 : v;
            changed |= static_cast<uint32_t>(merged[p] != b.Written[p]) << p;
        }
        // The package's character styles do not stay with the document: their formats are folded in.
        changed &= ~(1u << cpCharStyle);
        while (changed) {
            const int p = 31 - __builtin_clz(changed);
            changed &= ~(1u << p);
            Ctx.CurPar->AppendCharProp(static_cast<uint8_t>(p), merged[p]);
            b.Written[p] = merged[p];
        }
        return;
    }
    bool tocOpen = false;
    if (style->Name == "Hyperlink")
        for (const TField* f : FieldStack)
            if (f && f->Kind == fkField && f->Type == ftToc) tocOpen = true;
    for (int p = kCharPropCount - 1; p >= 0; --p) {
        const bool toggle = toggles[static_cast<size_t>(p)];
        int32_t v = b.Run[p];
        if (v == kUndefined && p != cpCharStyle && !(tocOpen && (p == cpUnderline || p == cpColor))) {
            const int32_t s = style->CharFormat[p];
            if (s != kUndefined) v = toggle ? (s != 0 ? 1 : 0) : s;
        }
        if (v == kUndefined) v = b.Base[p];
        if (toggle && v != kUndefined) v = v != 0 ? 1 : 0;
        if (p == cpCharStyle) continue;
        if (v != b.Written[p]) {
            Ctx.CurPar->AppendCharProp(static_cast<uint8_t>(p), v);
            b.Written[p] = v;
        }
    }
}

void TDocxReader::ReadRun(TXML& e, TDocxBlock& b) {
    b.Run = b.Base;
    if (b.TableDepth == 1) ApplyStyleRunParts(b.Run);
    // A run that starts with its properties writes its format once, from them.
    if (e.Count() == 0 || DocxElementCode(*e.Child(0)) != deRPr) EmitRunFormat(b);
    for (int i = 0; i < e.Count(); ++i) ReadRunChild(*e.Child(i), b);
}

void TDocxReader::ReadRunChild(TXML& c, TDocxBlock& b) {
    TPar*& par = Ctx.CurPar;
    switch (DocxElementCode(c)) {
        case deRPr:
            ClearCharFormat(b.Run);
            if (b.TableDepth == 1) ApplyStyleRunParts(b.Run);
            ReadRunProps(b.Run, c);
            EmitRunFormat(b);
            break;
        case deBr: {
            const std::string type = Attr(c, "w:type");
            uint8_t code = type == "page" ? scPageBreak : type == "column" ? scColumnBreak : scLineBreak;
            if (CurrentPart != MainPart || Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable) ||
                b.TableDepth != 0)
                code = scLineBreak;
            par->AppendSpecialChar(code);
            break;
        }
        case deT: ReadText(c.Text(), b); break;  // the run's text, nearly every child: no second dispatch
        case deTab:
        case dePtab: par->AppendSpecialChar(scTab); break;
        case deNoBreakHyphen: par->AppendSpecialChar(scNoBreakHyphen); break;
        case deSoftHyphen: par->AppendSpecialChar(scOptionalHyphen); break;
        case deFootnoteRef:
        case deEndnoteRef: par->AppendSpecialChar(scNoteReference); break;
        case deFootnoteReference: ReadNote(c, 1); break;
        case deEndnoteReference: ReadNote(c, 2); break;
        case deFldChar: ReadFieldChar(c, b); break;
        case deInstrText: ReadInstrText(c, b); break;
        case dePgNum: {
            TField* field = Doc.CreateField(fkField, ftPageNumber, L"PAGE");
            par->AppendFieldMark(ckFieldStart, field->Handle());
            par->AppendText("1");
            par->AppendFieldMark(ckFieldEnd, field->Handle());
            break;
        }
        case deSym: {
            std::wstring font;
            if (c.GetAttr("w:font", font) && !font.empty())
                par->AppendCharProp(cpFont, FontIndexOf(font));
            const std::string code = Attr(c, "w:char");
            uint32_t value = 0;
            bool hex = !code.empty() && code.size() <= 4;
            for (char ch : code) {
                const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                if (d < 0) hex = false;
                value = value << 4 | static_cast<uint32_t>(d < 0 ? 0 : d);
            }
            if (hex) par->AppendUnicodeChar(static_cast<uint16_t>(value));
            par->AppendCharProp(cpFont, b.Written[cpFont]);
            ClosePendingMark();
            break;
        }
        case deDrawing: ReadDrawing(c); break;
        case deObject:
        case dePict: {
            if (TShape* shape = ReadVmlPicture(c)) {
                par->AppendObjectChar(ckAnchoredObject, shape->Handle());
                break;
            }
            TXML* box = c.FindChild("v:shape")->FindChild("v:textbox")->FindChild("w:txbxContent");
            if (box->IsEmpty()) box = c.FindChild("v:rect")->FindChild("v:textbox")->FindChild("w:txbxContent");
            if (!box->IsEmpty()) {
                ReadTextBox(*box);
                b.Written = DefaultCharFormat;
                EmitRunFormat(b);
            }
            break;
        }
        default:
            if (c.Name() == "mc:AlternateContent") {
                // One of the alternatives, not both: the fallback, which this reader understands, when there is one.
                TXML* fallback = c.FindChild("mc:Fallback");
                TXML* box = fallback->FindChild("w:pict")->FindChild("v:shape")->FindChild("v:textbox")->FindChild(
                    "w:txbxContent");
                if (!box->IsEmpty()) {
                    ReadTextBox(*box);
                    b.Written = DefaultCharFormat;
                    EmitRunFormat(b);
                } else {
                    TXML* chosen = fallback->IsEmpty() ? c.FindChild("mc:Choice") : fallback;
                    for (int i = 0; i < chosen->Count(); ++i) ReadRunChild(*chosen->Child(i), b);
                }
            } else {
                ReadBody(c, b);
            }
            break;
    }
}

void TDocxReader::ReadText(std::wstring_view text, TDocxBlock& b) {
    if (text.empty()) return;
    // Text met inside a field's instruction (a nested field's result there) belongs to that instruction.
    for (int k = std::min(b.FieldDepth, kDocxMaxFieldDepth); k >= 1; --k) {
        if (!InInstruction[k]) continue;
        if (Instructions[k - 1].size() < 65536) Instructions[k - 1] += text;
        return;
    }
    TPar* par = Ctx.CurPar;
    size_t at = 0;
    while (at < text.size()) {
        // Plain ASCII first: in a font whose character set holds it, no split and no font change. Found and
        // narrowed in one pass.
        if (text[at] >= 32 && text[at] < 128 && AsciiKeepsFont(b.Written[cpFont])) {
            std::vector<char>& bytes = CodePageScratch.Bytes;
            if (bytes.size() < text.size() - at) bytes.resize((text.size() - at) * 2);
            char* out = bytes.data();
            size_t end = at;
            while (end < text.size() && text[end] >= 32 && text[end] < 128) *out++ = static_cast<char>(text[end++]);
            par->AppendText(std::string_view(bytes.data(), end - at));
            at = end;
            continue;
        }
        // A run of ordinary characters, then the special or control character that ends it.
        size_t end = at;
        while (end < text.size() && text[end] >= 32 && UnicodeToSpecialCode(text[end]) == kNotSpecialChar) ++end;
        AppendCodePageRuns(*par, CodePageScratch, text.data() + at, static_cast<int>(end - at), false, false,
                           [&](TCodePage cp) {
                               TFontManager& fm = FontManager();
                               const int32_t font = fm.GetFontIndexForCharset(
                                   fm.RegFontOf(b.Written[cpFont]).faceGroup, CodePageToCharset(cp));
                               if (font >= 0) {
                                   b.Run[cpFont] = font;
                                   EmitRunFormat(b);
                               }
                           });
        if (end < text.size()) {
            const uint8_t special = UnicodeToSpecialCode(text[end]);
            if (special != kNotSpecialChar) par->AppendSpecialChar(special);
            // A line break kept under xml:space="preserve" is whitespace between words, not a character.
            else if (text[end] == L'\n' || text[end] == L'\r') par->AppendText(" ");
            ++end;
        }
        at = end;
    }
    ClosePendingMark();
}

int32_t TDocxReader::FontIndexOf(const std::wstring& name) {
    TFontManager& fm = FontManager();
    if (FontIndexesRegCount != fm.RegFontCount()) {
        FontIndexes.clear();
        FontIndexesRegCount = fm.RegFontCount();
    }
    if (const auto it = FontIndexes.find(name); it != FontIndexes.end()) return it->second;
    const int32_t index = fm.GetFontIndexW(name, DefaultCharset(), true);
    // A lookup that registered a font is asked again next time: the set it answered from has changed.
    if (FontIndexesRegCount == fm.RegFontCount()) FontIndexes.emplace(name, index);
    return index;
}

bool TDocxReader::AsciiKeepsFont(int32_t font) {
    if (font == AsciiFont) return AsciiFontKept;
    TFontManager& fm = FontManager();
    const TCodePage cp = GetCharCodePage(L'a', kNoCodePage);
    AsciiFont = font;
    AsciiFontKept = cp != kNoCodePage && fm.GetFontIndexForCharset(fm.RegFontOf(font).faceGroup, CodePageToCharset(cp)) == font;
    return AsciiFontKept;
}

void TDocxReader::ClosePendingMark() {
    if (!PendingMarkNote) return;
    Ctx.CurPar->AppendFieldMark(ckFieldEnd, PendingMarkNote->Handle());
    PendingMarkNote = nullptr;
}

// ---- hyperlinks and fields

void TDocxReader::ReadHyperlink(TXML& e, TDocxBlock& b) {
    std::string target;
    bool external = false;
    std::wstring address;
    if (FindRelationship(AttrW(e, "r:id"), target, external)) address = Utf8ToWide(target);
    TField* field = Doc.CreateField(fkField, ftHyperlink,
                                    BuildHyperlinkInstr(address, AttrW(e, "w:anchor"), AttrW(e, "w:tooltip")));
    TPar* start = Ctx.CurPar;
    const int32_t chars = start->GetCharCount();
    start->AppendFieldMark(ckFieldStart, field->Handle());
    ReadChildren(e, b);
    if (Ctx.CurPar == start && start->GetCharCount() <= chars) start->AppendText(" ");
    Ctx.CurPar->AppendFieldMark(ckFieldEnd, field->Handle());
}

void TDocxReader::ReadSimpleField(TXML& e, TDocxBlock& b) {
    TPar* start = Ctx.CurPar;
    const int32_t chars = start->GetCharCount();
    TField* field = NormalizeFieldInstruction(Ctx, AttrW(e, "w:instr"), 255, InHeaderFooter);
    ReadChildren(e, b);
    if (!field) return;
    if (Ctx.CurPar == start && start->GetCharCount() <= chars) start->AppendText(" ");
    Ctx.CurPar->AppendFieldMark(ckFieldEnd, field->Handle());
    RemoveOpenObject(field);
}

void TDocxReader::ReadFieldChar(TXML& e, TDocxBlock& b) {
    const std::string type = Attr(e, "w:fldCharType");
    int& d = b.FieldDepth;
    auto anyInInstruction = [&] {
        for (int k = 0; k <= std::min(d, kDocxMaxFieldDepth); ++k)
            if (InInstruction[k]) return true;
        return false;
    };
    auto create = [&] {
        if (d < 1 || d > kDocxMaxFieldDepth || FieldStack.empty()) return;
        TField* field = NormalizeFieldInstruction(Ctx, Instructions[d - 1], 255, InHeaderFooter);
        FieldStack.back() = field;
        FieldStarts.back() = {field, Ctx.CurPar, Ctx.CurPar->GetCharCount()};
    };
    if (type == "begin") {
        FieldStack.push_back(nullptr);
        FieldStarts.push_back({nullptr, nullptr, 0});
        // Past the deepest level a field keeps only its text.
        if (d < kDocxMaxFieldDepth) {
            Instructions[d].clear();
            InInstruction[d + 1] = true;
        }
        ++d;
    } else if (type == "separate") {
        if (d >= 1 && d <= kDocxMaxFieldDepth) {
            InInstruction[d] = false;
            if (!anyInInstruction() && !FieldStack.empty() && !FieldStack.back()) create();
        }
    } else if (type == "end") {
        if (d >= 1 && d <= kDocxMaxFieldDepth) InInstruction[d] = false;
        if (anyInInstruction()) {
            d = std::max(0, d - 1);
            return;
        }
        if (!FieldStack.empty()) {
            TField* field = FieldStack.back();
            if (field) {
                const TFieldStart& s = FieldStarts.back();
                if (s.Par == Ctx.CurPar && s.Chars == Ctx.CurPar->GetCharCount()) Ctx.CurPar->AppendText(" ");
            } else {
                create();
                field = FieldStack.back();
            }
            if (field) EndField(field, b);
            FieldStack.pop_back();
            FieldStarts.pop_back();
        }
        d = std::max(0, d - 1);
    }
}

void TDocxReader::EndField(TField* field, TDocxBlock&) {
    TPar* target = Ctx.CurPar;
    if (target->GetCharCount() == 0 && ParCount() > 1 && field->Type != kFieldXe) target = ParBeforeCurrent();
    target->AppendFieldMark(ckFieldEnd, field->Handle());
    RemoveOpenObject(field);
}

void TDocxReader::ReadInstrText(TXML& e, TDocxBlock& b) {
    const int d = b.FieldDepth;
    if (d < 1 || d > kDocxMaxFieldDepth) return;
    bool any = false;
    for (int k = 0; k <= d; ++k) any = any || InInstruction[k];
    if (any && Instructions[d - 1].size() < 65536) Instructions[d - 1] += e.Text();
}

// ---- bookmarks

void TDocxReader::ReadBookmarkStart(TXML& e) {
    if (InHeaderFooter) return;
    std::wstring name;
    e.GetWordAttrW("name", name);
    if (name.empty() || !BookmarkNames.insert(name).second) return;
    auto* field = new TField;
    field->Kind = fkBookmark;
    field->Instruction = name;
    Doc.Fields.Add(field);
    Ctx.CurPar->AppendFieldMark(ckFieldStart, field->Handle());
    OpenBookmarks[WordIntAttr(e, "id", 0)].push_back(field);
}

void TDocxReader::ReadBookmarkEnd(TXML& e) {
    if (InHeaderFooter) return;
    const auto it = OpenBookmarks.find(WordIntAttr(e, "id", 0));
    if (it == OpenBookmarks.end() || it->second.empty()) return;
    TField* field = it->second.back();
    it->second.pop_back();
    TPar* target = Ctx.CurPar;
    if (target->GetCharCount() == 0 && !ParHasObjectStart(Ctx, field)) target = ParBeforeCurrent();
    target->AppendFieldMark(ckFieldEnd, field->Handle());
}

void TDocxReader::HandOverOpenBookmarks() {
    for (auto& entry : OpenBookmarks)
        for (TField* field : entry.second)
            if (Ctx.OpenObjects) Ctx.OpenObjects->Add(field);
    OpenBookmarks.clear();
}

// ---- notes, headers and footers, text boxes

void TDocxReader::ReadNote(TXML& reference, int kind) {
    if (CurrentPart != MainPart || Doc.GetStateFlag(sfReadOutsideMain) || StoryPars) return;
    TStateFlagScope tables(Doc, sfReadNoTables, false);
    InNote = true;
    bool custom = false;
    ReadWordBoolAttr(reference, "customMarkFollows", custom);
    auto* ref = new TField;
    ref->Kind = fkNoteReference;
    if (!custom) ref->Flags |= 1;
    Doc.Fields.Add(ref);
    TPar* savedPar = Ctx.CurPar;
    savedPar->AppendFieldMark(ckFieldStart, ref->Handle());
    if (!custom) {
        savedPar->AppendSpecialChar(scNoteReference);
        savedPar->AppendFieldMark(ckFieldEnd, ref->Handle());
    }
    TXML* notes = kind == 2 ? EndnotesPart : FootnotesPart;
    CurrentPart = notes;
    TList* saved = BeginStory();
    TList* pars = StoryPars;
    auto* body = new TField;
    body->Kind = fkNoteBody;
    body->Partner = ref;
    ref->Partner = body;
    Doc.Fields.Add(body);
    Ctx.CurPar->AppendFieldMark(ckFieldStart, body->Handle());
    const int k = kind == 2 ? 1 : 0;
    if (!NoteIndexBuilt[k]) {
        NoteIndexBuilt[k] = true;
        const char* name = kind == 2 ? "w:endnote" : "w:footnote";
        for (int i = 0; i < notes->Count(); ++i) {
            TXML* n = notes->Child(i);
            if (n->Name() == name) NoteIndex[k].emplace(AttrW(*n, "w:id"), n);
        }
    }
    const auto found = NoteIndex[k].find(AttrW(reference, "w:id"));
    TXML* note = found == NoteIndex[k].end() ? XMLEmpty() : found->second;
    // A note is read for its first reference only: references repeating one id cannot multiply its text.
    if (!note->IsEmpty() && NotesRead.insert(note).second) {
        TBlockState state(*this);
        ReadBlock(note, false);
    }
    DropUnusedLastPar(*pars);
    if (pars->Count() == 0) {
        auto* par = new TPar(&Doc);
        pars->Add(par);
        par->AppendFieldMark(ckFieldStart, body->Handle());
        par->AppendText(" ");
        par->AppendParEnd();
    }
    static_cast<TPar*>(pars->Last())->AppendFieldMark(ckFieldEnd, body->Handle());
    EndStory(saved);
    Ctx.CurPar = savedPar;
    if (kind == 2) {
        body->Endnote = 1;
        ref->Endnote = 1;
    }
    TList*& story = Ctx.ExtraStories[kind == 2 ? 1 : 0];
    if (!story) story = new TList;
    story->AddList(*pars);
    delete pars;
    CurrentPart = MainPart;
    if (custom) PendingMarkNote = ref;
    InNote = false;
}

void TDocxReader::ReadHeaderFooter(int slot, const std::wstring& id) {
    if (Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable) || CurrentPart != MainPart || StoryPars)
        return;
    TStateFlagScope tables(Doc, sfReadNoTables, false);
    TXML* part = ReadRelatedPart(id, true);
    if (part->IsEmpty()) return;
    InHeaderFooter = true;
    TPar* savedPar = Ctx.CurPar;
    CurrentPart = part;
    TList* saved = BeginStory();
    TList* pars = StoryPars;
    auto* field = new TField;
    field->Kind = fkHeaderFooter;
    Ctx.CurPar->AppendFieldMark(ckFieldStart, field->Handle());
    {
        TBlockState state(*this);
        ReadBlock(part, false);
    }
    DropUnusedLastPar(*pars);
    if (pars->Count() > 0) {
        Doc.Fields.Add(field);
        static_cast<TPar*>(pars->Last())->AppendFieldMark(ckFieldEnd, field->Handle());
        auto* section = static_cast<TSection*>(Doc.Sections.Last());
        section->HeadersFooters[slot] = field;
        TList*& story = Ctx.ExtraStories[2];
        if (!story) story = new TList;
        story->AddList(*pars);
    } else {
        delete field;
    }
    delete pars;
    EndStory(saved);
    Ctx.CurPar = savedPar;
    CurrentPart = MainPart;
    InHeaderFooter = false;
}

void TDocxReader::ReadTextBox(TXML& content) {
    TStateFlagScope tables(Doc, sfReadNoTables, true);
    TPar* savedPar = Ctx.CurPar;
    TList* saved = BeginStory();
    TList* pars = StoryPars;
    {
        TBlockState state(*this);
        ReadBlock(&content, false);
    }
    EndStory(saved);
    Ctx.CurPar = savedPar;
    if (pars->Count() > 0) {
        auto* last = static_cast<TPar*>(pars->Last());
        if (last->GetCharCount() == 0) {
            pars->DeleteLast();
            delete last;
        } else {
            last->AppendParEnd();
        }
    }
    if (pars->Count() > 0) {
        TPar* par = Ctx.CurPar;
        for (int i = 0; i < pars->Count(); ++i) static_cast<TPar*>((*pars)[i])->Format.InTable = par->Format.InTable;
        AppendDefaultFormatRecords(*par);
        auto* first = static_cast<TPar*>((*pars)[0]);
        par->Content.AppendMemory(first->Content);
        par->Classes.AppendMemory(first->Classes);
        par->ContentChanged();
        par->Format = first->Format;
        pars->Delete(0);
        delete first;
        for (int i = 0; i < pars->Count(); ++i) {
            auto* p = static_cast<TPar*>((*pars)[i]);
            if (StoryPars)
                StoryPars->Add(p);
            else
                Doc.AppendPar(p, stMain);
        }
        const TParFormatRec format = par->Format;
        NewPar()->Format = format;
    }
    delete pars;
}
