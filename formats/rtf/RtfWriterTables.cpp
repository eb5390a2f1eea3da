// The RTF writer's groups before the body: font, colour and style tables, the list tables, the information
// group and the document settings.
#include <cmath>
#include <cstring>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/Shape.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocFormat.h"
#include "formats/DocSave.h"
#include "formats/rtf/RtfKeywords.h"
#include "formats/rtf/RtfWriterInternal.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/List.h"
#include "document/statistics/WritingTarget.h"

// Finds the colour's place in the table that WriteColorTable writes from the same list, so the
// list must stay unchanged between the two. A colour that is not listed gives 0, the empty first
// entry, which readers take as the automatic colour.
int32_t TRtfWriter::ColorIndex(int32_t color) const {
    const TList& colors = *Ctx.UsedColors;
    for (int i = 0; i < colors.Count(); ++i)
        if (colors.IntAt(i) == color) return i;
    return 0;
}

// Returns 0 when the handle leads to no list. No real list can be mistaken for it, as
// WriteListTables writes only lists with a number above 0.
int32_t TRtfWriter::ListNumber(int32_t handle) const {
    const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(handle));
    return list ? list->ListNumber : 0;
}

// Fonts are numbered by their place among the registered fonts, the same index that the text
// writes, so nothing has to be translated. Escapes are forced for the names of this table and
// switched off again at its end.
void TRtfWriter::WriteFontTable() {
    TFontManager& fm = FontManager();
    ForceEscapes = true;
    OpenGroup();
    ControlWord(rw_fonttbl);
    for (int32_t f = 0; f < fm.RegFontCount(); ++f) {
        // A skipped font leaves a gap and does not move the others. If only fonts 0 and 3 are
        // used, the table holds entries 0 and 3.
        if (!IsFontUsed(Ctx, f)) continue;
        const TRegFont& reg = fm.RegFontOf(f);
        int32_t charset = reg.charset;
        // The default character set says little about the font, so the one of the matched family
        // is taken where a match exists. Without a match the default is written.
        if (charset == kDefaultGdiCharset && reg.matched && reg.family >= 0) charset = fm.Family(reg.family).charset;
        OpenGroup();
        ControlWordParam(rw_f, f);
        ControlWordParam(rw_fcharset, charset);
        RawChar(' ');
        Owed = false;
        // A name the ANSI code page cannot hold goes as Unicode characters, each with a "?" for older readers.
        const std::string name = fm.GetFontEntryName(f);
        if (!reg.wideName.empty())
            TextWide(reg.wideName);
        else
            Text8(reinterpret_cast<const uint8_t*>(name.data()), name.size(), true);
        RawChar(';');
        CloseGroup();
    }
    CloseGroup();
    ForceEscapes = false;
}

// The lone semicolon writes entry 0 as an empty colour, which is why the loop starts at 1. The
// entries follow the order of the list, as ColorIndex returns places in it.
void TRtfWriter::WriteColorTable() {
    OpenGroup();
    ControlWord(rw_colortbl);
    RawChar(';');
    Owed = false;
    const TList& colors = *Ctx.UsedColors;
    for (int i = 1; i < colors.Count(); ++i) {
        const uint32_t c = static_cast<uint32_t>(colors.IntAt(i));
        // Red sits in the lowest byte. The value 0xFF8040 thus writes red 64, green 128 and blue
        // 255.
        ControlWordParam(rw_red, static_cast<int32_t>(c & 0xFF));
        ControlWordParam(rw_green, static_cast<int32_t>((c >> 8) & 0xFF));
        ControlWordParam(rw_blue, static_cast<int32_t>((c >> 16) & 0xFF));
        RawChar(';');
        // A semicolon ends a control word by itself, so no space is owed before the next entry.
        Owed = false;
    }
    CloseGroup();
}

