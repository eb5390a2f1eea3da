// The parts before the body: settings, core and extended properties, numbering and styles, with the style
// ids every later reference uses.
#include <algorithm>
#include <cctype>
#include <map>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocFileServices.h"
#include "formats/DocSave.h"
#include "formats/docx/DocxNames.h"
#include "formats/docx/DocxWriterInternal.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/xml/Xml.h"
#include "document/statistics/WritingTarget.h"

namespace {

constexpr char kAppVersion[] = "4.1.2.0";

// Used to compare style ids without regard to case. The cast to unsigned char is needed because
// std::tolower is undefined for negative values, which a plain char can hold.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void TextChild(TXML* parent, const char* name, const std::wstring& text) {
    parent->AddChild(name)->SetText(text);
}

void IntChild(TXML* parent, const char* name, int32_t value) {
    parent->AddChild(name)->SetIntText(value);
}

// The dcterms dates must carry an xsi:type, while cp:lastPrinted must not; typed picks between
// them. ISO dates are plain ASCII, so widening them char by char loses nothing.
void DateChild(TXML* parent, const char* name, double time, bool typed) {
    TXML* e = parent->AddChild(name);
    if (typed) e->AddAttr("xsi:type", "dcterms:W3CDTF");
    const std::string text = FormatISODateTime(time);
    e->SetText(std::wstring(text.begin(), text.end()));
}

// Turns stored level text into the format's pattern. Characters 0 to 8 stand for the number of
// that level and become %1 to %9, so the characters 0, '.', 1 give "%1.%2". Other characters are
// copied as they are.
std::wstring LevelText(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c <= 8) {  // level placeholders 0 to 8
            out.push_back(L'%');
            out.push_back(static_cast<wchar_t>(L'1' + c));
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Null means the code has no name here, and WriteNumbering then leaves out w:numFmt. Note
// numbering does not use this table; WriteNoteOptions has its own shorter one.
const char* NumberFormatName(int32_t code) {
    switch (code) {
        case 0: return "decimal";
        case 1: return "upperRoman";
        case 2: return "lowerRoman";
        case 3: return "upperLetter";
        case 4: return "lowerLetter";
        case 5: return "ordinal";
        case 6: return "cardinalText";
        case 7: return "ordinalText";
        case 22: return "decimalZero";
        case 23: return "bullet";
        case 255: return "none";
        default: return nullptr;
    }
}

// The toggles a derived style must not repeat: repeating one would switch it off.
const int kToggleProps[] = {cpBold, cpItalic, cpStrike, cpDoubleStrike, cpSmallCaps, cpAllCaps,
                            cpShadow, cpOutline, cpEmboss, cpEngrave};

}  // namespace

// Gives 0 when the handle leads to no list, which as a w:numId means no numbering.
int32_t TDocxWriteState::ListNumber(int32_t handle) const {
    const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(handle));
    return list ? list->ListNumber : 0;
}

// A bad index yields a shared empty string rather than a failure. The reference points into
// StyleIds, so it must not be kept across a call to PrepareStyles, which refills that list.
const std::string& TDocxWriteState::StyleId(int32_t index) const {
    static const std::string kNone;
    return index >= 0 && index < static_cast<int32_t>(StyleIds.size()) ? StyleIds[static_cast<size_t>(index)] : kNone;
}

// A bad index falls back to style 0, and an empty list to the writer's own DefaultCharFormat, not
// the global one of the same name. The order of the tests matters: index 0 is valid only once the
// list is known to have entries.
const TCharFormatRec& TDocxWriteState::StyleCharFormat(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(ResolvedChar.size())) index = 0;
    if (ResolvedChar.empty()) return DefaultCharFormat;
    return ResolvedChar[static_cast<size_t>(index)];
}

// The same fallback as for characters, except that the writer keeps no paragraph defaults of its
// own and uses the global ones. WriteTabs relies on it when it gets a style index of -1.
const TParFormatRec& TDocxWriteState::StyleParFormat(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(ResolvedPar.size())) index = 0;
    if (ResolvedPar.empty()) return ::DefaultParFormat;
    return ResolvedPar[static_cast<size_t>(index)];
}

