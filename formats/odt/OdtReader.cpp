// The OpenDocument reader's frame: the package parts loaded as trees, settings, document properties, text output
// by code-page runs and differential formats, the trailing section, links to headings and chapter fields.
#include "formats/odt/OdtReader.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <cstring>
#include <new>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocFormat.h"
#include "formats/DocOpen.h"
#include "formats/FormatDetection.h"
#include "formats/ImportHelpers.h"
#include "formats/odt/OdtNames.h"
#include "formats/odt/OdtReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/NameHash.h"
#include "foundation/Constants.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/xml/Xml.h"
#include "foundation/zip/Zip.h"

namespace {
// The largest part, by its inflated size in bytes, that is read at all: 256 times 2 to the power
// of 20. Anything bigger is handled like a part that cannot be extracted.
constexpr int64_t kOdtMaxXmlPart = int64_t(256) << 20;

void Probe(const char* step) {
    if (gOdtStepProbe) gOdtStepProbe(step);
}
}  // namespace

// Null unless someone sets it. Read calls it after each stage with "parts", "styles", "body" and
// "rest".
TOdtStepProbe gOdtStepProbe = nullptr;

// Leaves value untouched when the attribute is missing, so a caller can preset a default. An
// attribute that is present but empty returns true.
bool OdtAttr(const TXML& e, std::string_view name, std::wstring& value) {
    const std::wstring* found = e.FindAttr(name);
    if (found) value = *found;
    return found != nullptr;
}

// A missing attribute and an empty one look the same here; where that matters, use OdtAttr.
std::wstring AttrOf(const TXML& e, std::string_view name) {
    const std::wstring* found = e.FindAttr(name);
    return found ? *found : std::wstring();
}

TOdtReadState::TOdtReadState(TDocOpenContext& ctx)
    : Ctx(ctx), Doc(*ctx.Doc), ContentRoot(XMLEmpty()), StylesRoot(XMLEmpty()), DocStyles(&ctx.Doc->GetStyles()),
      CommonTextStyles(ctx.ImportedStyles) {}

// Trees owns each parsed part, so pointers into the content, styles, settings and metadata trees
// hold only as long as this object.
TOdtReadState::~TOdtReadState() {
    for (int i = 0; i < Trees.Count(); ++i) ReleaseXMLTree(static_cast<TXML*>(Trees[i]));
}

namespace {

// The first office:body's first office:text, as the tree would be searched for them.
bool IsTextPath(void* context, TXML* const* path, size_t depth, const TXMLParseResult&) {
    // The context is the reader's BodiesSeen. Each office:body directly under the root raises it,
    // and a text matches only while the count is 1, so a text in a second body is not streamed.
    int& bodies = *static_cast<int*>(context);
    if (depth == 2 && path[1]->Name() == "office:body") ++bodies;
    return depth == 3 && bodies == 1 && path[1]->Name() == "office:body" && path[2]->Name() == "office:text";
}

}  // namespace