// Style paragraph properties: every defined one, as changes from an undefined format, without \s.
void TRtfWriter::WriteStylePar(const TParFormatRec& f, const TParFormatRec& ref) {
    // The change is made on a copy, because WriteStyleSheet also passes a style's own record,
    // which must keep its value.
    TParFormatRec g = f;
    SetParPropUndefined(g, 15);
    WriteParProps(g, ref);
}

// Each style is written with two sets of formats: first the resolved ones, which any reader can
// use, and then the style's own overrides in a group that other readers skip. The character styles
// for note references follow at the end, and their numbers are kept for WriteField.
void TRtfWriter::WriteStyleSheet() {
    TStyleList& styles = Doc.GetStyles();
    InStyleSheet = true;
    OpenGroup();
    ControlWord(rw_stylesheet);
    for (int i = 0; i < styles.Count(); ++i) {
        const TStyle& style = *styles.GetStyle(i);
        OpenGroup();
        // Style 0 goes without a number, because RTF takes a definition without one as style 0.
        if (i != 0) ControlWordParam(rw_s, i);
        if (style.HotKey) {
            // The low byte holds the shift keys as bits and the next byte the key. The value
            // 0x7105 has bits 1 and 4, for Shift and Ctrl, and key 113, which is written as
            // function key 2.
            const int32_t shifts = style.HotKey & 0xFF, key = (style.HotKey >> 8) & 0xFF;
            Raw("{\\*");
            ControlWord(rw_keycode);
            RawChar(' ');
            Owed = false;
            if (shifts & 1) ControlWord(rw_shift);
            if (shifts & 4) ControlWord(rw_ctrl);
            if (shifts & 2) ControlWord(rw_alt);
            RawChar(' ');
            Owed = false;
            // The codes 112 to 135 are the function keys F1 to F24. Other keys are written as a
            // single character.
            if (key >= 112 && key <= 135) {
                ControlWordParam(rw_fn, key - 111);
            } else {
                const uint8_t ch = static_cast<uint8_t>(key);
                Text8(&ch, 1, true);
            }
            CloseGroup();
        }
        // A negative number means that there is no such style, so the word is left out; 0 is a
        // valid style and is written.
        if (style.Base >= 0) ControlWordParam(rw_sbasedon, style.Base);
        if (style.Next >= 0) ControlWordParam(rw_snext, style.Next);
        TCharFormatRec cf;
        TParFormatRec pf;
        // The formats are resolved through the base styles, and whatever equals the document's
        // defaults is then removed. Only the differences from the defaults are left to be written.
        style.GetEffectiveFormats(&cf, &pf, efUndefinedBase | efKeepLanguage);
        RemoveEqualCharProps(cf, DefaultCharFormat);
        RemoveEqualParProps(pf, DefaultParFormat);
        // A heading's level lives in its built-in role, which other readers do not know: the resolved part of
        // its definition names it so that they read its paragraphs as headings (our reader takes the overrides).
        if (style.IsHeading()) pf.OutlineLevel = static_cast<int8_t>(style.BuiltInId - bsHeading1);
        else if (pf.OutlineLevel == 9) SetParPropUndefined(pf, 16);
        for (int p = 0; p < kCharPropCount; ++p)
            if (cf[p] != kUndefined) WriteCharProps(p, cf[p]);
        WriteStylePar(pf, UndefinedParFormat);
        Raw("{\\*");
        ControlWord(rw_stloverrides);
        for (int p = 0; p < kCharPropCount; ++p)
            if (style.CharFormat[p] != kUndefined) WriteCharProps(p, style.CharFormat[p]);
        WriteStylePar(style.ParFormat, UndefinedParFormat);
        CloseGroup();
        RawChar(' ');
        std::string name = style.Name;
        // Built-in names go out in lower case, as in "heading 1", on a copy that leaves the
        // style's own name alone. The cast to an unsigned character is needed because tolower must
        // not be given negative values.
        if (style.HasBuiltInRole())
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // A name in another code page than the document's goes as Unicode characters.
        if (style.NameCodePage != kNoCodePage)
            TextWide(style.WideName());
        else
            Text8(reinterpret_cast<const uint8_t*>(name.data()), name.size(), false);
        RawChar(';');
        CloseGroup();
    }
    const int32_t n = styles.Count();
    // The character styles take the numbers after the last paragraph style: n for the default
    // font, n + 1 for footnote references and n + 2 for endnote references. WriteField adds the
    // same offsets, so the order of the two arrays below must not change.
    DefaultParFontStyle = n;
    Raw("{\\*\\cs" + std::to_string(n) + "\\additive Default Paragraph Font;}");
    Owed = false;
    const char* const names[2] = {"Footnote Reference", "Endnote Reference"};
    const TCharFormatRec* formats[2] = {&Doc.FootnoteRefFormat, &Doc.EndnoteRefFormat};
    for (int k = 0; k < 2; ++k) {
        Raw("{\\*\\cs" + std::to_string(n + 1 + k) + "\\additive\\sbasedon" + std::to_string(n));
        // The raw text ends in a number, so a separator is due before any text that follows.
        Owed = true;
        for (int p = 0; p < kCharPropCount; ++p)
            if ((*formats[k])[p] != kUndefined && p != cpCharStyle) WriteCharProps(p, (*formats[k])[p]);
        RawChar(' ');
        Raw(names[k]);
        Raw(";}");
        Owed = false;
    }
    CloseGroup();
    InStyleSheet = false;
}