// Adds the settings part with its content type and its relationship from the document. The
// children follow the schema's order, so a new setting has to be put in its place and not at the
// end.
void TDocxWriteState::WriteSettings() {
    AddOverride("/word/settings.xml", OoxmlPartContentType(opSettings));
    WriteRelationships(DocumentRoot, OoxmlPartRelationshipType(opSettings), "settings.xml");
    TXML* root = NewPart(kOoxmlParts[opSettings].Name, "w:settings", false);
    root->AddAttr("xmlns:o", kNsOffice);
    root->AddAttr("xmlns:r", OoxmlNamespace("/officeDocument/2006/relationships"));
    root->AddAttr("xmlns:m", OoxmlNamespace("/officeDocument/2006/math"));
    root->AddAttr("xmlns:v", kNsVml);
    root->AddAttr("xmlns:w10", kNsWordVml);
    root->AddAttr("xmlns:w", OoxmlNamespace("/wordprocessingml/2006/main"));
    root->AddAttr("xmlns:sl", OoxmlNamespace("/schemaLibrary/2006/main"));
    // Modes 3 and 4 share one name, and a mode of 5 or more is written as "none".
    static const char* const kZoom[5] = {"none", "bestFit", "textFit", "fullPage", "fullPage"};
    TXML* zoom = root->AddChild("w:zoom");
    zoom->AddAttr("w:val", kZoom[Doc.ZoomMode < 5 ? Doc.ZoomMode : 0]);
    zoom->AddIntAttr("w:percent", Doc.ZoomX);
    // Mirrored margins and separate even-page headers belong to the whole document in this format
    // but to sections in the program, so the first section decides. Without sections both are left
    // out.
    const TSection* first = Doc.Sections.Count() > 0 ? static_cast<const TSection*>(Doc.Sections[0]) : nullptr;
    if (first && first->PageParams.MirrorMargins) root->AddChild("w:mirrorMargins");
    root->AddChild("w:defaultTabStop")->AddIntAttr("w:val", Doc.DefaultTab);
    if (Doc.Hyphenation.AutoHyphenate) root->AddChild("w:autoHyphenation");
    root->AddChild("w:hyphenationZone")->AddIntAttr("w:val", Doc.Hyphenation.Zone);
    if (!Doc.Hyphenation.HyphenateCaps) root->AddChild("w:doNotHyphenateCaps");
    if (first && first->PageParams.DifferentOddEven) root->AddChild("w:evenAndOddHeaders");
    // Here the format lists the special notes, such as the separator lines, by id. The notes part
    // therefore has to contain notes with the ids 0 and 1, and ordinary notes must not use them.
    const struct { bool on; const char* pr; const char* note; } kNotes[2] = {
        {Ctx.HasFootnotes, "w:footnotePr", "w:footnote"}, {Ctx.HasEndnotes, "w:endnotePr", "w:endnote"}};
    for (const auto& n : kNotes) {
        if (!n.on) continue;
        TXML* pr = root->AddChild(n.pr);
        pr->AddChild(n.note)->AddAttr("w:id", "0");
        pr->AddChild(n.note)->AddAttr("w:id", "1");
    }
}