// A missing part reads as the empty element; a part that is there but does not parse whole fails the read when
// it carries the text or its styles. One read a child of its text at a time says so once its text is read.
TXML* TOdtReadState::LoadPart(const char* name, bool mixed, bool required, bool streamText) {
    if (!Ctx.Package) return XMLEmpty();
    const std::string entry = NormalizePathSlashes(Ctx.PackageFolder + name);
    // A negative size means that the package has no such entry, which is no error even for a
    // required part.
    const int64_t size = Ctx.Package->EntrySize(entry);
    if (size < 0) return XMLEmpty();
    // The text's part is parsed as it is inflated, never held whole; its bytes are known good only at its end.
    std::string bytes;
    std::unique_ptr<TZipEntryReader> reader;
    // The size is checked before anything is opened or inflated. Then the part is either opened
    // for reading piece by piece or extracted whole into bytes.
    if (size > kOdtMaxXmlPart || !(streamText ? (reader = Ctx.Package->OpenEntry(entry)) != nullptr
                                              : Ctx.Package->ExtractToMemory(entry, bytes))) {
        if (required) throw EOdtDamaged();
        return XMLEmpty();
    }
    TXMLParseResult result;
    TXML* root;
    std::unique_ptr<TXMLChildStream> stream;
    {
        TXMLSwitchesScope switches;
        XMLSwitches().openDocument = true;
        XMLSwitches().contentChildren = mixed;
        XMLSwitches().nameCode = OdtNameCode;
        if (streamText) {
            // The stream keeps a bare pointer to the reader, so the reader has to outlive it. That
            // is why both are moved into members together below.
            stream = std::make_unique<TXMLChildStream>(&TZipEntryReader::ReadInto, reader.get(),
                                                       static_cast<size_t>(size), IsTextPath, &BodiesSeen);
            root = stream->Root();
        } else {
            root = ParseXML(bytes, &result);
        }
    }
    // The shared empty element is not owned and must not get into Trees, whose entries are
    // released.
    if (!root->IsEmpty()) Trees.Add(root);
    // The parse has stopped at the text, so neither the status nor the entry's integrity is final
    // yet, and the tree is returned without judging them.
    if (stream && !stream->Streamed()->IsEmpty()) {
        ContentStream = std::move(stream);
        ContentEntry = std::move(reader);
        return root;
    }
    const TXMLParseResult::Status status = stream ? stream->Result().status : result.status;
    // Without a reader the bytes were extracted whole, and a failed extraction has already
    // returned above.
    const bool intact = !reader || reader->Intact();
    if (required && (status != TXMLParseResult::ok || !intact)) throw EOdtDamaged();
    if (!intact) {
        // Taken out of Trees before the release, or the destructor would release the tree a second
        // time. A part that is not required merely counts as missing here, while one that is
        // intact but parsed with an error keeps the tree it gave.
        Trees.Remove(root);
        ReleaseXMLTree(root);
        return XMLEmpty();
    }
    return root;
}

namespace {

const TXML* FindNamed(const TXML& parent, const char* element, const wchar_t* name) {
    return parent.FindChildWithAttr(element, "config:name", name);
}

}  // namespace

void TOdtReadState::ReadSettings(TXML& settings) {
    const TXML* office = settings.FindChild("office:settings");
    const TXML* view = FindNamed(*office, "config:config-item-set", L"ooo:view-settings");
    const TXML* entry = FindNamed(*view, "config:config-item-map-indexed", L"Views")
                            ->FindChild("config:config-item-map-entry");
    // Reads a whole number. The entire text has to be consumed, so "100%" gives the default just
    // as a missing item, a word or a number too large for int does; stoi throws on the last two.
    auto item = [&](const TXML* set, const wchar_t* name, int def) {
        const TXML* e = FindNamed(*set, "config:config-item", name);
        if (e->IsEmpty()) return def;
        const TXML* t = e->FindChild("content:vmq");
        const std::wstring text(t->IsEmpty() ? e->Text() : t->Text());
        try {
            size_t used = 0;
            const int v = std::stoi(text, &used);
            return used == text.size() ? v : def;
        } catch (...) {
            return def;
        }
    };
    const int type = item(entry, L"ZoomType", 0);
    // Translates the stored type to the document's own numbering: 1 becomes 2, 2 becomes 3, 3
    // becomes 1, and anything else 0.
    Doc.ZoomMode = static_cast<uint8_t>(type == 1 ? 2 : type == 2 ? 3 : type == 3 ? 1 : 0);
    Doc.ZoomX = std::clamp(item(entry, L"ZoomFactor", 100), 10, 500);
    const TXML* config = FindNamed(*office, "config:config-item-set", L"ooo:configuration-settings");
    const TXML* tabs = FindNamed(*config, "config:config-item", L"TabsRelativeToIndent");
    // On by default: only a setting that is present and reads exactly "false" turns it off.
    TabsRelative = tabs->IsEmpty() || tabs->Text() != L"false";
}

