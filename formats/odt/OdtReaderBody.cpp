// The OpenDocument reader: the body. Paragraphs and headings, spans, links, lists, notes, bookmarks, frames,
// sections, the table of contents, fields and page changes; tables become their cells' paragraphs.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/HandleTable.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/odt/OdtNames.h"
#include "formats/odt/OdtReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace {

constexpr int kMaxNesting = 400;  // the loader stops at 512 levels; recursion stays well inside the stack

int Code(const char* name) {
    return OdtNameCode(name);
}

constexpr std::string_view kTextName = "content:vmq";

// The elements ReadBody knows, by their codes in the name table.
const int cText = Code("content:vmq"), cP = Code("text:p"), cH = Code("text:h"), cSpan = Code("text:span"),
          cA = Code("text:a"), cDrawA = Code("draw:a"), cS = Code("text:s"), cTab = Code("text:tab"),
          cBr = Code("text:line-break"), cList = Code("text:list"), cItem = Code("text:list-item"),
          cHeader = Code("text:list-header"), cNote = Code("text:note"), cBm = Code("text:bookmark"),
          cBmStart = Code("text:bookmark-start"), cBmEnd = Code("text:bookmark-end"),
          cFrame = Code("draw:frame"), cSection = Code("text:section"), cToc = Code("text:table-of-content"),
          cTable = Code("table:table"),
          cRow = Code("table:table-row"), cCell = Code("table:table-cell"), cCol = Code("table:table-column"),
          cHeaderRows = Code("table:table-header-rows");

// Depth guard for the mutually recursive steps.
struct TDepth {
    int& d;
    explicit TDepth(int& depth) : d(depth) { ++d; }
    ~TDepth() { --d; }
};

}  // namespace

int32_t TOdtReadState::ParCount() const {
    return StoryPars ? StoryPars->Count() : Doc.GetParCount();
}

TPar* TOdtReadState::NewPar() {
    auto* par = new TPar(&Doc);
    if (StoryPars) StoryPars->Add(par);
    else Doc.AppendPar(par, stMain);
    Ctx.CurPar = par;
    return par;
}

TPar* TOdtReadState::ParBefore() const {
    const TList& pars = StoryPars ? *StoryPars : Doc.Pars;
    const int n = pars.Count();
    return n >= 2 ? static_cast<TPar*>(pars[n - 2]) : nullptr;
}

TSection* TOdtReadState::AppendSection(const TSection* copyOf, uint8_t breakKind) {
    auto* s = new TSection(&Doc);
    if (copyOf) s->Assign(*copyOf);
    else s->SetDefaults();
    s->Format.BreakKind = breakKind;
    Doc.Sections.Add(s);
    Doc.SectionIndex.Add(s);
    return s;
}

// The paragraph's end (its last record, a paragraph end) becomes a break for the section.
void TOdtReadState::BreakBefore(TPar* par, TSection* section) {
    const int32_t length = par->Content.Length();
    const uint8_t* d = par->Content.Data();
    if (length >= 7 && d[length - 7] == 0 && d[length - 6] == ckSpecialChar && d[length - 5] == 2) {
        std::vector<uint8_t> kept(d, d + length - 7);
        par->SetContent(kept.data(), static_cast<int32_t>(kept.size()));
    }
    par->AppendObjectChar(ckSectionBreak, section->Handle());
}

// ReadBody walks the element's children.
void TOdtReadState::ReadChildren(TXML& e) {
    ReadBody(e);
}

void TOdtReadState::ReadBody(TXML& e) {
    TDepth depth(RecursionDepth);
    if (RecursionDepth > kMaxNesting) return;
    ++BodyDepth;
    for (int i = 0; i < e.Count(); ++i) ReadBodyChild(*e.Child(i));
    --BodyDepth;
}

