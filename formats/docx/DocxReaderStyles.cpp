// The Word Open XML reader: settings and theme fonts, document properties (with the program's own "vmq:"
// values), numbering with picture bullets, and styles with their toggles resolved against the base chain.
#include <algorithm>
#include <cwctype>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/docx/DocxLookups.h"
#include "formats/docx/DocxNames.h"
#include "formats/docx/DocxReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/xml/Xml.h"

namespace {

// Reads the element's text, not an attribute. Text that does not parse gives the default, and so
// covers elements that are missing.
int32_t TextInt(const TXML& e, int32_t defaultValue) {
    int32_t n;
    return ParseDocxInt(e.Text(), n) ? n : defaultValue;
}

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// ---- settings and theme

void TDocxReader::ReadSettings() {
    // May be null. The odd/even and mirror settings below are then dropped, as they are kept on
    // the first section.
    auto* first = static_cast<TSection*>(Doc.Sections.Count() ? Doc.Sections[0] : nullptr);
    // The options start from the first section's values, and the settings change what they state.
    // ReadSectPr later copies the result into each section it reads, so the settings have to be
    // read before the sections.
    FootnoteOptions = new TNoteOptionsRec(first ? first->FootnoteOptions : TNoteOptionsRec{});
    EndnoteOptions = new TNoteOptionsRec(first ? first->EndnoteOptions : TNoteOptionsRec{});
    const TXML* root = FindPart(nullptr, "wordprocessingml.settings+xml", false);
    for (int i = 0; i < root->Count(); ++i) {
        const TXML& c = *root->Child(i);
        switch (DocxElementCode(c)) {
            case deAutoHyphenation: Doc.Hyphenation.AutoHyphenate = static_cast<uint8_t>(ReadDocxBool(c, false)); break;
            case deDefaultTabStop: {
                int32_t n = 720;
                if (!ParseDocxInt(ReadVal(c), n)) n = 720;
                // The lower bound of 15 twips keeps the distance between default tabs from being
                // zero or negative.
                Doc.DefaultTab = std::clamp(n, 15, 31680);
                break;
            }
            // The element forbids what the field allows, so the toggle is inverted.
            case deDoNotHyphenateCaps: Doc.Hyphenation.HyphenateCaps = !ReadDocxBool(c, false); break;
            case deHyphenationZone: {
                int32_t n = 360;
                if (!ParseDocxInt(ReadVal(c), n)) n = 360;
                Doc.Hyphenation.Zone = std::clamp(n, 0, 31680);
                break;
            }
            case deFootnotePr: ReadNoteOptions(*FootnoteOptions, c); break;
            case deEndnotePr: ReadNoteOptions(*EndnoteOptions, c); break;
            case deEvenAndOddHeaders:
                if (first) first->PageParams.DifferentOddEven = static_cast<uint8_t>(ReadDocxBool(c, false));
                break;
            case deMirrorMargins:
                if (first) first->PageParams.MirrorMargins = static_cast<uint8_t>(ReadDocxBool(c, false));
                break;
            case deZoom: {
                const std::string v = ReadVal(c);
                Doc.ZoomMode = v == "bestFit" ? 1 : v == "textFit" ? 2 : v == "fullPage" ? 3 : 0;
                // The percentage is stored beside the mode, whichever mode is named.
                if (HasAttr(c, "w:percent")) Doc.ZoomX = std::clamp(WordIntAttr(c, "percent", 100), 10, 500);
                break;
            }
            default: break;
        }
    }
    // A step missing anywhere on this path leaves the font names empty, and ReadRunProps then
    // ignores theme references. Only the Latin typefaces are used.
    const TXML* scheme = FindPart(nullptr, "theme+xml", false)->FindChild("a:themeElements")->FindChild("a:fontScheme");
    MinorFont = AttrW(*scheme->FindChild("a:minorFont")->FindChild("a:latin"), "typeface");
    MajorFont = AttrW(*scheme->FindChild("a:majorFont")->FindChild("a:latin"), "typeface");
}

// ---- document properties

void TDocxReader::ReadDocProperties() {
    // Both parts go through the same loop, since the names keep their prefixes and so stay apart.
    const TXML* parts[2] = {FindPart(kOoxmlPackagePrefix, "core-properties+xml", false),
                            FindPart(nullptr, "extended-properties+xml", false)};
    TDocProps& p = Doc.DocProps;
    for (const TXML* root : parts) {
        // Walking backward makes the first of several equal elements the one that stays, because
        // it is assigned last.
        for (int i = root->Count() - 1; i >= 0; --i) {
            const TXML& c = *root->Child(i);
            // Names are compared in lower case, so each name in the chain below must be written in
            // lower case too.
            const std::string name = LowerAscii(c.Name());
            const std::wstring_view text = c.Text();
            // Filled by ParseISODateTime; the date properties change only if it succeeds, so an
            // unreadable date keeps the old one.
            TDateTime when;
            if (name == "vmq:caretposchar") Ctx.CaretChar = std::max(0, TextInt(c, 0));
            else if (name == "vmq:caretpospar") Ctx.CaretPar = std::max(0, TextInt(c, 0));
            else if (name == "vmq:tblseltype") Doc.TableSelKind = static_cast<uint8_t>(TextInt(c, -1));
            else if (name == "vmq:wrttarg") Doc.WritingTargetValue = TextInt(c, 0);
            else if (name == "vmq:wrttargrelto") Doc.WritingTargetBase = TextInt(c, 0);
            else if (name == "vmq:wrttargtype") Doc.WritingTargetKind = TextInt(c, 0);
            else if (name == "characters") p.Auto.Characters = TextInt(c, 0);
            else if (name == "characterswithspaces") p.Auto.CharactersWithSpaces = TextInt(c, 0);
            else if (name == "words") p.Auto.Words = TextInt(c, 0);
            else if (name == "pages") p.Auto.Pages = TextInt(c, 0);
            else if (name == "company") p.Company = text;
            else if (name == "manager") p.Manager = text;
            else if (name == "cp:category") p.Category = text;
            else if (name == "cp:keywords") p.Keywords = text;
            else if (name == "cp:lastmodifiedby") p.Auto.LastSavedBy = text;
            else if (name == "cp:lastprinted") { if (ParseISODateTime(WideToUtf8(text), when)) p.Auto.Printed = when; }
            else if (name == "cp:revision") p.Auto.RevisionNumber = TextInt(c, 1);
            else if (name == "cp:version") p.Auto.Version = text;
            else if (name == "dc:creator") p.Author = text;
            else if (name == "dc:description") p.Comments = text;
            else if (name == "dc:subject") p.Subject = text;
            else if (name == "dc:title") p.Title = text;
            else if (name == "dcterms:created") { if (ParseISODateTime(WideToUtf8(text), when)) p.Auto.Created = when; }
            else if (name == "dcterms:modified") { if (ParseISODateTime(WideToUtf8(text), when)) p.Auto.Revised = when; }
        }
    }
}

// ---- numbering

void TDocxReader::ReadListLevel(TAutoList& list, const TXML& lvl) {
    int32_t index = 0;
    if (!ParseDocxInt(Attr(lvl, "w:ilvl"), index)) index = 0;
    // An unreadable level counts as 0, and the clamp keeps the index within the nine levels.
    index = std::clamp(index, 0, 8);
    TListLevel& level = list.Levels[index];
    for (int i = 0; i < lvl.Count(); ++i) {
        const TXML& c = *lvl.Child(i);
        const std::string v = ReadVal(c);
        switch (DocxElementCode(c)) {
            case deStart: {
                int32_t n = 0;
                ParseDocxInt(v, n);
                level.StartNumber = std::clamp(n, 0, 32767);
                break;
            }
            case deNumFmt: {
                static const struct { const char* name; int32_t code; } kFormats[] = {
                    {"decimal", 0},      {"upperRoman", 1},   {"lowerRoman", 2},    {"upperLetter", 3},
                    {"lowerLetter", 4},  {"ordinal", 5},      {"cardinalText", 6},  {"ordinalText", 7},
                    {"decimalZero", 22}, {"bullet", 23},      {"none", 255},
                };
                // A format name not in the table leaves the level's number format unchanged.
                for (const auto& f : kFormats)
                    if (v == f.name) level.NumberFormat = f.code;
                break;
            }
            case deLvlText: {
                std::wstring text, out;
                c.GetWordAttrW("val", text);
                for (size_t k = 0; k < text.size(); ++k) {
                    // A placeholder %1 to %9 becomes one character whose code is the level counted
                    // from 0. At level 1 the text "%1.%2." turns into code 0, a dot, code 1 and a
                    // dot. The minimum with index stops a level from referring to a deeper one:
                    // "%3" there gives code 1. Any other percent sign stays as text.
                    if (text[k] == L'%' && k + 1 < text.size() && text[k + 1] >= L'1' && text[k + 1] <= L'9') {
                        out.push_back(static_cast<wchar_t>(std::min<int>(index, text[k + 1] - L'1')));
                        ++k;
                    } else {
                        out.push_back(text[k]);
                    }
                }
                level.LevelText = out;
                break;
            }
            case deLvlJc: level.Justification = v == "center" ? 1 : (v == "right" || v == "end") ? 2 : 0; break;
            case deSuff: level.Follow = v == "space" ? 1 : v == "nothing" ? 2 : 0; break;
            // Only "0" turns restarting off; a restart after a particular level is not kept.
            case deLvlRestart: level.NoRestart = v == "0"; break;
            case deIsLgl: level.Legal = static_cast<uint8_t>(ReadDocxBool(c, false)); break;
            case deLvlPicBulletId: {
                std::wstring id;
                c.GetWordAttrW("val", id);
                TXML* bullet = NumberingPart->FindChildWithAttr("w:numPicBullet", "w:numPicBulletId", id);
                if (bullet->IsEmpty()) break;
                // ReadVmlPicture works relative to CurrentPart, so the numbering part takes its
                // place for the call and the old one is put back right after.
                TXML* saved = CurrentPart;
                CurrentPart = NumberingPart;
                TShape* shape = ReadVmlPicture(*bullet->FindChild("w:pict"));
                CurrentPart = saved;
                if (shape) level.PictureBullet = shape;
                break;
            }
            // No list is applied here, since this format is itself what a list level gives to its
            // paragraphs.
            case dePPr: ReadParProps(level.ParFormat, c, false); break;
            case deRPr: ReadRunProps(level.CharFormat, c); break;
            default: break;
        }
    }
}

void TDocxReader::ReadNumbering() {
    // Two passes follow: the abstract definitions first, then the w:num entries that copy them, so
    // the order in the part does not matter. Styles find their lists through the document, so this
    // must run before ReadStyles.
    NumberingPart = FindPart(nullptr, "wordprocessingml.numbering+xml", false);
    std::vector<TAutoList*> abstracts;
    for (int i = 0; i < NumberingPart->Count(); ++i) {
        const TXML& e = *NumberingPart->Child(i);
        if (e.Name() != "w:abstractNum") continue;
        auto* list = new TAutoList;
        // Abstract lists go to the context and not into the document, so FindListById cannot
        // mistake an abstract id for a w:numId.
        Ctx.OwnedObjects->Add(list);
        abstracts.push_back(list);
        list->ListNumber = WordIntAttr(e, "abstractNumId", 0);
        if (ReadVal(*e.FindChild("w:multiLevelType")) == "singleLevel") list->Simple = 1;
        for (int k = 0; k < e.Count(); ++k) {
            const TXML& c = *e.Child(k);
            if (c.Name() == "w:lvl") ReadListLevel(*list, c);
            else if (c.Name() == "w:numStyleLink") ListStyleLinks[list] = AttrW(c, "w:val");
        }
    }
    for (int i = 0; i < NumberingPart->Count(); ++i) {
        const TXML& e = *NumberingPart->Child(i);
        if (e.Name() != "w:num") continue;
        auto* list = new TAutoList;
        int32_t abstractId;
        if (ParseDocxInt(ReadVal(*e.FindChild("w:abstractNumId")), abstractId)) {
            // Searched from the back, so the last definition wins if an id occurs twice.
            for (auto it = abstracts.rbegin(); it != abstracts.rend(); ++it) {
                if ((*it)->ListNumber != abstractId) continue;
                // Each w:num gets its own copy, so overrides below do not touch other lists with
                // the same definition.
                list->Assign(**it);
                // Links are kept by list pointer, so the copy needs an entry of its own for
                // ReadStyles to find.
                const auto link = ListStyleLinks.find(*it);
                if (link != ListStyleLinks.end()) ListStyleLinks[list] = link->second;
                break;
            }
        }
        // Set after the copy, so that the list carries its w:numId whatever Assign brought along.
        list->ListNumber = WordIntAttr(e, "numId", 0);
        for (int k = 0; k < e.Count(); ++k) {
            const TXML& c = *e.Child(k);
            if (c.Name() != "w:lvlOverride") continue;
            const TXML* lvl = c.FindChild("w:lvl");
            if (!lvl->IsEmpty()) ReadListLevel(*list, *lvl);
            // A list that restarts names its start here, over the level's own (also over an overriding w:lvl).
            int32_t level = 0, start = 0;
            if (ParseDocxInt(ReadVal(*c.FindChild("w:startOverride")), start) &&
                ParseDocxInt(Attr(c, "w:ilvl"), level) && level >= 0 && level <= 8)
                list->Levels[level].StartNumber = std::clamp(start, 0, 32767);
        }
        Doc.AutoLists.Add(list);
    }
    Ctx.ListLinksRead = true;
}

// ---- styles

const TParFormatRec& TDocxReader::ResolvedParFormat(int style) const {
    // An index out of range, such as the -1 of a missing style, gives the default format, and so
    // does every index until ReadStyles has filled the table.
    return style >= 0 && style < static_cast<int>(ResolvedPar.size()) ? ResolvedPar[style] : DefaultParFormat;
}

const TCharFormatRec& TDocxReader::ResolvedCharFormat(int style) const {
    return style >= 0 && style < static_cast<int>(ResolvedChar.size()) ? ResolvedChar[style] : DefaultCharFormat;
}

void TDocxReader::ReadStyles() {
    // Ten points in half-points, set before the document defaults are read so that a size stated
    // there replaces it.
    Ctx.CharFormat[cpSize] = 20;
    StylesPart = FindPart(nullptr, "wordprocessingml.styles+xml", false);
    TStyleList& styles = Doc.GetStyles();
    std::vector<std::pair<TStyle*, TDocxStyleIds>> paragraphStyles;
    int defaultStyle = -1;
    for (int i = 0; i < StylesPart->Count(); ++i) {
        TXML& e = *StylesPart->Child(i);
        if (e.Name() == "w:docDefaults") {
            ReadParProps(Ctx.ParFormat, *e.FindChild("w:pPrDefault")->FindChild("w:pPr"), false);
            ReadRunProps(Ctx.CharFormat, *e.FindChild("w:rPrDefault")->FindChild("w:rPr"));
            // Without the program's own value the document keeps the program's default language.
            const TXML* language = e.FindChild("vmq:defLang");
            if (!language->IsEmpty()) Doc.DefaultLanguage = TextInt(*language, 0);
            continue;
        }
        if (e.Name() != "w:style") continue;
        const std::string type = Attr(e, "w:type");
        TStyleList* list;
        std::vector<TDocxStyleIds>* ids;
        if (type == "character") {
            list = Ctx.ImportedStyles;
            ids = &CharStyleIds;
        } else if (type == "numbering") {
            list = NumberingStyles.get();
            ids = &NumberingStyleIds;
        } else if (type == "paragraph" || type.empty()) {
            list = &styles;
            ids = &StyleIds;
        } else {
            continue;
        }
        // Without a list to hold this kind of style the element is skipped.
        if (!list) continue;
        auto* style = new TStyle(list);
        TDocxStyleIds id;
        e.GetAttr("w:styleId", id.Id);
        e.FindChild("w:basedOn")->GetWordAttrW("val", id.BaseId);
        e.FindChild("w:next")->GetWordAttrW("val", id.NextId);
        const std::wstring name = AttrW(*e.FindChild("w:name"), "w:val");
        style->SetNames(name, name);
        // On only while a style's own properties are read; the document defaults above and direct
        // formatting need it off.
        StyleToggles = true;
        ReadParProps(style->ParFormat, *e.FindChild("w:pPr"), false);
        ReadRunProps(style->CharFormat, *e.FindChild("w:rPr"));
        StyleToggles = false;
        style->HotKey = TextInt(*e.FindChild("vmq:hotKey"), 0);
        if (list == &styles) {
            // Held back instead of added at once, because the default style must come first and
            // may appear anywhere. Only the first one marked as default counts.
            if (defaultStyle < 0 && Attr(e, "w:default") == "1") defaultStyle = static_cast<int>(paragraphStyles.size());
            paragraphStyles.push_back({style, id});
            continue;
        }
        list->AddStyle(style);
        // Keeps the ids in step with the list, which may already have held styles; those get empty
        // ids.
        ids->resize(list->Count());
        ids->back() = id;
    }
    // The model's first style is the one paragraphs without a style take.
    if (defaultStyle > 0)
        std::rotate(paragraphStyles.begin(), paragraphStyles.begin() + defaultStyle,
                    paragraphStyles.begin() + defaultStyle + 1);
    // The document's own first style (a new document has one) takes the package's first.
    StyleIds.assign(styles.Count(), TDocxStyleIds());
    for (size_t k = 0; k < paragraphStyles.size(); ++k) {
        auto& entry = paragraphStyles[k];
        if (k == 0 && styles.Count() > 0) {
            // The existing style 0 receives a copy of the content, so the object read from the
            // package is no longer needed and is deleted. The others are handed to the list as
            // they are.
            styles.GetStyle(0)->Assign(*entry.first);
            delete entry.first;
            StyleIds[0] = entry.second;
            continue;
        }
        styles.AddStyle(entry.first);
        StyleIds.resize(styles.Count());
        StyleIds.back() = entry.second;
    }
    ParagraphStylesRead = !paragraphStyles.empty();
    const int n = styles.Count();
    for (int i = n - 1; i >= 0; --i) {
        TStyle* s = styles.GetStyle(i);
        // Base and next styles can only be found now, since a style may refer to one that comes
        // later. No base gives -1, and without a next style the style follows itself.
        s->Base = FindStyleById(styles, StyleIds, StyleIds[i].BaseId);
        const int next = FindStyleById(styles, StyleIds, StyleIds[i].NextId);
        s->Next = next >= 0 ? next : i;
        s->ParFormat.StyleIndex = static_cast<int16_t>(i);
    }
    if (n == 0) return;
    FinishImportedStyles(Ctx);
    ResolvedChar.assign(n, DefaultCharFormat);
    ResolvedPar.assign(n, DefaultParFormat);
    for (int i = n - 1; i >= 0; --i) {
        TStyle* s = styles.GetStyle(i);
        // A style without a base has nothing to inherit a font from, so it takes the one of the
        // document defaults.
        if (s->Base < 0 && s->CharFormat[cpFont] == kUndefined) s->CharFormat[cpFont] = Ctx.CharFormat[cpFont];
        // The chain is merged into copies. The style itself keeps just what it states, and lookups
        // go through the resolved tables.
        TCharFormatRec cf = s->CharFormat;
        TParFormatRec pf = s->ParFormat;
        // The chain is walked at most once round, whatever the bases say.
        int base = s->Base;
        for (int steps = 0; base >= 0 && base < n && steps < n; ++steps) {
            const TStyle* b = styles.GetStyle(base);
            // Filling goes from the nearest base outward, so the nearest statement wins: if the
            // base says 24 and its own base 20, an undefined size becomes 24.
            FillUndefinedCharFormat(cf, b->CharFormat);
            MergeParFormat(pf, b->ParFormat);
            base = b->Base;
        }
        ResolvedChar[i] = cf;
        ResolvedPar[i] = pf;
    }
    // Lists that only point to a numbering style get their levels from the list this style uses.
    // It waits until now because both the lists and the numbering styles must have been read.
    for (int i = 0; i < Doc.AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(Doc.AutoLists[i]);
        const auto link = ListStyleLinks.find(list);
        if (link == ListStyleLinks.end()) continue;
        const int k = FindStyleById(*NumberingStyles, NumberingStyleIds, link->second);
        if (k < 0) continue;
        const int32_t handle = NumberingStyles->GetStyle(k)->ParFormat.AutoList;
        // Neither no list nor an unstated one can serve as a source, so the list keeps what it
        // has.
        if (handle == 0 || handle == kUndefined) continue;
        if (auto* source = ObjectOf<TAutoList>(static_cast<THandle>(handle)))
            if (source != list) list->Assign(*source);
    }
}