// The code is a position in the names table and is turned back into the name to choose the
// property. It must therefore be a valid index into OdtNames().
void TOdtReadState::ReadMeta(TXML& e, int code) {
    const TXML* t = e.FindChild("content:vmq");
    const std::wstring text(t->IsEmpty() ? e.Text() : t->Text());
    TDocProps& p = Doc.DocProps;
    const char* name = OdtNames()[code];
    auto time = [&](double& out) {
        TDateTime dt;
        // A date that does not parse leaves the property as it was.
        if (ParseISODateTime(WideToUtf8(text), dt)) out = dt;
    };
    // A repeated element replaces the earlier value, except for keywords, which are joined: "red"
    // and then "blue" give "red, blue".
    if (!std::strcmp(name, "dc:title")) p.Title = text;
    else if (!std::strcmp(name, "dc:subject")) p.Subject = text;
    else if (!std::strcmp(name, "dc:description")) p.Comments = text;
    else if (!std::strcmp(name, "meta:initial-creator")) p.Author = text;
    else if (!std::strcmp(name, "dc:creator")) p.Auto.LastSavedBy = text;
    else if (!std::strcmp(name, "meta:keyword")) p.Keywords += (p.Keywords.empty() ? L"" : L", ") + text;
    else if (!std::strcmp(name, "meta:creation-date")) time(p.Auto.Created);
    else if (!std::strcmp(name, "dc:date")) time(p.Auto.Revised);
    else if (!std::strcmp(name, "meta:print-date")) time(p.Auto.Printed);
}

// ---- text output

void TOdtReadState::AppendText(std::wstring_view text) {
    // The text is cut at special and control characters. The stretches between them go out as
    // code-page runs, which may switch the font, and each cutting character is handled by itself.
    // Written records the values last put into the paragraph, so a font record is added only on a
    // change.
    if (text.empty()) return;
    TPar* par = Ctx.CurPar;
    TFontManager& fm = FontManager();
    // Remembered before the loop, because Written[cpFont] moves with each code page. It is both
    // the base for choosing substitute fonts and the font restored at the end.
    const int32_t runFont = Written[cpFont];
    // The run font's face in a code page's character set; the last answer is kept, most text being one kind.
    const auto fontFor = [&](TCodePage cp) {
        // The kept answer holds for one pair of run font and code page; a change in either asks
        // the font manager again.
        if (runFont != CharsetFont.RunFont || cp != CharsetFont.CodePage) {
            CharsetFont = {runFont, cp,
                           fm.GetFontIndexForCharset(fm.RegFontOf(runFont).faceGroup, CodePageToCharset(cp))};
        }
        return CharsetFont.Font;
    };
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        bool ascii = true;
        for (; end < text.size(); ++end) {
            const wchar_t ch = text[end];
            if (ch >= 32 && ch < 127) continue;  // printable ASCII is never a special character
            if (ch < 32 || UnicodeToSpecialCode(ch) != kNotSpecialChar) break;
            ascii = false;
        }
        AppendCodePageRuns(*par, CodePageScratch, text.data() + at, static_cast<int>(end - at), ascii, true,
                           [&](TCodePage cp) {
                               // Without a defined run font there is no face to look for in
                               // another character set, so the font is left alone.
                               const int32_t font = runFont == kUndefined ? -1 : fontFor(cp);
                               if (font >= 0 && font != Written[cpFont]) {
                                   par->AppendCharProp(cpFont, font);
                                   Written[cpFont] = font;
                               }
                           });
        if (end < text.size()) {
            const uint8_t special = UnicodeToSpecialCode(text[end]);
            // Other control characters without a special code, such as a line feed, are dropped.
            // Stepping over the character in every case is what keeps the outer loop moving: "a",
            // a tab and "b" go out as a run, a tab character and a run.
            if (special != kNotSpecialChar) par->AppendSpecialChar(special);
            else if (text[end] == L'\t') par->AppendSpecialChar(scTab);
            ++end;
        }
        at = end;
    }
    // Text may have ended in a substitute font. Going back to the run's own font keeps the next
    // call from taking the substitute as its base.
    if (runFont != kUndefined && Written[cpFont] != runFont) {
        par->AppendCharProp(cpFont, runFont);
        Written[cpFont] = runFont;
    }
}