// Fills the core and the extended properties, two parts with separate schemas. Empty texts, zero
// dates and zero counts are left out rather than written as blanks.
void TDocxWriteState::WriteDocProps() {
    const TDocProps& props = Doc.DocProps;
    AddOverride("/docProps/core.xml", OoxmlPartContentType(opCoreProps));
    TXML* core = NewPart(kOoxmlParts[opCoreProps].Name, "cp:coreProperties", false);
    core->AddAttr("xmlns:cp", OoxmlNamespace("/package/2006/metadata/core-properties"));
    core->AddAttr("xmlns:dc", kNsDublinCore);
    core->AddAttr("xmlns:dcterms", kNsDcmiTerms);
    core->AddAttr("xmlns:dcmitype", kNsDcmiType);
    core->AddAttr("xmlns:xsi", kNsSchemaInstance);
    if (!props.Author.empty()) {
        TextChild(core, "dc:creator", props.Author);
        // With no recorded last editor the author is named. Both elements depend on the author, so
        // without one a stored last editor is not written either.
        TextChild(core, "cp:lastModifiedBy", props.Auto.LastSavedBy.empty() ? props.Author : props.Auto.LastSavedBy);
    }
    if (props.Auto.Created != 0) DateChild(core, "dcterms:created", props.Auto.Created, true);
    // The modified date is left out when it equals the creation date.
    if (props.Auto.Revised != 0 && props.Auto.Revised != props.Auto.Created)
        DateChild(core, "dcterms:modified", props.Auto.Revised, true);
    if (props.Auto.Printed != 0) DateChild(core, "cp:lastPrinted", props.Auto.Printed, false);
    if (!props.Title.empty()) TextChild(core, "dc:title", props.Title);
    if (!props.Subject.empty()) TextChild(core, "dc:subject", props.Subject);
    if (!props.Category.empty()) TextChild(core, "cp:category", props.Category);
    if (!props.Keywords.empty()) TextChild(core, "cp:keywords", props.Keywords);
    // A saved selection gets no revision number.
    if (!Doc.GetStateFlag(sfSavingSelection)) IntChild(core, "cp:revision", props.Auto.RevisionNumber);
    if (!props.Auto.Version.empty()) TextChild(core, "cp:version", props.Auto.Version);
    if (!props.Comments.empty()) TextChild(core, "dc:description", props.Comments);

    AddOverride("/docProps/app.xml", OoxmlPartContentType(opExtendedProps));
    TXML* app = NewPart(kOoxmlParts[opExtendedProps].Name, "Properties", false);
    app->AddAttr("xmlns", OoxmlNamespace("/officeDocument/2006/extended-properties"));
    app->AddAttr("xmlns:vt", OoxmlNamespace("/officeDocument/2006/docPropsVTypes"));
    if (props.Auto.Characters > 0) IntChild(app, "Characters", props.Auto.Characters);
    if (props.Auto.CharactersWithSpaces > 0) IntChild(app, "CharactersWithSpaces", props.Auto.CharactersWithSpaces);
    if (props.Auto.Words > 0) IntChild(app, "Words", props.Auto.Words);
    if (props.Auto.Pages > 0) IntChild(app, "Pages", props.Auto.Pages);
    if (!props.Manager.empty()) TextChild(app, "Manager", props.Manager);
    if (!props.Company.empty()) TextChild(app, "Company", props.Company);
    // The paragraph count comes from the index of the last paragraph in the main story: a last
    // index of 11 means 12 paragraphs.
    IntChild(app, "Paragraphs", Doc.GetStoryLastPar(stMain) + 1);
    TextChild(app, "Application", L"Velmoran Word Processor");
    Comment(app, VmqName(vpAppVersion), kAppVersion);
    const bool copy = (Ctx.Options.Flags & dsCopy) != 0;
    const TDocFileServices& services = Answers<TDocFileServices>();
    // The caret position is stored just for a real save, not a copy, and just when the program has
    // supplied the restoreCaret hook and it answers yes. The hook is tested first because it may
    // be unset.
    if (!copy && services.restoreCaret && services.restoreCaret()) {
        // While a header or footer is being edited, the position comes from SavedCaretPos instead
        // of CaretPos. Zero indexes are left out, so a caret at the start of paragraph 3 writes
        // the paragraph alone.
        const TDocPosRec& caret = Doc.EditedHeaderFooter ? Doc.SavedCaretPos : Doc.CaretPos;
        if (caret.ParIndex > 0) Comment(app, VmqName(vpCaretPosPar), std::to_string(caret.ParIndex));
        if (caret.CharIndex > 0) Comment(app, VmqName(vpCaretPosChar), std::to_string(caret.CharIndex));
    }
    // Ordinary copies drop the writing target, but copies made under one of these three state
    // flags keep it. Its three values are written together.
    const bool targetWanted = !copy || Doc.GetStateFlag(sfWritingSafeCopy) || Doc.GetStateFlag(sfWritingBackup) ||
                              Doc.GetStateFlag(sfDerodiZori);
    if (targetWanted && WritingTargetStored(Doc)) {
        Comment(app, VmqName(vpWrtTargType), std::to_string(Doc.WritingTargetKind));
        Comment(app, VmqName(vpWrtTarg), std::to_string(Doc.WritingTargetValue));
        Comment(app, VmqName(vpWrtTargRelTo), std::to_string(Doc.WritingTargetBase));
    }
    if (Doc.GetStateFlag(sfSavingSelection)) Comment(app, VmqName(vpTblSelType), std::to_string(Doc.GetTableSelType()));
}

