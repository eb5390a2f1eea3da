// Post-load repairs of lists: the many small lists of RTF paragraph numbering and Word files merged into the
// lists their paragraphs form together, and symbol-font bullets moved into the private-use range.
#include <map>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/PostLoadFixUps.h"
#include "foundation/List.h"

namespace {

// Turns the lists a reader left in the document into fewer, complete ones, then repairs their
// bullets. One walk over the paragraphs decides which lists belong together and copies level
// definitions into the list that stays. Levels still without a definition are then filled, the
// number texts built, and equal bullet lists joined. Paragraphs and styles must point at the
// surviving lists before the others are freed. The bullet repair reads the level texts built by
// the merge, so it has to come second.
constexpr int32_t kNoNumber = 255;

// Formats from 23 up count as bullets, except 255: 22 gives false, 23 true, 255 false.
bool IsBulletFormat(int32_t format) {
    return format > 22 && format != kNoNumber;
}

// Goes through unsigned bytes so that 0xB7 becomes 0x00B7 and not a sign-extended value;
// FixUpSymbolBullets relies on such codes staying below 256.
std::wstring Widen(const std::string& s) {
    std::wstring w;
    for (unsigned char ch : s) w.push_back(ch);
    return w;
}

// What the merge knows of one list. A merged list points on through mergedInto, while a survivor
// is its own representative, which is where following the links ends.
struct TListState {
    TAutoList* mergedInto = nullptr;
    TAutoList* representative = nullptr;
    bool multiLevel = false;
    uint16_t defined = 0;  // bit k: level k carries a definition
};

}  // namespace