// content.xml's text, its children read and dropped one by one; the rest of the part after.
void TOdtReadState::ReadStreamedText() {
    {
        TDepth depth(RecursionDepth);
        ++BodyDepth;
        while (TXML* child = ContentStream->Next()) ReadBodyChild(*child);
        --BodyDepth;
    }
    ContentStream->Finish();
    const bool whole = ContentStream->Result().status == TXMLParseResult::ok && ContentEntry->Intact();
    ContentStream.reset();
    ContentEntry.reset();
    if (!whole) throw EOdtDamaged();
}

void TOdtReadState::ReadBodyChild(TXML& c) {
    // The read gave each element its code (LoadPart's name coder); text runs are most children.
    int code = c.NameCode();
    if (code < 0) code = c.Name() == kTextName ? cText : OdtNameCode(c.Name());
    if (code == 0) return;
    const char* name = OdtNames()[code];
    if (code == cText) AppendText(c.Text());
    else if (code == cP || code == cH) ReadParagraph(c);
    else if (code == cSpan) ReadSpan(c);
    else if (code == cA || code == cDrawA) {
        std::wstring href;
        if (c.GetAttr("xlink:href", href)) ReadLink(c, href);
        else ReadChildren(c);
    } else if (code == cS) {
        std::wstring v;
        int n = 1;
        if (c.GetAttr("text:c", v)) {
            try {
                size_t used = 0;
                const long k = std::stol(v, &used);
                n = used == v.size() && k >= 1 && k <= 65535 ? static_cast<int>(k) : 0;
            } catch (...) {
                n = 0;
            }
        }
        // Each element's count is capped, and so is their sum in one paragraph.
        if (Ctx.CurPar != SpacesPar) {
            SpacesPar = Ctx.CurPar;
            SpacesInPar = 0;
        }
        n = std::min(n, kMaxSpacesPerParagraph - SpacesInPar);
        SpacesInPar += n;
        if (n > 0) AppendText(std::wstring(static_cast<size_t>(n), L' '));
    } else if (code == cTab) Ctx.CurPar->AppendSpecialChar(scTab);
    else if (code == cBr) {
        TPar* par = Ctx.CurPar;
        bool hasTab = false;
        for (int k = 0; k < par->GetCharCount() && !hasTab; ++k) hasTab = par->GetCharClass(k) == 9;
        if (par->Format.Alignment == 3 && (par->Format.TabTable == kUndefined16 || par->Format.TabTable == 0) && !hasTab)
            par->AppendSpecialChar(scTab);
        par->AppendSpecialChar(scLineBreak);
    } else if (code == cList) ReadList(c);
    else if (code == cItem) ReadListItem(c);
    else if (code == cHeader) {
        const bool saved = ListHeader;
        ListHeader = true;
        ReadChildren(c);
        ListHeader = saved;
    } else if (code == cNote) {
        std::wstring cls;
        if (c.GetAttr("text:note-class", cls)) ReadNote(c, cls == L"footnote" ? 1 : 2);
    } else if (code == cBm || code == cBmStart) {
        if (StoryMode == 3) return;
        auto* f = new TField;
        f->Kind = fkBookmark;
        f->Instruction = AttrOf(c, "text:name");
        Doc.Fields.Add(f);
        Ctx.CurPar->AppendFieldMark(ckFieldStart, f->Handle());
        if (code == cBm)
            Ctx.CurPar->AppendFieldMark(ckFieldEnd, f->Handle());
        else if (Ctx.OpenObjects) Ctx.OpenObjects->Add(f);
    } else if (code == cBmEnd) {
        if (!Ctx.OpenObjects) return;
        const std::wstring bm = AttrOf(c, "text:name");
        for (int k = Ctx.OpenObjects->Count() - 1; k >= 0; --k) {
            auto* f = static_cast<TField*>((*Ctx.OpenObjects)[k]);
            if (f->Kind != fkBookmark || f->Instruction != bm) continue;
            TPar* target = Ctx.CurPar;
            if (target->GetCharCount() == 0 && !ParHasObjectStart(Ctx, f) && ParBefore()) target = ParBefore();
            target->AppendFieldMark(ckFieldEnd, f->Handle());
            Ctx.OpenObjects->Delete(k);
            break;
        }
    } else if (code == cFrame) ReadFrame(c);
    else if (code == cTable || code == cRow || code == cCell || code == cCol || code == cHeaderRows) ReadTableElement(c);
    else if (code == cSection) ReadSection(c);
    else if (code == cToc) {
        TField* f = StartField(13, L"TOC \\h \\o \"1-9\"");
        int levels = 9;
        std::wstring v;
        if (c.FindChild("text:table-of-content-source")->GetAttr("text:outline-level", v)) {
            try { levels = std::clamp(std::stoi(v), 1, 9); } catch (...) { levels = 9; }
        }
        TocLevels = levels;
        const bool saved = InToc;
        InToc = true;
        ReadFieldResult(c, f);
        InToc = saved;
    } else if (!std::strncmp(name, "dc:", 3) || !std::strncmp(name, "meta:", 5)) {
        ReadMeta(c, code);
    } else if (!std::strncmp(name, "text:", 5) || !std::strcmp(name, "draw:g")) {
        ReadField(c, code);
    }
}