// Assigns an id to each style and works out its full formats. It has to run before WriteNumbering,
// WriteStyles and whatever else calls StyleId, StyleCharFormat or StyleParFormat, because those
// just read the lists filled here.
void TDocxWriteState::PrepareStyles() {
    TStyleList& styles = Doc.GetStyles();
    const int n = styles.Count();
    StyleIds.assign(static_cast<size_t>(n), std::string());
    std::map<std::string, int> given;  // lower-cased ids
    int counter = 0;
    // The counter is never set back, so each call continues after the last number tried: Style0,
    // Style1 and so on, skipping ids already given.
    auto nextNumbered = [&] {
        std::string id;
        do id = "Style" + std::to_string(counter++);
        while (given.count(Lower(id)));
        return id;
    };
    // An id is the style name reduced to ASCII letters and digits. Going backwards lets the later
    // style keep its name in a clash: if style 5 "heading-1" and style 1 "Heading 1" collide,
    // style 5 gets "heading1" and style 1 a numbered id. A name with no such characters is
    // numbered too.
    for (int i = n - 1; i >= 0; --i) {
        std::string id;
        for (char c : styles.GetStyle(i)->Name)
            if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) id.push_back(c);
        if (id.empty() || given.count(Lower(id))) id = nextNumbered();
        given[Lower(id)] = i;
        StyleIds[static_cast<size_t>(i)] = id;
    }
    // The note reference styles take their ids after the document's own styles, so they are the
    // ones to give way. The value -1 marks an id that belongs to no paragraph style.
    auto referenceId = [&](const char* name) {
        std::string id = name;
        if (given.count(Lower(id))) id = nextNumbered();
        given[Lower(id)] = -1;
        return id;
    };
    HasFootnoteStyle = Ctx.HasFootnotes;
    HasEndnoteStyle = Ctx.HasEndnotes;
    if (HasFootnoteStyle) FootnoteRefId = referenceId("FootnoteReference");
    if (HasEndnoteStyle) EndnoteRefId = referenceId("EndnoteReference");
    // Resolved formats, with the writer's defaults filled in: size 20 and the first character's language.
    DefaultCharFormat = ::DefaultCharFormat;
    // Size 20 is 10 points. Size and language must agree with what WriteStyles puts in
    // w:docDefaults, or the formats resolved here would differ from what a reader of the file
    // works out. A document without paragraphs keeps the global default language.
    DefaultCharFormat[cpSize] = 20;
    if (Doc.GetParCount() > 0) DefaultCharFormat[cpLanguage] = Doc.GetLanguageAt(0, 0);
    ResolvedChar.assign(static_cast<size_t>(n), DefaultCharFormat);
    ResolvedPar.assign(static_cast<size_t>(n), ::DefaultParFormat);
    for (int i = 0; i < n; ++i) {
        TCharFormatRec cf;
        TParFormatRec pf;
        // What the style and its bases leave undefined is filled from the defaults afterwards, so
        // callers can compare the resolved formats without testing for kUndefined in the filled
        // slots.
        styles.GetStyle(i)->GetEffectiveFormats(&cf, &pf, efUndefinedBase | efListIndents);
        FillUndefinedCharFormat(cf, DefaultCharFormat);
        FillUndefinedParFormat(pf, ::DefaultParFormat);
        ResolvedChar[static_cast<size_t>(i)] = cf;
        ResolvedPar[static_cast<size_t>(i)] = pf;
    }
}