// Settles each character property in the order run, character style, paragraph, and writes only
// those that differ from Written. If bold is undefined in the run, 1 in the style and 0 in
// Written, one record is added; a second call with nothing changed adds none.
void TOdtReadState::FlushCharFormat() {
    const TStyle* style = CommonTextStyles ? CommonTextStyles->StyleAt(RunCharFormat[cpCharStyle]) : nullptr;
    for (int p = kCharPropCount - 1; p >= 0; --p) {
        int32_t v = RunCharFormat[p];
        if (v == kUndefined && style && p != cpCharStyle) {
            v = style->CharFormat[p];
            // Toggle properties are reduced to 0 or 1, so that different non-zero values do not
            // count as a change.
            if (v != kUndefined && IsCharToggleProp(p)) v = v != 0 ? 1 : 0;
        }
        if (v == kUndefined) v = ParCharFormat[p];
        // The settled value is stored back, so after this call RunCharFormat holds inherited
        // values too and no longer shows what the run itself had set.
        RunCharFormat[p] = v;
        if (v != Written[p]) {
            Ctx.CurPar->AppendCharProp(static_cast<uint8_t>(p), v);
            Written[p] = v;
        }
    }
}

std::wstring TOdtReadState::DateTimePicture(const std::wstring& name) {
    // LibreOffice keeps the data styles of fields among the common styles of styles.xml: they are looked at last.
    const TXML* places[] = {ContentRoot->FindChild("office:automatic-styles"),
                            StylesRoot->FindChild("office:automatic-styles"), StylesRoot->FindChild("office:styles")};
    // The place outranks the kind: a time style in content.xml is found before a date style of the
    // same name in styles.xml. A name found nowhere gives an empty picture.
    for (const TXML* autos : places) {
        for (const char* kind : {"number:date-style", "number:time-style"}) {
            const TXML* s = autos->FindChildWithAttr(kind, "style:name", name);
            if (!s->IsEmpty()) return OdtDateTimePicture(*s);
        }
    }
    return {};
}

namespace {

// Points into the element, so it is valid as long as the tree; null for an element without a name.
const std::wstring* StyleNameOf(const TXML& e) {
    for (int k = 0; k < e.AttrCount(); ++k)
        if (e.AttrName(k) == "style:name") return &e.AttrValue(k);
    return nullptr;
}

// Both the element and the style name go in, so a date style and a paragraph style of one name are
// separate entries. Indexing and lookup must both use this function and cut the result to 32 bits
// alike.
size_t AutoStyleHash(std::string_view element, const std::wstring& name) {
    return HashName(element.data(), element.size()) * 31u +
           HashName(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(wchar_t));
}

bool SameContentAutoStyle(const TXML& autos, const TOdtStyleSlot& slot, uint32_t hash, std::string_view element,
                          const std::wstring& name) {
    // The hash is compared first, so the element is read only when a match is likely. StyleNameOf
    // can be dereferenced below because unnamed elements get no slot.
    if (slot.Hash != hash) return false;
    const TXML* c = autos.Child(slot.Position);
    return c->Name() == element && *StyleNameOf(*c) == name;
}

}  // namespace