// Writes one level of a list. A pictureNumber below 0 means that the level has no picture bullet;
// otherwise it is the picture's place in the group that WriteListTables wrote before.
void TRtfWriter::WriteListLevel(const TListLevel& level, int pictureNumber) {
    OpenGroup();
    ControlWord(rw_listlevel);
    ControlWordParam(rw_levelstartat, level.StartNumber);
    ControlWordParam(rw_levelnfc, level.NumberFormat);
    if (pictureNumber >= 0) ControlWordParam(rw_levelpicture, pictureNumber);
    ControlWordParam(rw_leveljc, level.Justification);
    // The level text: its length as one escape, placeholders below 32 as escapes, escapes even when compact.
    OpenGroup();
    ControlWord(rw_leveltext);
    RawChar(' ');
    Owed = false;
    std::string text;
    // The length must fit into one escaped byte, so a longer level text is cut at 255 characters.
    // The positions below use the same limit and therefore never point past the text written.
    const size_t length = level.LevelText.size() > 255 ? 255 : level.LevelText.size();
    char esc[5];
    auto hex = [&](uint8_t b) {
        BytesToRtfHexEscapes(&b, esc, 1);
        Raw(esc, 4);
    };
    hex(static_cast<uint8_t>(length));
    for (size_t i = 0; i < length; ++i) {
        const uint16_t c = static_cast<uint16_t>(level.LevelText[i]);
        if (c < 32) {
            hex(static_cast<uint8_t>(c));
        } else if (c == '\\' || c == '{' || c == '}') {
            const char e[2] = {'\\', static_cast<char>(c)};
            Raw(e, 2);
        } else if (c <= 127) {
            RawChar(static_cast<char>(c));
        } else {
            // RTF takes this number as signed with 16 bits, so 0xF0B7 is written as -3913. The
            // question mark is the substitute for readers that do not know the word.
            ControlWordParam(rw_u, static_cast<int16_t>(c));
            Raw(" ?");
        }
        Owed = false;
    }
    RawChar(';');
    CloseGroup();
    OpenGroup();
    ControlWord(rw_levelnumbers);
    Owed = false;
    // Lists where the placeholders stand, counted from 1. A level text of placeholder 0, a dot,
    // placeholder 1 and a dot has length 4, and its positions are 1 and 3.
    for (size_t i = 0; i < length; ++i)
        if (static_cast<uint16_t>(level.LevelText[i]) < 9) hex(static_cast<uint8_t>(i + 1));
    RawChar(';');
    CloseGroup();
    ControlWordParam(rw_levelfollow, level.Follow);
    if (level.NoRestart) ControlWordParam(rw_levelnorestart, 1);
    if (level.Legal) ControlWordParam(rw_levellegal, 1);
    for (int p = 0; p < kCharPropCount; ++p)
        if (level.CharFormat[p] != kUndefined) WriteCharProps(p, level.CharFormat[p]);
    // Undefined paragraph properties are first filled from the defaults on a copy. They then equal
    // the reference, so only real differences are written.
    TParFormatRec pf = level.ParFormat;
    FillUndefinedParFormat(pf, DefaultParFormat);
    WriteParProps(pf, DefaultParFormat);
    CloseGroup();
}