void TDocxWriteState::WriteNumbering() {
    std::vector<TAutoList*> lists;
    for (int i = 0; i < Doc.AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(Doc.AutoLists[i]);
        // Lists that are not used, or have no number above 0, are skipped. If none remain, the
        // numbering part is not created at all and NumberingRoot is left alone.
        if (list->Used && list->ListNumber > 0) lists.push_back(list);
    }
    if (lists.empty()) return;
    std::reverse(lists.begin(), lists.end());
    AddOverride("/word/numbering.xml", OoxmlPartContentType(opNumbering));
    WriteRelationships(DocumentRoot, OoxmlPartRelationshipType(opNumbering), "numbering.xml");
    TXML* root = NewPart(kOoxmlParts[opNumbering].Name, "w:numbering", false);
    NumberingRoot = root;
    root->AddAttr("xmlns:ve", OoxmlNamespace("/markup-compatibility/2006"));
    root->AddAttr("xmlns:o", kNsOffice);
    root->AddAttr("xmlns:r", OoxmlNamespace("/officeDocument/2006/relationships"));
    root->AddAttr("xmlns:m", OoxmlNamespace("/officeDocument/2006/math"));
    root->AddAttr("xmlns:v", kNsVml);
    root->AddAttr("xmlns:wp", OoxmlNamespace("/drawingml/2006/wordprocessingDrawing"));
    root->AddAttr("xmlns:w10", kNsWordVml);
    root->AddAttr("xmlns:w", OoxmlNamespace("/wordprocessingml/2006/main"));
    root->AddAttr("xmlns:wne", kNsWordExtensions);
    // While this part is written, ImagePart names it as the owner of the bullet pictures. The old
    // value is put back at the end, so a return added in between would have to restore it as well.
    TXML* const savedImagePart = ImagePart;
    ImagePart = root;
    // Linked styles: a style naming a list level is that level's style.
    std::map<std::pair<int32_t, int32_t>, int> linked;
    const TStyleList& styles = Doc.GetStyles();
    // Going backwards makes the first style win, since later writes replace earlier ones: if
    // styles 2 and 7 both name the same level, 7 is stored and then overwritten by 2. Undefined
    // lists and levels out of range are ignored.
    for (int i = styles.Count() - 1; i >= 0; --i) {
        const TParFormatRec& f = styles.GetStyle(i)->ParFormat;
        if (f.AutoList != 0 && f.AutoList != kUndefined && f.ListLevel >= 0 && f.ListLevel < kListLevelCount)
            linked[{f.AutoList, f.ListLevel}] = i;
    }
    std::map<const TShape*, int> bulletIds;
    int bulletCounter = 0;
    // Picture bullets must come before the first w:abstractNum, so they need a pass of their own.
    // A shape shared by several levels is written once, and bulletIds remembers its id for the
    // levels below.
    for (TAutoList* list : lists)
        for (int l = 0; l < list->UsedLevelCount(); ++l) {
            TShape* picture = list->Levels[l].PictureBullet;
            if (!picture || bulletIds.count(picture)) continue;
            bulletIds[picture] = bulletCounter;
            TXML* bullet = root->AddChild("w:numPicBullet");
            bullet->AddIntAttr("w:numPicBulletId", bulletCounter++);
            WriteVmlPicture(*picture, bullet);
        }
    for (TAutoList* list : lists) {
        TXML* abstract = root->AddChild("w:abstractNum");
        // Each list gets one abstract definition and one w:num, both under its ListNumber. That is
        // the number ListNumber() returns for a paragraph's w:numId.
        abstract->AddIntAttr("w:abstractNumId", list->ListNumber);
        abstract->AddChild("w:multiLevelType")->AddAttr("w:val", list->Simple ? "singleLevel" : "multilevel");
        for (int l = 0; l < list->UsedLevelCount(); ++l) {
            const TListLevel& level = list->Levels[l];
            TXML* lvl = abstract->AddChild("w:lvl");
            lvl->AddIntAttr("w:ilvl", l);
            lvl->AddChild("w:start")->AddIntAttr("w:val", level.StartNumber);
            if (const char* name = NumberFormatName(level.NumberFormat))
                lvl->AddChild("w:numFmt")->AddAttr("w:val", name);
            // A w:lvlRestart of 0 means the level never restarts; leaving it out means the usual
            // restart after a higher level.
            if (level.NoRestart) lvl->AddChild("w:lvlRestart")->AddAttr("w:val", "0");
            // The key is the list's handle, cast as in the styles' AutoList field, and not its
            // ListNumber. The w:pStyle written here is the other half of the link that the style
            // makes with its w:numPr.
            const auto link = linked.find({static_cast<int32_t>(list->Handle()), l});
            if (link != linked.end()) lvl->AddChild("w:pStyle")->AddAttr("w:val", StyleId(link->second));
            if (level.Legal) lvl->AddChild("w:isLgl");
            static const char* const kFollow[3] = {"tab", "space", "nothing"};
            lvl->AddChild("w:suff")->AddAttr("w:val", kFollow[level.Follow < 3 ? level.Follow : 0]);
            lvl->AddChild("w:lvlText")->AddWideAttr("w:val", LevelText(level.LevelText));
            if (level.PictureBullet) lvl->AddChild("w:lvlPicBulletId")->AddIntAttr("w:val", bulletIds[level.PictureBullet]);
            static const char* const kJc[3] = {"left", "center", "right"};
            lvl->AddChild("w:lvlJc")->AddAttr("w:val", kJc[level.Justification < 3 ? level.Justification : 0]);
            // Works on copies, so the document's own levels stay unchanged. Style, list, list
            // level and the in-table property are undefined first; otherwise a level would contain
            // a style reference or a w:numPr of its own.
            TParFormatRec pf = level.ParFormat;
            for (int p : {15, 18, 19, 20}) SetParPropUndefined(pf, p);
            WriteParProps(pf, lvl, -1);
            TCharFormatRec cf = level.CharFormat;
            cf[cpCharStyle] = kUndefined;
            WriteRunProps(cf, lvl);
        }
    }
    // The schema wants the w:num elements after all the abstract definitions, hence a second pass.
    for (TAutoList* list : lists) {
        TXML* num = root->AddChild("w:num");
        num->AddIntAttr("w:numId", list->ListNumber);
        num->AddChild("w:abstractNumId")->AddIntAttr("w:val", list->ListNumber);
    }
    ImagePart = savedImagePart;
}

