// The state of one package pass, shared by the pass (EbookExport.cpp), the style collection (EbookStyles.cpp)
// and the chapter writer (EbookChapter.cpp).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/ebook/EbookPackage.h"
#include "formats/html/HtmlWriterInternal.h"
#include "foundation/FormatRec.h"

class TDoc;
class TEbookChapterFiles;
class TField;
class TPar;
class TShape;
class TStringList;

// One chapter entry: a file of its own, or merged into the file before it.
struct TEbookChapter {
    std::string File;    // "001.html"; for a merged entry the file it went into + "#ncx" + first paragraph
    int32_t First = 0;   // its first paragraph
    int64_t Size = 0;    // characters
    std::wstring Title;  // empty: none
    bool Merged = false;
};

// A picture file of the package: its name under "images\", its pixel size, and what finds its duplicates.
struct TEbookPictureFile {
    std::string Name;
    int32_t Width = 0, Height = 0;
    uint64_t Hash = 0;
    int64_t Bytes = 0;
};

// A style slot: 0 body text, 1 to 9 the heading styles.
struct TEbookSlot {
    std::map<std::vector<int32_t>, int64_t> CharWeights;  // normalised formats and their characters
    TCharFormatRec Base{};
    bool HasPars = false;
    std::vector<std::string> ParClasses, CharClasses;  // declarations; the index is the class number
};

class TEbookPass {
public:
    TEbookPass(TDoc& doc, const TSaveDocAsEbook_Options& meta, const std::string& folder);

    // ---- the pass (EbookExport.cpp)
    void Split(int32_t limit);
    int32_t HeadingLevel(int32_t par) const;
    bool IsSkippedParagraph(int32_t par) const;
    bool StartsAtForcedBreak(int32_t par) const;
    int32_t ChapterLastPar(size_t entry) const;
    // More than one paragraph, and not one table alone: a smaller limit would cut the file.
    bool IsSplittable(size_t entry) const;
    size_t EntryOfPar(int32_t par) const;  // the unmerged entry whose paragraphs hold par
    std::string BookmarkHref(const std::wstring& name, size_t current) const;
    std::string AnchorHref(const TField* field, size_t current) const;
    int32_t Anchor(const TField* field) const;
    std::wstring PlainText(int32_t par) const;
    // Outside tables, with a picture to fill a page (or the cover) at its start.
    bool IsFullPagePicture(int32_t par) const;
    // Its first paragraph is a picture paragraph, or a skipped one followed by one.
    bool IsPictureChapter(size_t entry) const;
    // A picture chapter that shows the cover.
    bool IsCoverChapter(size_t entry) const;

    // ---- pictures (EbookPictures.cpp)
    // Writes the picture's file into "Ops\images\" and its manifest item; a picture equal to one written
    // before (outside picture chapters) gives that file instead.
    TEbookPictureFile WritePicture(TShape& shape, size_t entry);
    // The picture of a symbol-font character (code 0xF000 + its byte) in the run's format, drawn once per format
    // and code; its file name under "images\".
    std::string GlyphPicture(const TCharFormatRec& format, uint32_t code);

    // ---- the style sheet (EbookStyles.cpp)
    int Slot(int32_t par) const;
    TCharFormatRec Normalized(const TCharFormatRec& f) const;
    // Of a face group's registered fonts, the one of the lowest character set (then the lowest index).
    int32_t GroupFont(int32_t font) const;
    void CountFormats();
    void BuildStyles();
    int ParClass(int32_t par);
    // The class of a run ("" for the slot's base or a format that differs from it in nothing).
    // lineHeight: LineHeightOf the run's paragraph.
    std::string CharClass(int slot, const TCharFormatRec& f, int32_t lineHeight = kUndefined);
    // The paragraph's multiple line spacing (240ths) that runs of another size carry with them; undefined when
    // the document is single-spaced throughout or the paragraph's spacing is not a multiple.
    int32_t LineHeightOf(int32_t par) const;
    std::string StyleSheet() const;

    // ---- HTML lists (EbookStyles.cpp): numbered lists that read the same as an ol, and bullets a reader can
    //      draw, unless "EbookForceManualLists"; every other list keeps its label as text
    void FindHtmlLists();
    bool IsHtmlListItem(int32_t par) const;
    int32_t ListItemLevel(int32_t par) const;   // its list level in a multi-level list, else 0
    int32_t ListItemFormat(int32_t par) const;  // the number format of that level
    // The class index of its item format (the format reduced for list items, level and number format).
    int ListItemClass(int32_t par);

    // ---- embedded fonts (EbookFonts.cpp), with "EbookFntSave" 2: the files of the system's fonts folder, or of
    //      the given index (names: family and style -> object the index in files; files: object the style)
    void EmbedFonts();
    void EmbedFontsFrom(const TStringList& names, const TStringList& files);

    // ---- chapters (EbookChapter.cpp): the entry's file, line by line, between out's Begin and End
    void WriteChapter(size_t entry, TEbookChapterFiles& out);

    TDoc& Doc;
    const TSaveDocAsEbook_Options& Meta;
    std::string Folder;  // the package folder, with a trailing backslash
    std::vector<TEbookChapter> Chapters;  // the last one is the sentinel
    size_t NotesFirst = SIZE_MAX;         // the entry of "notes.html"
    int32_t HeadingBase = 0;
    int32_t MainLast = -1;
    std::string Language = "en";
    std::wstring LanguageTitlePage;
    std::unordered_map<const TField*, int32_t> Anchors;    // field -> its number in the field list
    std::unordered_map<const TField*, int32_t> NoteNumbers;  // reference -> running number by kind
    std::vector<TEbookSlot> Slots;
    std::map<std::pair<int, std::string>, int> ParClassOf;  // slot and reduced format -> class
    std::vector<std::string> CellClasses;
    std::vector<std::string> RuleClasses;  // horizontal lines: "hr" + index
    std::vector<std::string> FontFaces;    // the @font-face rules of the embedded fonts
    std::set<const void*> HtmlLists;       // the numbered lists written as ol
    std::vector<std::string> ListItemClasses;  // "li" + index
    std::string OpenBracket, CloseBracket;
    bool Continuous = false;  // notes numbered through the book
    TShape* Cover = nullptr;  // the cover picture, treated as filling its page; nil: no cover
    int32_t CoverPar = -1;
    std::set<int32_t> PictureParagraphs;  // the paragraphs that make picture chapters
    int32_t PictureCounter = 0;           // "img" + number, shared with the glyph pictures
    std::vector<TEbookPictureFile> PictureFiles;
    std::vector<TSymbolGlyph> Glyphs;
    TEbookPackage Package;
    mutable std::unordered_map<int32_t, int32_t> GroupFonts;  // font -> GroupFont
    bool SingleSpaced = true;  // every paragraph of the book single-spaced
};

// An automatic text colour on a shading: black or white, whichever reads better on it. Other colours, and any
// colour without shading, stay.
int32_t TextColorOn(int32_t color, int32_t shading);

// Paragraph properties a style sheet keeps: indents, line spacing, alignment, keeps, widows, spacing.
TParFormatRec KeepCssParProps(const TParFormatRec& f);