// The index of content.xml's automatic styles (ContentAutoStyle), made in one walk over them that also counts
// the text and paragraph styles among them: the elements lie all over the part, and one walk reads each once.
void TOdtReadState::IndexContentAutoStyles(size_t& texts, size_t& paragraphs) {
    // The counts are added to and not reset, so the caller starts them at zero.
    const TXML* autos = ContentRoot->FindChild("office:automatic-styles");
    std::vector<TOdtStyleSlot>& slots = ContentAutoStyles;
    // The size is a power of two, which lets a mask replace the remainder, and at least twice the
    // number of children, so a probe meets a free slot. 100 children get 256 slots. Even with no
    // styles there are 64, so an empty vector can mean that the index is not built yet.
    size_t size = 64;
    while (size < static_cast<size_t>(autos->Count()) * 2) size *= 2;
    slots.assign(size, TOdtStyleSlot{});
    for (int i = 0; i < autos->Count(); ++i) {
        const TXML* c = autos->Child(i);
        const std::wstring* n = StyleNameOf(*c);
        if (c->Name() == "style:style") {
            const std::wstring* family = c->FindAttr("style:family");
            texts += family && *family == L"text";
            paragraphs += family && *family == L"paragraph";
        }
        if (!n) continue;
        const auto h = static_cast<uint32_t>(AutoStyleHash(c->Name(), *n));
        size_t at = h & (size - 1);
        // A slot with a negative Position is free. The search ends there or at an entry with the
        // same element and name.
        for (; slots[at].Position >= 0; at = (at + 1) & (size - 1))
            if (SameContentAutoStyle(*autos, slots[at], h, c->Name(), *n)) break;
        if (slots[at].Position < 0) slots[at] = {h, i};  // the first of a name stays
    }
}

// As FindChildWithAttr(element, "style:name", name) over content.xml's automatic styles, by an index. The slots
// keep the hashes: a probe passes other styles' slots without reading their elements, which lie all over the part.
const TXML* TOdtReadState::ContentAutoStyle(const char* element, const std::wstring& name) {
    const TXML* autos = ContentRoot->FindChild("office:automatic-styles");
    std::vector<TOdtStyleSlot>& slots = ContentAutoStyles;
    if (slots.empty()) {
        // A lookup has no use for these counts; they exist only because the indexing walk delivers
        // them.
        size_t texts = 0, paragraphs = 0;
        IndexContentAutoStyles(texts, paragraphs);
    }
    const size_t mask = slots.size() - 1;
    const auto h = static_cast<uint32_t>(AutoStyleHash(element, name));
    for (size_t at = h & mask; slots[at].Position >= 0; at = (at + 1) & mask)
        if (SameContentAutoStyle(*autos, slots[at], h, element, name)) return autos->Child(slots[at].Position);
    return XMLEmpty();
}

// ---- after the body

void TOdtReadState::DropTrailingSection() {
    // Applies when the document closes with an empty paragraph after a section break. That
    // paragraph and the section it opened are removed, and the section that ended at the break
    // becomes the last one. Without a second section there is nothing to fall back on, and nothing
    // is changed.
    const int n = Doc.GetParCount();
    if (n < 2 || Ctx.CurPar->GetCharCount() != 0) return;
    TPar* before = Doc.GetPar(n - 2);
    TSection* ending = before->GetEndingSection();
    if (!ending || Doc.Sections.Count() < 2) return;
    TPar* cur = Ctx.CurPar;
    // The list entry goes by index and the object by pointer, so the current paragraph has to be
    // the document's last one.
    Doc.Pars.Delete(n - 1);
    delete cur;
    Ctx.CurPar = before;
    auto* last = static_cast<TSection*>(Doc.Sections.Last());
    // The final section leaves both the list and the index before it is deleted, so neither keeps
    // a dangling pointer. The section that ended at the break is then moved to the end of the
    // list.
    if (last != ending) {
        Doc.Sections.DeleteLast();
        Doc.SectionIndex.Remove(last);
        delete last;
        Doc.Sections.Remove(ending);
        Doc.Sections.Add(ending);
    }
    // The break is the paragraph's last record: it becomes a paragraph end.
    const int32_t length = before->Content.Length();
    // The record takes the last 7 bytes and starts with 0 and 25. Of 20 bytes of content the first
    // 13 are kept. They are copied first, since SetContent replaces the very content they come
    // from.
    if (length >= 7 && before->Content.Data()[length - 7] == 0 && before->Content.Data()[length - 6] == 25) {
        std::vector<uint8_t> kept(before->Content.Data(), before->Content.Data() + length - 7);
        before->SetContent(kept.data(), static_cast<int32_t>(kept.size()));
        before->AppendParEnd();
    }
}