void TOdtReadState::ReadField(TXML& c, int code) {
    const std::string n = OdtNames()[code];
    struct TKind { const char* name; uint8_t type; int extra; };  // extra: 1 number format, 2 date, 3 file, 4 chapter
    static const TKind kinds[] = {
        {"text:page-number", 33, 1}, {"text:page-count", 26, 1}, {"text:word-count", 27, 1},
        {"text:character-count", 28, 1}, {"text:date", 31, 2}, {"text:time", 32, 2},
        {"text:creation-date", 21, 2}, {"text:creation-time", 21, 2}, {"text:modification-date", 22, 2},
        {"text:modification-time", 22, 2}, {"text:print-date", 23, 2}, {"text:print-time", 23, 2},
        {"text:title", 15, 0}, {"text:subject", 16, 0}, {"text:initial-creator", 17, 0}, {"text:keywords", 18, 0},
        {"text:description", 19, 0}, {"text:creator", 20, 0}, {"text:file-name", 29, 3}, {"text:chapter", 10, 4}};
    for (const TKind& k : kinds) {
        if (n != k.name) continue;
        std::wstring instr = Utf8ToWide(FieldKeyword(k.type));
        std::wstring v;
        if (k.extra == 1 && c.GetAttr("style:num-format", v)) {
            static const wchar_t* formats[] = {L"Arabic", L"alphabetic", L"ALPHABETIC", L"roman", L"ROMAN"};
            instr += L" \\* " + std::wstring(formats[OdtNumFormatCode(v)]);
        } else if (k.extra == 2 && c.GetAttr("style:data-style-name", v) && !DateTimePicture(v).empty()) {
            instr += L" \\@ \"" + DateTimePicture(v) + L"\"";  // no picture found: the field's own format
        } else if (k.extra == 3 && AttrOf(c, "text:display") == L"full") {
            instr += L" \\p";
        } else if (k.extra == 4) {
            std::wstring level = AttrOf(c, "text:outline-level");
            if (level.empty()) level = L"1";
            instr += L" \"Heading " + level + L"\"";
            HasChapterFields = true;
        }
        ReadFieldResult(c, StartField(k.type, instr));
        return;
    }
    ReadChildren(c);  // other text elements keep their current text: calculated results, the indexes' titles
}

TField* TOdtReadState::StartField(uint8_t type, const std::wstring& instr) {
    TField* f = Doc.CreateField(fkField, type, instr);
    Ctx.CurPar->AppendFieldMark(ckFieldStart, f->Handle());
    return f;
}

void TOdtReadState::ReadFieldResult(TXML& e, TField* field) {
    TPar* start = Ctx.CurPar;
    const int32_t chars = start->GetCharCount();
    ReadChildren(e);
    if (Ctx.CurPar == start && start->GetCharCount() <= chars) start->AppendText(" ");
    Ctx.CurPar->AppendFieldMark(ckFieldEnd, field->Handle());
}

