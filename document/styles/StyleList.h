// A style list: the styles of a document (or of the default style sheet) in order, the index of a style being
// its position; lookups by name, id and hot key, base and derived styles, deletion and the import of styles.
#pragma once
#include <cstdint>
#include <string>

#include "document/fields/FieldInstr.h"
#include "foundation/List.h"

class TDoc;
class TStrings;
class TStyle;
class TStyleList;

// Describes one import of styles from a list into another (TStyleList::ImportStyles).
struct TImportStylesInfo {
    // The three lists empty, replace 0.
    explicit TImportStylesInfo(const TStyleList* source) : Source(source) {}

    uint8_t Replace = 0;  // 1: styles of the same name are replaced (subject to the question)
    const TStyleList* Source;
    TList Requested;  // integer items: indexes in the source of the styles to import
    TList Added;      // out, integer items: indexes in the destination of the styles added
    TList Replaced;   // out, integer items: indexes in the destination of the styles replaced
    // Non-zero: only requested styles are replaced; base and next styles pulled in are added when missing but
    // never replaced.
    uint8_t OnlyRequested = 0;
};

class TStyleList : private TList, public TStyleNameLookup {
public:
    // The most styles a list holds: a paragraph format's 16-bit StyleIndex must reach every one.
    static constexpr int kMaxStyles = 0x7FFF;

    // doc: the document the list belongs to (nil for the default style sheet and working copies).
    explicit TStyleList(TDoc* doc = nullptr) : Doc(doc) {}
    // Frees the styles.
    ~TStyleList() override;

    using TList::Count;
    // No bounds check: 0 <= index < Count().
    TStyle* GetStyle(int index) const { return static_cast<TStyle*>((*this)[index]); }
    // Nil for an index outside the list (an index read from a file, an undefined StyleIndex).
    TStyle* StyleAt(int index) const { return index >= 0 && index < Count() ? GetStyle(index) : nullptr; }

    // Takes the style: stores the list's count in its StyleIndex and appends it; returns its index. A full list
    // (kMaxStyles) frees the style and answers -1.
    int AddStyle(TStyle* style);
    // Frees the styles and appends copies of other's (other may be this list: nothing changes then).
    void AssignStyles(const TStyleList& other);

    // Lookups answer -1 when nothing matches.
    int IndexOfHotKey(int32_t key) const;  // the last style with that hot key
    bool IsHotKeyUsed(int32_t key) const;  // key != 0 and some style has it
    int IndexOfId(int32_t id) const;       // the last style with that built-in id
    // The last style whose name / display name equals, ignoring case in the comparison locale.
    int IndexOfName(const std::string& name) const override;
    int IndexOfDisplayName(const std::string& name) const override;
    // Empty for an index outside the list.
    std::string DisplayNameOf(int index) const override;
    // The first style whose list (AutoList handle) and ListLevel are these.
    int IndexOfListStyle(int32_t listHandle, int32_t level) const;

    // Appends (integer items), in list order, every style whose base is index; when recursive each one's own
    // derived styles follow it at once (depth first). A style is appended at most once, so a cycle of bases
    // cannot make it loop.
    void GetDerivedStyles(int index, TList& out, bool recursive) const;
    // Clears the strings and adds every display name with its index as the object.
    void FillNames(TStrings& strings) const;

    // Frees the style at index and removes it: styles based on it take its base, bases and next styles after it
    // move down by one, a next style equal to it becomes Normal (0), or, when Normal itself goes, the referring
    // style's own index; StyleIndex is renumbered. Nothing for an index outside the list.
    void DeleteStyle(int index);

    // Imports styles of info.Source into this list on a working copy; with ask, a style about to be replaced
    // asks first (Yes, No, Cancel, Yes to all, No to all). False when the user cancelled: the list is then
    // exactly as it was. The built-in styles are identified again afterwards.
    bool ImportStyles(TImportStylesInfo& info, bool ask);

    TDoc* Doc;  // the owning document, or nil

private:
    void RenumberStyles();
};

// Appends (integer items) the index of the style's base, its base's base and so on, nearest first; the walk
// ends at -1, at an index outside the list or before a style it has already appended (a cycle).
void CollectBaseStyles(const TStyleList& list, int index, TList& out);