// Links whose bookmark ends in "|outline" are paired with headings by order, not by text: the
// first such link gets the first suitable heading, the second the next. Each heading serves one
// link at most, and links left over when the paragraphs run out stay as they are.
void TOdtReadState::LinkOutlineTargets() {
    std::vector<std::wstring> names;
    std::vector<TField*> queue;
    for (int i = 0; i < Doc.Fields.Count(); ++i) {
        auto* f = static_cast<TField*>(Doc.Fields[i]);
        if (f->Kind == fkBookmark) names.push_back(f->Instruction);
    }
    auto exists = [&](const std::wstring& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    for (int i = 0; i < Doc.Fields.Count(); ++i) {
        auto* f = static_cast<TField*>(Doc.Fields[i]);
        if (f->Kind != fkField || f->Type != 88) continue;
        const THyperlinkInstr h = ParseHyperlinkInstr(f->Instruction);
        const std::wstring& b = h.Bookmark;
        // The suffix is 8 characters long and something must stand before it. A link whose
        // bookmark really exists already has its target.
        if (b.size() > 8 && b.compare(b.size() - 8, 8, L"|outline") == 0 && !exists(b)) queue.push_back(f);
    }
    size_t next = 0;
    int number = 1;
    for (int i = 0; i < Doc.GetParCount() && next < queue.size(); ++i) {
        TPar* par = Doc.GetPar(i);
        const auto lv = LinkTocLevels.find(queue[next]);
        // A link with an entry in LinkTocLevels accepts only that many levels, any other all 9.
        // With 2 levels, paragraphs of outline level 0 and 1 qualify; one of level 2 is passed
        // over and the link waits for a later heading.
        const int levels = lv == LinkTocLevels.end() ? 9 : lv->second;
        const int outline = par->Format.OutlineLevel;
        if (outline < 0 || outline >= levels) continue;
        std::wstring name;
        // Counts up past names already taken: if the document has a bookmark "h1", the first new
        // one is "h2".
        do name = L"h" + std::to_wstring(number++);
        while (exists(name));
        names.push_back(name);
        auto* mark = new TField;
        mark->Kind = fkBookmark;
        mark->Instruction = name;
        Doc.Fields.Add(mark);
        // Both records go in at offset 0, so the end is inserted first and the start then lands in
        // front of it. The bookmark encloses no text.
        InsertFormatRecord(par->Content, 0, ckFieldEnd, static_cast<int32_t>(mark->Handle()));
        InsertFormatRecord(par->Content, 0, ckFieldStart, static_cast<int32_t>(mark->Handle()));
        par->ContentChanged();
        TField* link = queue[next++];
        const THyperlinkInstr h = ParseHyperlinkInstr(link->Instruction);
        // Only the target changes; address and tooltip are carried over.
        link->Instruction = BuildHyperlinkInstr(h.Address, name, h.Tooltip);
    }
}

// Points chapter fields at a paragraph style in place of a level. For each of the nine levels it
// picks the style with that outline level which the most paragraphs use, then rewrites the fields
// that name the level.
void TOdtReadState::ResolveChapterFields() {
    const int n = DocStyles->Count();
    std::vector<int> uses(static_cast<size_t>(n), 0);
    for (int i = 0; i < Doc.GetParCount(); ++i) {
        TPar* par = Doc.GetPar(i);
        const int s = par->Format.StyleIndex;
        if (s >= 0 && s < n) ++uses[static_cast<size_t>(s)];
    }
    int chosen[9];
    for (int level = 0; level < 9; ++level) {
        chosen[level] = -1;
        for (int s = 0; s < n; ++s) {
            if (DocStyles->GetStyle(s)->ParFormat.OutlineLevel != level || uses[static_cast<size_t>(s)] == 0) continue;
            // With ">=" a later style wins a tie: of two styles used by 5 paragraphs each, the
            // second is chosen.
            if (chosen[level] < 0 || uses[static_cast<size_t>(s)] >= uses[static_cast<size_t>(chosen[level])]) chosen[level] = s;
        }
    }
    for (int i = 0; i < Doc.Fields.Count(); ++i) {
        auto* f = static_cast<TField*>(Doc.Fields[i]);
        if (f->Kind != fkField || f->Type != 10) continue;
        const std::wstring& instr = f->Instruction;
        // The reference is the text between the first two quotes, or all after the first when the
        // second is missing. Its last character gives the level: "Heading 2" means index 1. Fields
        // without such a digit, or whose level no used style has, stay unchanged.
        const size_t q = instr.find(L'"');
        if (q == std::wstring::npos) continue;
        const size_t q2 = instr.find(L'"', q + 1);
        const std::wstring ref = instr.substr(q + 1, q2 == std::wstring::npos ? std::wstring::npos : q2 - q - 1);
        if (ref.empty() || ref.back() < L'1' || ref.back() > L'9') continue;
        const int level = ref.back() - L'1';
        if (chosen[level] < 0) continue;
        f->Instruction = L"STYLEREF \"" + DocStyles->GetStyle(chosen[level])->WideName() + L"\"";
    }
}

// ---- the entry

bool TOdtReadState::Read() {
    // The package may have been unpacked already; it is only done here when it has not.
    if (!Ctx.Package && !UnpackZip(Ctx)) return false;
    ContentRoot = LoadPart("content.xml", true, true, true);
    StylesRoot = LoadPart("styles.xml", true, true);
    ReadSettings(*LoadPart("settings.xml", false, false));
    Probe("parts");
    ReadStylesXml();
    Probe("styles");
    // All three start from the same defaults, so the first flush writes only what really differs
    // from them.
    RunCharFormat = DefaultCharFormat;
    Written = DefaultCharFormat;
    ParCharFormat = DefaultCharFormat;
    // A stream is left over from loading only when the text element was found while parsing;
    // otherwise the finished tree is searched for it.
    if (ContentStream)
        ReadStreamedText();
    else
        ReadBody(*ContentRoot->FindChild("office:body")->FindChild("office:text"));
    Probe("body");
    BodyDepth = static_cast<int>(0x80000000u);
    TXML* meta = LoadPart("meta.xml", false, false);
    // The metadata passes through the same walk as the text.
    ReadBody(*meta->FindChild("office:meta"));
    // This comes before the chapter fields are resolved, so the dropped paragraph does not count
    // towards the use of its style.
    DropTrailingSection();
    LinkOutlineTargets();
    if (HasChapterFields) ResolveChapterFields();
    Probe("rest");
    return true;
}

bool ReadOdt(TDocOpenContext& ctx) {
    // Both scopes are opened ahead of the reader and so end after it, once its destructor has
    // released the trees, even when an exception ends the read.
    TXMLAttributesScope attributes;
    TXMLSwitchesScope switches;
    try {
        TOdtReadState reader(ctx);
        return reader.Read();
    } catch (const EOdtDamaged&) {
        return false;
    } catch (const std::exception&) {
        return false;  // the frame discards the document and says so
    }
}

void InstallOdtReader() {
    RegisterDocReader(ffOpenDocument, ReadOdt);
}