void TOdtReadState::ReadSpan(TXML& e) {
    const std::wstring name = AttrOf(e, "text:style-name");
    const TCharFormatRec* format = nullptr;
    const int a = FindStyle(AutoTextInfo, true, name);
    if (a >= 0) format = &AutoTextInfo[static_cast<size_t>(a)].Char;
    else if (CommonTextStyles) {
        const int k = FindStyle(CommonTextInfo, false, name);
        const TStyle* style = k >= 0 ? CommonTextStyles->StyleAt(k) : nullptr;
        if (style) format = &style->CharFormat;
    }
    if (!format) {
        ReadChildren(e);
        return;
    }
    const TCharFormatRec run = RunCharFormat, par = ParCharFormat;
    OverlayCharFormat(RunCharFormat, *format);
    if (RunCharFormat[cpSize] != kUndefined && RunCharFormat[cpSize] < 0)
        RunCharFormat[cpSize] = std::clamp<int32_t>(static_cast<int32_t>(int64_t(run[cpSize]) * -RunCharFormat[cpSize] / 100), 2, 2000);
    FlushCharFormat();
    ReadChildren(e);
    RunCharFormat = run;
    ParCharFormat = par;
    FlushCharFormat();
}

void TOdtReadState::ReadLink(TXML& e, const std::wstring& href) {
    const size_t hash = href.find(L'#');
    const std::wstring address = href.substr(0, hash);
    const std::wstring bookmark = hash == std::wstring::npos ? std::wstring() : href.substr(hash + 1);
    TField* f = Doc.CreateField(fkField, 88, BuildHyperlinkInstr(address, bookmark, L""));
    LinkTocLevels[f] = TocLevels;
    TPar* start = Ctx.CurPar;
    const int32_t chars = start->GetCharCount();
    start->AppendFieldMark(ckFieldStart, f->Handle());
    const TCharFormatRec run = RunCharFormat, par = ParCharFormat;
    if (!InToc) {
        RunCharFormat[cpUnderline] = 1;
        RunCharFormat[cpColor] = 0x00FF0000;
    }
    FlushCharFormat();
    ReadChildren(e);
    if (Ctx.CurPar == start && start->GetCharCount() <= chars + 0) start->AppendText(" ");
    RunCharFormat = run;
    ParCharFormat = par;
    FlushCharFormat();
    Ctx.CurPar->AppendFieldMark(ckFieldEnd, f->Handle());
}

// Frames never float; a text box's paragraphs are read as ordinary paragraphs after the one holding it.
void TOdtReadState::ReadTableElement(TXML& e) {
    std::wstring style;
    if (OdtAttr(e, "table:style-name", style)) {
        const TXML* s = ContentAutoStyle("style:style", style);
        std::wstring master;
        if (s->GetAttr("style:master-page-name", master) && !master.empty()) PendingMaster = master;
        else if (AttrOf(*s->FindChild("style:table-properties"), "fo:break-before") == L"page") PendingMaster = L"Standard";
    }
    ReadChildren(e);
}