// Writes the list definitions and then the overrides through which paragraphs refer to them. Both
// loops run over the same filtered selection, so each definition has its override.
void TRtfWriter::WriteListTables() {
    std::vector<TAutoList*> lists;
    for (int i = 0; i < Doc.AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(Doc.AutoLists[i]);
        if (list->Used && list->ListNumber > 0) lists.push_back(list);
    }
    InListTable = true;
    Raw("{\\*");
    ControlWord(rw_listtable);
    // Picture bullets first, in level order; their position is the level's \levelpicture.
    std::vector<const TShape*> pictures;
    for (TAutoList* list : lists)
        for (int l = 0; l < list->UsedLevelCount(); ++l)
            if (list->Levels[l].PictureBullet) pictures.push_back(list->Levels[l].PictureBullet);
    if (!pictures.empty()) {
        // The mode applies to the bullets only, so the previous one is remembered and put back
        // after them.
        const bool savedMode = NativePictures;
        NativePictures = true;
        Raw("{\\*");
        ControlWord(rw_listpicture);
        for (const TShape* shape : pictures) {
            Raw("{\\*");
            ControlWord(rw_shppict);
            WritePicture(*const_cast<TShape*>(shape));
            CloseGroup();
        }
        CloseGroup();
        NativePictures = savedMode;
    }
    // The counter goes up at each level with a picture bullet and must follow the order in which
    // the pictures were collected above. If the first list has bullets on levels 0 and 2 and the
    // second on level 0, they get the numbers 0, 1 and 2.
    int picture = 0;
    for (TAutoList* list : lists) {
        OpenGroup();
        ControlWord(rw_list);
        if (list->Simple) ControlWord(rw_listsimple);
        const int levels = list->Simple ? 1 : kListLevelCount;
        for (int l = 0; l < levels; ++l)
            WriteListLevel(list->Levels[l], list->Levels[l].PictureBullet ? picture++ : -1);
        // The identifier is derived from the list number, so list 1 becomes 65536. The override
        // below must use the same sum, as it ties the identifier to the plain number, the one
        // ListNumber returns.
        ControlWordParam(rw_listid, list->ListNumber + 65535);
        CloseGroup();
    }
    Raw("}{\\*");
    ControlWord(rw_listoverridetable);
    for (TAutoList* list : lists) {
        OpenGroup();
        ControlWord(rw_listoverride);
        ControlWordParam(rw_listid, list->ListNumber + 65535);
        ControlWordParam(rw_listoverridecount, 0);
        ControlWordParam(rw_ls, list->ListNumber);
        CloseGroup();
    }
    CloseGroup();
    InListTable = false;
}

// A value of 0 means that the date was never set, and no group is written for it.
void TRtfWriter::WriteInfoDate(int index, double value) {
    if (value == 0) return;
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    OpenGroup();
    ControlWord(index);
    ControlWordParam(rw_yr, y);
    ControlWordParam(rw_mo, mo);
    ControlWordParam(rw_dy, d);
    ControlWordParam(rw_hr, h);
    ControlWordParam(rw_min, mi);
    ControlWordParam(rw_sec, s);
    CloseGroup();
}

