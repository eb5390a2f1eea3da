// The post-read steps that turn special bookmarks back into document state: picture bullets, the caret, the
// writing target and collapsed headings; and new names for bookmarks that clash with the target document's.
#include <string>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "formats/DocFileServices.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/StringList.h"

namespace {

// Uses bookmark names as a carrier for document state and keeps them unique when a document is
// inserted into another. The state steps find a bookmark by its name, take the values from the
// name or its range, and then remove it. The renaming step first gives clashing bookmarks new
// names and notes old and new in step, then rewrites the fields that refer to them. Names are
// compared as strings in the default code page, while the fields hold them as wide text.
constexpr size_t kMaxBookmarkName = 40;

std::string NarrowToCodePage(const std::wstring& w) {
    return WideToCodePage(w, DefaultCodePage());
}

std::wstring Wide(const std::string& s) {
    return CodePageToWide(s, DefaultCodePage());
}

// The bookmarks (kind 1) of the document whose names start with the prefix, in field-list order.
TField* FindBookmark(TDoc& doc, const std::string& name, bool prefix) {
    // Returns the first match or null. With prefix set, a name has to begin with the given text;
    // otherwise it must be equal to it. Callers that remove what they find can call again for the
    // next one.
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* f = static_cast<TField*>(doc.Fields[i]);
        if (!f || f->Kind != fkBookmark) continue;
        const std::string n = NarrowToCodePage(f->Instruction);
        if (prefix ? n.rfind(name, 0) == 0 : n == name) return f;
    }
    return nullptr;
}

// A leading underscore yields an empty first part: "_CursorPos_12_5" gives "", "CursorPos", "12"
// and "5", so the callers find their numbers from index 2 on.
std::vector<std::string> SplitParts(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = name.find('_', start);
        parts.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// Anything but an optional minus and digits gives 0, as does text of more than 10 characters, sign
// included: "-12" gives -12, while "12a", "-" and "" give 0. The length limit also keeps the
// 64-bit sum from overflowing.
int32_t NumberOr0(const std::string& s) {
    if (s.empty() || s.size() > 10) return 0;
    int64_t v = 0;
    size_t i = 0;
    const bool negative = s[0] == '-';
    if (negative) ++i;
    if (i == s.size()) return 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
        v = v * 10 + (s[i] - '0');
    }
    return static_cast<int32_t>(negative ? -v : v);
}

}  // namespace

void ReadPictureBullets(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    doc.ReindexFields();
    TField* mark = FindBookmark(doc, "_PictureBullets", false);
    if (!mark) {
        // Without the mark the references have no pictures to point at, so they are dropped.
        ctx.PictureBulletRefs.clear();
        return;
    }
    TDocRangeRec range{};
    doc.GetFieldRange(mark, range);
    std::vector<TShape*> pictures;
    if (range.StartPos.ParIndex >= 0 && range.StartPos.ParIndex < doc.GetParCount()) {
        TPar* par = doc.GetPar(range.StartPos.ParIndex);
        // Pictures are collected from the first paragraph of the range alone; if the range runs on
        // into another, the scan stops at this paragraph's end.
        const int32_t end = range.EndPos.ParIndex == range.StartPos.ParIndex ? range.EndPos.CharIndex
                                                                             : par->GetCharCount();
        for (int32_t c = range.StartPos.CharIndex; c < end && c < par->GetCharCount(); ++c) {
            if (par->GetCharClass(c) != kClassAnchoredObject) continue;
            // The character index has to be turned into a stream offset first, because records
            // take several bytes; the record's value is the shape's handle.
            const uint8_t* rec = par->Content.Data() + par->CharToStreamOffset(c);
            if (auto* shape = ObjectOf<TShape>(static_cast<THandle>(RecordValue(rec)))) pictures.push_back(shape);
        }
    }
    for (const TDocOpenContext::TPictureBulletRef& ref : ctx.PictureBulletRefs) {
        if (!ref.List || ref.Level < 0 || ref.Level >= ref.List->UsedLevelCount()) continue;
        // The index counts the pictures in the order they stand in the marked range. A reference
        // outside it leaves its level as it was.
        if (ref.Index >= 0 && ref.Index < static_cast<int32_t>(pictures.size()))
            ref.List->Levels[ref.Level].PictureBullet = pictures[ref.Index];
    }
    ctx.PictureBulletRefs.clear();
    // The bullets' pictures now belong to the lists: only the marks and the characters go.
    TStateFlagScope noSpell(doc, sfNoSpellRestart, true);
    if (range.StartPos.ParIndex == range.EndPos.ParIndex && range.StartPos.CharIndex == range.EndPos.CharIndex) {
        doc.RemoveField(mark);
    } else {
        // The positions in range were fetched while the field still existed, so the text can be
        // deleted after the field is gone. An empty range takes the branch above, with nothing to
        // delete.
        doc.RemoveField(mark);
        doc.DeleteText(nullptr, range.StartPos, range.EndPos, 0x4 /* the pictures stay: the lists own them */);
    }
}