void TOdtReadState::ReadParagraph(TXML& p) {
    if (InParagraph) {
        Deferred.push_back(&p);
        ListItemStart = false;
        return;
    }
    TPar* par = Ctx.CurPar;
    par->Format = UndefinedParFormat;
    const bool heading = p.Name() == "text:h";
    int a = heading ? 0 : 9;
    std::wstring v;
    if (OdtAttr(p, "text:outline-level", v)) {
        int n = 10;
        try { size_t used = 0; n = std::stoi(v, &used); if (used != v.size()) n = 10; } catch (...) { n = 10; }
        a = std::min(9, std::max(0, n - 1));
    }
    std::wstring styleName;
    if (!OdtAttr(p, "text:style-name", styleName) && a < 9 && heading) styleName = L"Heading " + std::to_wstring(a + 1);
    const TOdtStyleInfo* info = nullptr;
    int k = FindStyle(DocInfo, false, styleName);
    if (k >= 0) info = &DocInfo[static_cast<size_t>(k)];
    else if ((k = FindStyle(AutoParInfo, true, styleName)) >= 0) info = &AutoParInfo[static_cast<size_t>(k)];
    else if (!DocInfo.empty()) info = &DocInfo[0];
    if (info) {
        par->Format = info->Par;
        ParCharFormat = info->Char;
    } else {
        par->Format = DefaultParFormat;
        ParCharFormat = DefaultCharFormat;
    }
    par->Format.OutlineLevel = static_cast<int8_t>(a);
    const int level = std::min(8, ListLevel);
    if (CurList && level >= 0) {
        const TListLevel& ll = CurList->Levels[level];
        const bool relative = ll.ParFormat.LeftIndent != kUndefined16 && RelativeLevels.count(&ll) > 0;
        if (ListItemStart && !ListHeader) {
            par->Format.AutoList = static_cast<int32_t>(CurList->Handle());
            par->Format.ListLevel = static_cast<int8_t>(level);
        }
        const bool ownIndent = info && (k >= 0) && info->Par.LeftIndent != Ctx.ParFormat.LeftIndent;
        if (relative) par->Format.LeftIndent = static_cast<int16_t>(std::clamp(par->Format.LeftIndent + ll.ParFormat.LeftIndent, -31680, 31680));
        else if (!ownIndent) {
            if (ll.ParFormat.LeftIndent != kUndefined16) par->Format.LeftIndent = ll.ParFormat.LeftIndent;
            if (ListItemStart && ll.ParFormat.FirstIndent != kUndefined16) par->Format.FirstIndent = ll.ParFormat.FirstIndent;
        }
        ListItemStart = false;
    }
    RunCharFormat = ParCharFormat;
    Written = DefaultCharFormat;
    FlushCharFormat();
    if (PendingMarkPar) {
        par->Content.AppendMemory(PendingMarkPar->Content);
        par->Classes.AppendMemory(PendingMarkPar->Classes);
        par->ContentChanged();
        delete PendingMarkPar;
        PendingMarkPar = nullptr;
        if ((par->Format.FirstIndent != kUndefined16 && par->Format.FirstIndent != 0) ||
            (par->Format.LeftIndent != kUndefined16 && par->Format.LeftIndent != 0))
            par->AppendSpecialChar(scTab);
        Written = DefaultCharFormat;
        FlushCharFormat();
    }
    if (StoryMode == 0 && !StoryPars && !Doc.GetStateFlag(sfReadOutsideMain)) {
        if (PendingMaster.empty()) {
            auto* last = static_cast<TSection*>(Doc.Sections.Last());
            if (info && !info->MasterPage.empty()) PendingMaster = info->MasterPage;
            else if ((par->Format.PageBreakBefore == 1 && last && MasterNames.count(last)) || Doc.GetParCount() == 1)
                PendingMaster = L"Standard";
        }
        if (!PendingMaster.empty()) {
            if (Doc.GetParCount() >= 2 && !ParBefore()->GetEndingSection()) {
                BreakBefore(ParBefore(), static_cast<TSection*>(Doc.Sections.Last()));
                AppendSection(nullptr, 1);
            }
            auto* last = static_cast<TSection*>(Doc.Sections.Last());
            MasterNames[last] = PendingMaster;
            const TCharFormatRec run = RunCharFormat, pc = ParCharFormat, written = Written;
            ReadMasterPages(PendingMaster, *last);
            RunCharFormat = run;
            ParCharFormat = pc;
            Written = written;
            PendingMaster.clear();
        }
    }
    InParagraph = true;
    ReadChildren(p);
    InParagraph = false;
    Ctx.CurPar->AppendParEnd();
    NewPar();
    if (!Deferred.empty() && !ReadingDeferred) {
        ReadingDeferred = true;
        TAutoList* savedList = CurList;
        CurList = nullptr;
        // Elements deferred while the deferred ones are read are read too, in order.
        for (size_t i = 0; i < Deferred.size(); ++i) {
            TXML* d = Deferred[i];
            if (d->Name() == "text:list") ReadList(*d);
            else ReadParagraph(*d);
        }
        Deferred.clear();
        CurList = savedList;
        ReadingDeferred = false;
    }
}