// StylesMode stays on for the whole method. It makes WriteParProps leave out w:pStyle and makes
// WriteTabs clear the tabs of the base chain. It has to be off again before body paragraphs are
// written, or they would lose their style references.
void TDocxWriteState::WriteStyles() {
    StylesMode = true;
    AddOverride("/word/styles.xml", OoxmlPartContentType(opStyles));
    WriteRelationships(DocumentRoot, OoxmlPartRelationshipType(opStyles), "styles.xml");
    TXML* root = NewPart(kOoxmlParts[opStyles].Name, "w:styles", false);
    root->AddAttr("xmlns:r", OoxmlNamespace("/officeDocument/2006/relationships"));
    root->AddAttr("xmlns:w", OoxmlNamespace("/wordprocessingml/2006/main"));
    // Starts from a format with nothing defined and sets three slots, so w:docDefaults states just
    // font, size and language. Starting from the full defaults would write every property.
    TCharFormatRec defaults = UndefinedCharFormat;
    defaults[cpFont] = ::DefaultCharFormat[cpFont];
    defaults[cpSize] = 20;
    defaults[cpLanguage] = DefaultCharFormat[cpLanguage];
    TXML* docDefaults = root->AddChild("w:docDefaults");
    WriteRunProps(defaults, docDefaults->AddChild("w:rPrDefault"));
    TParFormatRec parDefaults = UndefinedParFormat;
    // The value and its rule are set together, because WriteParProps reads a value with an
    // undefined rule as a distance and not as a multiple.
    parDefaults.LineSpacing = ::DefaultParFormat.LineSpacing;
    parDefaults.LineSpacingMultiple = ::DefaultParFormat.LineSpacingMultiple;
    WriteParProps(parDefaults, docDefaults->AddChild("w:pPrDefault"), -1);
    if (Doc.DefaultLanguage != 0 && Doc.DefaultLanguage != kUndefined)
        Comment(docDefaults, VmqName(vpDefLang), std::to_string(Doc.DefaultLanguage));
    const TStyleList& styles = Doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        const TStyle& style = *styles.GetStyle(i);
        TXML* e = root->AddChild("w:style");
        e->AddAttr("w:type", "paragraph");
        if (i == 0) e->AddAttr("w:default", "1");
        e->AddAttr("w:styleId", StyleId(i));
        // Readers know built-in styles by lower-case names such as "heading 1", so names in these
        // id ranges are lowered. Id 28 and styles outside the ranges keep their case, and so does
        // a name with its own code page, which is written as wide text.
        const bool lower = (style.BuiltInId >= 1 && style.BuiltInId <= 27) || (style.BuiltInId >= 29 && style.BuiltInId <= 46);
        if (style.NameCodePage != kNoCodePage)
            e->AddChild("w:name")->AddAttrView("w:val", style.WideName());
        else
            e->AddChild("w:name")->AddAttr("w:val", lower ? Lower(style.Name) : style.Name);
        TCharFormatRec cf = style.CharFormat;
        TParFormatRec pf = style.ParFormat;
        cf[cpCharStyle] = kUndefined;
        // A base outside the list or pointing back to the style itself is treated as no base, so
        // w:basedOn never names the style it stands in.
        const bool hasBase = style.Base >= 0 && style.Base < styles.Count() && style.Base != i;
        if (hasBase) {
            e->AddChild("w:basedOn")->AddAttr("w:val", StyleId(style.Base));
            const TCharFormatRec& base = StyleCharFormat(style.Base);
            // With bold on in both the base and this style, the slot becomes undefined and bold is
            // inherited. An explicit 0 is kept, since it is what switches off the base's bold. The
            // test uses the resolved base, so a toggle set further up the chain counts too.
            for (int p : kToggleProps)
                if (cf[p] != kUndefined && cf[p] != 0 && base[p] != 0 && base[p] != kUndefined) cf[p] = kUndefined;
        }
        // List 0 means "no list" and has to be stated just to cancel one from the base. Without a
        // list there, property 18, the list, is dropped and no w:numId 0 is written.
        if (pf.AutoList == 0 && (!hasBase || StyleParFormat(style.Base).AutoList == 0 ||
                                 StyleParFormat(style.Base).AutoList == kUndefined))
            SetParPropUndefined(pf, 18);
        // A style followed by itself needs no w:next, as that is what its absence means.
        if (style.Next >= 0 && style.Next != i && style.Next < styles.Count())
            e->AddChild("w:next")->AddAttr("w:val", StyleId(style.Next));
        // Properties 15 and 20, the style index and the in-table property, have no output in a
        // style. If left defined, they could make WriteParProps add an empty w:pPr.
        SetParPropUndefined(pf, 15);
        SetParPropUndefined(pf, 20);
        WriteParProps(pf, e, i);
        WriteRunProps(cf, e);
        if (style.HotKey != 0) Comment(e, VmqName(vpHotKey), std::to_string(style.HotKey));
    }
    // The two note reference styles exist just in the output, as character styles under the ids
    // that PrepareStyles reserved. WriteRunProps refers to those ids for character style codes 1
    // and 2.
    const struct { bool on; const std::string* id; const char* name; const TCharFormatRec* format; } kRefs[2] = {
        {HasFootnoteStyle, &FootnoteRefId, "footnote reference", &Doc.FootnoteRefFormat},
        {HasEndnoteStyle, &EndnoteRefId, "endnote reference", &Doc.EndnoteRefFormat}};
    for (const auto& r : kRefs) {
        if (!r.on) continue;
        TXML* e = root->AddChild("w:style");
        e->AddAttr("w:type", "character");
        e->AddAttr("w:styleId", *r.id);
        e->AddChild("w:name")->AddAttr("w:val", r.name);
        TCharFormatRec cf = *r.format;
        // Without this, a format carrying its own reference code would give the style a w:rStyle
        // that points to itself.
        cf[cpCharStyle] = kUndefined;
        WriteRunProps(cf, e);
    }
    StylesMode = false;
}