void TRtfWriter::WriteInfo() {
    TDoc& doc = Doc;
    const TDocProps& props = doc.DocProps;
    const bool safeCopy = doc.GetStateFlag(sfWritingSafeCopy);
    const bool copy = (Ctx.Options.Flags & dsCopy) != 0;
    Raw("{\\*");
    ControlWord(rw_generator);
    Raw(" Velmoran Word Processor 4.1.2.0;}");
    Owed = false;
    OpenGroup();
    ControlWord(rw_info);
    // Only a safe copy records the name and format of the document it stands for. The format's
    // short name is written just for identifiers 0 to 6.
    if (safeCopy) {
        Raw("{\\*");
        ControlWord(rw_autosavedorigname);
        Text8(reinterpret_cast<const uint8_t*>(Ctx.Options.Name.data()), Ctx.Options.Name.size(), false);
        CloseGroup();
        if (doc.FormatId >= 0 && doc.FormatId < 7) {
            Raw("{\\*");
            ControlWord(rw_autosavedorigfmt);
            // Raw text does not write the separator that the control word left owing, so it is
            // asked for here. Without it the name would run into the control word.
            Delimit();
            Raw(FormatShortName(doc.FormatId));
            CloseGroup();
        }
    }
    // If nobody is recorded as the last to save, the author is named instead.
    TextDestination(rw_operator, props.Auto.LastSavedBy.empty() ? props.Author : props.Auto.LastSavedBy);
    WriteInfoDate(rw_creatim, props.Auto.Created);
    // A revision date equal to the creation date adds nothing and is left out.
    if (props.Auto.Revised != props.Auto.Created) WriteInfoDate(rw_revtim, props.Auto.Revised);
    WriteInfoDate(rw_printim, props.Auto.Printed);
    if (!props.Title.empty()) TextDestination(rw_title, props.Title);
    if (!props.Subject.empty()) TextDestination(rw_subject, props.Subject);
    if (!props.Author.empty()) TextDestination(rw_author, props.Author);
    StarDestination(rw_manager, props.Manager);
    StarDestination(rw_company, props.Company);
    StarDestination(rw_category, props.Category);
    if (!props.Keywords.empty()) TextDestination(rw_keywords, props.Keywords);
    if (!props.Comments.empty()) TextDestination(rw_doccomm, props.Comments);
    if (props.Auto.CharactersWithSpaces > 0) GroupParam(rw_nofcharsws, props.Auto.CharactersWithSpaces);
    if (props.Auto.Characters > 0) GroupParam(rw_nofchars, props.Auto.Characters);
    if (props.Auto.Words > 0) GroupParam(rw_nofwords, props.Auto.Words);
    if (props.Auto.Pages > 0) GroupParam(rw_nofpages, props.Auto.Pages);
    if (!doc.GetStateFlag(sfSavingSelection)) GroupParam(rw_version, props.Auto.RevisionNumber);
    if (safeCopy && doc.GetStateFlag(sfDerodiZori)) ControlWord(rw_vavirebank);
    // The caret option counts only for an ordinary save, not for a copy. A safe copy records the
    // caret whatever the option says.
    if (safeCopy || doc.GetStateFlag(sfDerodiOwnFile) || (CaretOption && !copy)) {
        // While a header or footer is being edited, the caret is inside it. The position saved for
        // the body is then written in its place.
        const TDocPosRec& caret = doc.EditedHeaderFooter ? doc.SavedCaretPos : doc.CaretPos;
        if (caret.ParIndex > 0) ControlWordParam(rw_dskparnr, caret.ParIndex);
        if (caret.CharIndex > 0) ControlWordParam(rw_dskcharnr, caret.CharIndex);
    }
    // An ordinary save keeps the writing target. A copy keeps it only if it is a safe copy, is
    // written as a backup or the document has the last of these flags set.
    const bool targetWanted = !copy || safeCopy || doc.GetStateFlag(sfWritingBackup) || doc.GetStateFlag(sfDerodiZori);
    if (targetWanted && WritingTargetStored(doc)) {
        ControlWordParam(rw_wrttargtype, doc.WritingTargetKind);
        ControlWordParam(rw_wrttarg, doc.WritingTargetValue);
        ControlWordParam(rw_wrttargrelto, doc.WritingTargetBase);
    }
    CloseGroup();
}