void MergeImportedLists(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    std::map<TAutoList*, TListState> state;
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        list->Simple = 1;
        for (TListLevel& level : list->Levels) level.LevelText = Widen(level.TextBefore + level.TextAfter);
        state[list].defined = 1;
    }
    // Consecutive paragraphs of different lists at deeper levels make one outline.
    for (int story = 0; story < kStoryCount; ++story) {
        TAutoList* current = nullptr;
        const int32_t first = doc.GetStoryFirstPar(TStory(story));
        for (int32_t i = first; i < first + doc.StoryParCounts[story]; ++i) {
            TPar* par = doc.GetPar(i);
            auto* list = par->Format.AutoList ? ObjectOf<TAutoList>(static_cast<THandle>(par->Format.AutoList)) : nullptr;
            if (!list || !state.count(list)) {
                current = nullptr;
                continue;
            }
            const int n = par->Format.ListLevel >= 0 && par->Format.ListLevel < kListLevelCount ? par->Format.ListLevel : 0;
            const bool levelZeroBullet = n == 0 && list->Levels[0].NumberFormat >= 23;
            // Skipped without ending the group: a level 0 bullet between two numbered paragraphs
            // leaves current as it was, unlike a paragraph without a list.
            if (levelZeroBullet) continue;
            if (list == current) {
                if (n > 0) {
                    state[current].multiLevel = true;
                    state[current].defined |= 1 << n;
                }
                continue;
            }
            if (state[list].mergedInto) continue;
            if (!current) {
                current = list;
            } else {
                // With list A current, a paragraph of list B at level 1 copies B's level 1 into A,
                // moves the paragraph to A and marks B as merged; A's defined bits go from 1 to 3.
                current->Levels[n] = list->Levels[n];
                par->Format.AutoList = static_cast<int32_t>(current->Handle());
                state[list].mergedInto = current;
            }
            state[current].defined |= 1 << n;
            if (n > 0) state[current].multiLevel = true;
        }
    }
    // Representatives: each list not merged, completed; equal single-level bullet lists share one.
    for (int i = doc.AutoLists.Count() - 1; i >= 0; --i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        TListState& s = state[list];
        if (s.mergedInto) continue;
        s.representative = list;
        if (s.multiLevel) {
            list->Simple = 0;
            // Runs upwards because a level may be copied from one filled just before. With levels
            // 0 and 2 defined, level 1 comes from 0 and level 3 from 2, with property 1 raised by
            // 720; level 4 then ends up 1440 above level 2.
            for (int k = 1; k < kListLevelCount; ++k) {
                if (s.defined & (1 << k)) continue;
                list->Levels[k] = list->Levels[k - 1];
                TParFormatRec& f = list->Levels[k].ParFormat;
                if (!IsParPropUndefined(f, 1)) SetParProp(f, 1, GetParProp(f, 1) + 720);
                s.defined |= 1 << k;
            }
        }
        for (int k = 0; k < list->UsedLevelCount(); ++k) {
            TListLevel& level = list->Levels[k];
            if (IsBulletFormat(level.NumberFormat) || level.NumberFormat == kNoNumber) continue;
            if (level.TextBefore.empty() && level.TextAfter.empty()) level.TextAfter = ".";
            std::wstring text;
            if (k > 0 && (s.defined & (1 << k))) text = list->Levels[k - 1].LevelText;
            text += Widen(level.TextBefore);
            // The level's own index stands in the text as the placeholder for its number. With "."
            // after both levels, level 0 gives (0). and level 1 gives (0).(1). because it starts
            // with the text of the level above.
            text.push_back(static_cast<wchar_t>(k));
            text += Widen(level.TextAfter);
            level.LevelText = text;
        }
    }
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        TListState& s = state[list];
        if (s.mergedInto || !list->Simple || !IsBulletFormat(list->Levels[0].NumberFormat)) continue;
        for (int j = 0; j < i; ++j) {
            auto* earlier = static_cast<TAutoList*>(doc.AutoLists[j]);
            // Merged lists have no representative, so the comparison meets survivors only, and the
            // link leads straight to the earliest equal one.
            if (state[earlier].representative == earlier && SameAutoLists(*earlier, *list, 0)) {
                s.representative = earlier;
                s.mergedInto = earlier;
                break;
            }
        }
    }
    auto representativeOf = [&](TAutoList* list) {
        // Links can form a chain: B may take in C and later go into A itself. The guard bounds the
        // walk.
        for (int guard = 0; list && guard < 64; ++guard) {
            TListState& s = state[list];
            if (s.representative == list) return list;
            list = s.mergedInto ? s.mergedInto : s.representative;
        }
        return list;
    };
    auto remap = [&](int32_t& handle) {
        auto* list = handle ? ObjectOf<TAutoList>(static_cast<THandle>(handle)) : nullptr;
        if (!list || !state.count(list)) return;
        TAutoList* rep = representativeOf(list);
        if (rep && rep != list) handle = static_cast<int32_t>(rep->Handle());
    };
    for (int i = 0; i < doc.GetParCount(); ++i) remap(doc.GetPar(i)->Format.AutoList);
    // Styles too, so that none keeps a list that goes.
    TStyleList& styles = doc.GetStyles();
    for (int i = 0; i < styles.Count(); ++i) remap(styles.GetStyle(i)->ParFormat.AutoList);
    // Backwards, so that deleting an entry leaves the lower indexes valid. The walk uses the
    // pointers as map keys without reading the lists, so links through a list already freed still
    // resolve.
    for (int i = doc.AutoLists.Count() - 1; i >= 0; --i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        if (representativeOf(list) != list) doc.AutoLists.DeleteAndFree(i);
    }
    doc.ListsRenumberPending = 1;
}

void FixUpSymbolBullets(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    for (int i = 0; i < doc.AutoLists.Count(); ++i) {
        auto* list = static_cast<TAutoList*>(doc.AutoLists[i]);
        for (int k = 0; k < list->UsedLevelCount(); ++k) {
            TListLevel& level = list->Levels[k];
            if (!IsBulletFormat(level.NumberFormat) || level.LevelText.empty() || level.LevelText[0] >= 256) continue;
            const int32_t font = level.CharFormat[cpFont];
            if (font == kUndefined || FontManager().RegFontCharset(font) != 2) continue;
            // Charset 2 is the Windows symbol charset; 0xB7 becomes 0xF0B7. Codes from 256 up were
            // passed over above, so a second run changes nothing.
            level.LevelText[0] = static_cast<wchar_t>(0xF000 + level.LevelText[0]);
        }
    }
}