void TOdtReadState::ReadList(TXML& l) {
    if (InParagraph) {
        Deferred.push_back(&l);
        return;
    }
    TAutoList* saved = CurList;
    ++ListLevel;
    if (ListLevel == 0) {
        const std::wstring styleName = AttrOf(l, "text:style-name");
        std::wstring cont;
        if (AttrOf(l, "text:continue-numbering") == L"true" && Doc.AutoLists.Count() > 0) {
            CurList = nullptr;
            for (int i = Doc.GetParCount() - 1; i >= 0 && !CurList; --i) {
                const int32_t h = Doc.GetPar(i)->Format.AutoList;
                if (h == 0 || h == kUndefined) continue;
                auto* list = ObjectOf<TAutoList>(static_cast<THandle>(h));
                const auto it = ListIds.find(list);
                if (list && (styleName.empty() || (it != ListIds.end() && it->second.second == styleName))) CurList = list;
            }
            if (!CurList) CurList = static_cast<TAutoList*>(Doc.AutoLists.Last());
        } else if (l.GetAttr("text:continue-list", cont) && !cont.empty()) {
            CurList = nullptr;
            for (int i = Doc.AutoLists.Count() - 1; i >= 0; --i) {
                auto* list = static_cast<TAutoList*>(Doc.AutoLists[i]);
                const auto it = ListIds.find(list);
                if (it != ListIds.end() && it->second.first == cont) {
                    CurList = list;
                    it->second.first = AttrOf(l, "xml:id");
                    break;
                }
            }
        } else {
            auto* list = new TAutoList;
            ListIds[list] = {AttrOf(l, "xml:id"), styleName};
            const TXML* style = ContentAutoStyle("text:list-style", styleName);
            if (style->IsEmpty()) style = StylesRoot->FindChild("office:styles")->FindChildWithAttr("text:list-style", "style:name", styleName);
            if (style->IsEmpty()) style = StylesRoot->FindChild("office:styles")->FindChildWithAttr("text:outline-style", "style:name", styleName);
            ReadListStyle(*style, *list);
            Doc.AutoLists.Add(list);
            CurList = list;
        }
    }
    ReadBody(l);
    --ListLevel;
    CurList = saved;
}

void TOdtReadState::ReadListItem(TXML& e) {
    if (!CurList || ListLevel < 0 || ListLevel > 8) {
        ReadChildren(e);
        return;
    }
    const bool saved = ListItemStart;
    ListItemStart = true;
    ReadChildren(e);
    ListItemStart = saved && false;
}

void TOdtReadState::WriteNoteMark(TPar& par, bool automatic, const std::wstring& label) {
    const bool super = RunCharFormat[cpVertPos] == 1;
    if (!super) par.AppendCharProp(cpVertPos, 1);
    if (automatic) par.AppendSpecialChar(scNoteReference);
    else par.AppendText(WideToCodePage(label.empty() ? L"?" : label, 1252));
    if (!super) par.AppendCharProp(cpVertPos, RunCharFormat[cpVertPos] == kUndefined ? 0 : RunCharFormat[cpVertPos]);
}