// Writes mostly what differs from RTF's own defaults, such as a zoom other than 100 percent or a
// tab width other than 720 twips. A value that is left out thus reads back as the default.
void TRtfWriter::WriteDocSettings() {
    TDoc& doc = Doc;
    if (doc.ZoomX != 100) ControlWordParam(rw_viewscale, doc.ZoomX);
    if (doc.ZoomMode == 1) ControlWordParam(rw_viewzk, 2);
    else if (doc.ZoomMode == 2) ControlWordParam(rw_viewzk, 3);
    else if (doc.ZoomMode == 3 || doc.ZoomMode == 4) ControlWordParam(rw_viewzk, 1);
    if (doc.DefaultTab != 720) ControlWordParam(rw_deftab, doc.DefaultTab);
    ControlWord(rw_htmautsp);
    ControlWord(rw_useltbaln);
    ControlWord(rw_alntblind);
    // The note settings below are taken from the first section, so without sections the method
    // ends here, and the hyphenation settings are not written either.
    if (doc.Sections.Count() == 0) return;
    const auto& first = *static_cast<const TSection*>(doc.Sections[0]);
    const TNoteOptionsRec& fn = first.FootnoteOptions;
    if (fn.Position == 1) ControlWord(rw_ftnbj);
    else if (fn.Position == 2) ControlWord(rw_ftntj);
    static const int16_t kFtnFormats[10] = {rw_ftnnar, rw_ftnnruc, rw_ftnnrlc, rw_ftnnauc, rw_ftnnalc, -1, -1, -1, -1,
                                            rw_ftnnchi};
    static const int16_t kAftnFormats[10] = {rw_aftnnar, rw_aftnnruc, rw_aftnnrlc, rw_aftnnauc, rw_aftnnalc, -1, -1, -1,
                                             -1, rw_aftnnchi};
    // The range test protects the table, and an entry of -1 means that the format has no word.
    // Format 9 is written, while 5 to 8 and anything outside 0 to 9 are passed over.
    if (fn.NumberFormat >= 0 && fn.NumberFormat < 10 && kFtnFormats[fn.NumberFormat] >= 0)
        ControlWord(kFtnFormats[fn.NumberFormat]);
    if (fn.StartNumber != 1) ControlWordParam(rw_ftnstart, fn.StartNumber);
    if (fn.Restart == 1) ControlWord(rw_ftnrestart);
    else if (fn.Restart == 2) ControlWord(rw_ftnrstpg);
    const THyphenationOptions& h = doc.Hyphenation;
    if (h.AutoHyphenate) ControlWordParam(rw_hyphauto, 1);
    // Hyphenating words in capitals is the default in RTF, so only switching it off needs a word.
    // The zone below is handled alike, with 360 twips, a quarter of an inch, left out.
    if (!h.HyphenateCaps) ControlWordParam(rw_hyphcaps, 0);
    if (h.Zone != 360) ControlWordParam(rw_hyphhotz, h.Zone);
    if (h.ConsecutiveLimit != 0) ControlWordParam(rw_hyphconsec, h.ConsecutiveLimit);
    const TNoteOptionsRec& en = first.EndnoteOptions;
    if (en.Position == 0) ControlWord(rw_aendnotes);
    else if (en.Position == 3) ControlWord(rw_aenddoc);
    if (en.NumberFormat >= 0 && en.NumberFormat < 10 && kAftnFormats[en.NumberFormat] >= 0)
        ControlWord(kAftnFormats[en.NumberFormat]);
    if (en.StartNumber != 1) ControlWordParam(rw_aftnstart, en.StartNumber);
    // Endnotes have a word only for restarting in each section. Footnotes above can also restart
    // on each page, with value 2.
    if (en.Restart == 1) ControlWord(rw_aftnrestart);
}