void ReadStateBookmarks(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    TStateFlagScope noSpell(doc, sfNoSpellRestart, true);
    doc.ReindexFields();
    if (TField* f = FindBookmark(doc, "_CursorPos_", true)) {
        const std::vector<std::string> parts = SplitParts(NarrowToCodePage(f->Instruction));
        // A name with another number of parts sets nothing, but its bookmark is removed all the
        // same.
        if (parts.size() == 4) {
            ctx.CaretPar = NumberOr0(parts[2]);
            ctx.CaretChar = NumberOr0(parts[3]);
        }
        doc.RemoveField(f);
    }
    doc.ReindexFields();
    if (TField* f = FindBookmark(doc, "_WritingTarget_", true)) {
        const std::vector<std::string> parts = SplitParts(NarrowToCodePage(f->Instruction));
        // Five parts here, as "_WritingTarget_1_2_3" splits into an empty part, the word and three
        // numbers.
        if (parts.size() == 5) {
            doc.WritingTargetKind = NumberOr0(parts[2]);
            doc.WritingTargetValue = NumberOr0(parts[3]);
            doc.WritingTargetBase = NumberOr0(parts[4]);
        }
        doc.RemoveField(f);
    }
    bool collapsed = false;
    for (;;) {
        // The fields are indexed again in each round because the round before removed one. The
        // loop ends when no such bookmark is left, so the removal below must happen even if the
        // range can't be found.
        doc.ReindexFields();
        TField* f = FindBookmark(doc, "_collapsedh_", true);
        if (!f) break;
        TDocRangeRec range{};
        if (doc.GetFieldRange(f, range) && range.StartPos.ParIndex < doc.GetParCount())
        {
            doc.GetPar(range.StartPos.ParIndex)->Format.Collapsed = 1;
            doc.CollapsedRangesDirty = 1;
        }
        doc.RemoveField(f);
        collapsed = true;
    }
    if (collapsed) doc.SetStateFlag(sfHasCollapsedHeadings, true);
}

void RenameClashingBookmarks(TDocOpenContext& ctx) {
    const TDocFileServices& s = Answers<TDocFileServices>();
    // No target list means there are no names to clash with, and the document's bookmarks stay as
    // they are.
    const TStringList* target = s.insertTargetBookmarks ? s.insertTargetBookmarks() : nullptr;
    if (!target) return;
    TDoc& doc = *ctx.Doc;
    doc.ReindexFields();
    auto inTarget = [&](const std::string& name) {
        for (int i = 0; i < target->Count(); ++i)
            if ((*target)[i] == name) return true;
        return false;
    };
    auto inThis = [&](const std::string& name) { return FindBookmark(doc, name, false) != nullptr; };
    std::vector<std::string> oldNames, newNames;
    // Shared by all clashes, so the numbers keep rising from one renamed bookmark to the next.
    int counter = 0;
    for (int i = 0; i < doc.Fields.Count(); ++i) {
        auto* f = static_cast<TField*>(doc.Fields[i]);
        if (!f || f->Kind != fkBookmark) continue;
        const std::string name = NarrowToCodePage(f->Instruction);
        if (!inTarget(name)) continue;
        std::string base = name;
        size_t digits = name.size();
        while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
        // A suffix from an earlier renaming is replaced and not stacked: "abc_vmq12" has its
        // digits at 7 and gives the base "abc". At least one character must stand before the
        // suffix, so "_vmq12" is kept whole as a base.
        if (digits < name.size() && digits >= 5 && name.compare(digits - 4, 4, "_vmq") == 0 &&
            NumberOr0(name.substr(digits)) > 0)
            base = name.substr(0, digits - 4);
        std::string candidate;
        do {
            ++counter;
            const std::string number = std::to_string(counter);
            while (!base.empty() && base.size() + number.size() + 4 > kMaxBookmarkName) base.pop_back();
            // The base was cut so that the result fits into 40 characters: with number 7, a base
            // of 40 is shortened to 35, and "_vmq7" fills the rest.
            candidate = base + "_vmq" + number;
        } while (inTarget(candidate) || inThis(candidate));
        // Written at once, so that inThis sees the new name when the next clash looks for a free
        // one.
        f->Instruction = Wide(candidate);
        oldNames.push_back(name);
        newNames.push_back(candidate);
    }
    if (oldNames.empty()) return;
    doc.MarkFieldsDirty();
    auto renamed = [&](const std::string& name) -> int {
        for (size_t i = 0; i < oldNames.size(); ++i)
            if (oldNames[i] == name) return static_cast<int>(i);
        return -1;
    };
    for (int i = doc.Fields.Count() - 1; i >= 0; --i) {
        auto* f = static_cast<TField*>(doc.Fields[i]);
        if (!f || f->Kind != fkField) continue;
        if (f->Type == ftPageRef || f->Type == ftNoteRef) {
            const std::string bookmark = f->Type == ftPageRef ? NarrowToCodePage(ParseRefFieldInstr(f->Instruction).Bookmark)
                                                              : ParseNoteRefInstr(NarrowToCodePage(f->Instruction)).Bookmark;
            const int which = renamed(bookmark);
            if (which < 0) continue;
            const std::wstring oldName = Wide(oldNames[which]);
            size_t at = f->Instruction.find(L' ' + oldName);
            if (at == std::wstring::npos) at = f->Instruction.find(L'"' + oldName);
            // The match begins with the space or quote before the name, hence the 1 added.
            // Replacing in place keeps the rest of the instruction, such as its switches.
            if (at != std::wstring::npos) f->Instruction.replace(at + 1, oldName.size(), Wide(newNames[which]));
        } else if (f->Type == ftHyperlink) {
            const THyperlinkInstr link = ParseHyperlinkInstr(f->Instruction);
            // A link with an address leads out of this document, so its bookmark is not one of
            // those renamed here.
            if (!link.Address.empty()) continue;
            const int which = renamed(NarrowToCodePage(link.Bookmark));
            if (which >= 0) f->Instruction = BuildHyperlinkInstr(L"", Wide(newNames[which]), link.Tooltip);
        }
    }
}