void TOdtReadState::ReadNote(TXML& n, int story) {
    if (StoryMode != 0 || StoryPars || Doc.GetStateFlag(sfReadOutsideMain)) return;
    const bool inParagraph = InParagraph;
    InParagraph = false;
    const TXML* citation = n.FindChild("text:note-citation");
    std::wstring label;
    const bool automatic = !citation->GetAttr("text:label", label);
    if (!automatic) {
        const TXML* t = citation->FindChild("content:vmq");
        label = t->IsEmpty() ? citation->Text() : t->Text();
    }
    auto* ref = new TField;
    ref->Kind = fkNoteReference;
    if (automatic) ref->Flags |= 1;
    Doc.Fields.Add(ref);
    TPar* savedPar = Ctx.CurPar;
    savedPar->AppendFieldMark(ckFieldStart, ref->Handle());
    WriteNoteMark(*savedPar, automatic, label);
    savedPar->AppendFieldMark(ckFieldEnd, ref->Handle());
    StoryMode = story;
    TList* pars = new TList;
    StoryPars = pars;
    auto* body = new TField;
    body->Kind = fkNoteBody;
    body->Partner = ref;
    ref->Partner = body;
    Doc.Fields.Add(body);
    auto* number = new TField;
    number->Kind = fkNoteNumber;
    Doc.Fields.Add(number);
    delete PendingMarkPar;
    PendingMarkPar = new TPar(&Doc);
    PendingMarkPar->AppendFieldMark(ckFieldStart, body->Handle());
    PendingMarkPar->AppendFieldMark(ckFieldStart, number->Handle());
    WriteNoteMark(*PendingMarkPar, automatic, label);
    PendingMarkPar->AppendFieldMark(ckFieldEnd, number->Handle());
    NewPar();
    TAutoList* savedList = CurList;
    const int savedLevel = ListLevel;
    CurList = nullptr;
    ListLevel = -1;
    const TCharFormatRec run = RunCharFormat, pc = ParCharFormat, written = Written;
    ReadBody(*n.FindChild("text:note-body"));
    RunCharFormat = run;
    ParCharFormat = pc;
    Written = written;
    CurList = savedList;
    ListLevel = savedLevel;
    TPar* last = static_cast<TPar*>(pars->Last());
    if (last && last->GetCharCount() == 0 && pars->Count() > 0) {
        pars->DeleteLast();
        delete last;
    }
    if (pars->Count() == 0) {
        auto* par = new TPar(&Doc);
        pars->Add(par);
        if (PendingMarkPar) {
            par->Content.AppendMemory(PendingMarkPar->Content);
            par->Classes.AppendMemory(PendingMarkPar->Classes);
            par->ContentChanged();
        } else {
            par->AppendFieldMark(ckFieldStart, body->Handle());
        }
        par->AppendText(" ");
        par->AppendParEnd();
    }
    delete PendingMarkPar;
    PendingMarkPar = nullptr;
    static_cast<TPar*>(pars->Last())->AppendFieldMark(ckFieldEnd, body->Handle());
    if (story == 2) {
        body->Endnote = 1;
        ref->Endnote = 1;
    }
    StoryPars = nullptr;
    Ctx.CurPar = savedPar;
    TList*& extra = Ctx.ExtraStories[story - 1];
    if (!extra) extra = new TList;
    extra->AddList(*pars);
    delete pars;
    StoryMode = 0;
    InParagraph = inParagraph;
}

void TOdtReadState::ReadSection(TXML& e) {
    if (InSection || StoryMode != 0 || StoryPars || Doc.GetStateFlag(sfReadOutsideMain)) {
        ReadChildren(e);
        return;
    }
    InSection = true;
    const int before = Doc.GetParCount();
    TPar* firstPar = Ctx.CurPar;
    ReadChildren(e);
    InSection = false;
    if (Doc.GetParCount() == before) return;
    auto* o = static_cast<TSection*>(Doc.Sections.Last());
    const int at = Doc.Pars.IndexOf(firstPar);
    if (before > 1 && at > 0) {
        TPar* prev = Doc.GetPar(at - 1);
        if (!prev->GetEndingSection()) {
            BreakBefore(prev, o);
            o->Format.BreakKind = 0;
            AppendSection(o, 0);
        }
    }
    const TXML* style = ContentAutoStyle("style:style", AttrOf(e, "text:style-name"));
    auto* last = static_cast<TSection*>(Doc.Sections.Last());
    ReadColumns(*style->FindChild("style:section-properties"), *last);
    TPar* lastPar = ParBefore();
    if (lastPar && !lastPar->GetEndingSection()) {
        BreakBefore(lastPar, last);
        AppendSection(o, 0);
        static_cast<TSection*>(Doc.Sections.Last())->Format = o->Format;
        static_cast<TSection*>(Doc.Sections.Last())->Format.BreakKind = 0;
    }
}