// Adds position, format, start and restart to e in the schema's order. A position outside 0 to 3
// is left out, so the reader's default applies.
void TDocxWriteState::WriteNoteOptions(const TNoteOptionsRec& options, TXML* e) {
    static const char* const kPositions[4] = {"sectEnd", "pageBottom", "beneathText", "docEnd"};
    if (options.Position >= 0 && options.Position < 4) e->AddChild("w:pos")->AddAttr("w:val", kPositions[options.Position]);
    const char* format = "decimal";
    // Here a code without a name becomes "decimal" rather than being left out as in
    // WriteNumbering, so w:numFmt is present each time.
    switch (options.NumberFormat) {
        case 1: format = "upperRoman"; break;
        case 2: format = "lowerRoman"; break;
        case 3: format = "upperLetter"; break;
        case 4: format = "lowerLetter"; break;
        case 9: format = "chicago"; break;
        default: break;
    }
    e->AddChild("w:numFmt")->AddAttr("w:val", format);
    e->AddChild("w:numStart")->AddIntAttr("w:val", options.StartNumber);
    static const char* const kRestart[3] = {"continuous", "eachSect", "eachPage"};
    // Restart codes above 2 fall back to continuous numbering.
    e->AddChild("w:numRestart")->AddAttr("w:val", kRestart[options.Restart < 3 ? options.Restart : 0]);
}
