// Word 97 lists: the LSTF definitions with their levels, the LFOs that paragraphs refer to (with their override
// levels), and the paragraph modifier that puts a paragraph in a list.
#include <algorithm>

#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/doc/DocReaderInternal.h"
#include "foundation/List.h"

namespace {

// One LVL at the cursor's position into level; the cursor moves past it. False when it does not fit.
bool ReadLevel(TWordReader& r, TByteReader& c, TListLevel& level, bool formatting) {
    const size_t at = c.Pos();
    // On false the cursor stays where it was, and a level whose text did not fit may already have
    // its numbers and formats filled in.
    if (!c.Fits(at, 28)) return false;
    const int32_t start = static_cast<int32_t>(c.U32At(at));
    const uint8_t nfc = c.U8At(at + 4), flags = c.U8At(at + 5), follow = c.U8At(at + 15);
    const uint8_t cbChpx = c.U8At(at + 24), cbPapx = c.U8At(at + 25);
    // The fixed 28 bytes are followed by cbPapx bytes, then cbChpx bytes, then a 2-byte character
    // count; the + 2 covers that count, so the read of it below stays in range.
    if (!c.Fits(at + 28, size_t(cbPapx) + cbChpx + 2)) return false;
    level.StartNumber = start;
    level.NumberFormat = nfc;
    // Two bits can give 3, which is held to 2.
    level.Justification = static_cast<uint8_t>(std::min(flags & 3, 2));
    level.Legal = (flags >> 2) & 1;
    level.NoRestart = (flags >> 3) & 1;
    level.Follow = std::min<uint8_t>(follow, 2);
    if (formatting) {
        TWordParState par;
        // Starting from all undefined leaves defined only what the level itself sets;
        // ApplyListToPar relies on this to tell which properties to lay over a paragraph.
        par.par = UndefinedParFormat;
        r.TabBaseStyle = -1;  // a level's tab changes start from no stops
        r.ApplyParSprm(c.Data() + at + 28, cbPapx, par, true, 0);
        level.ParFormat = par.par;
        TWordCharState chr;
        chr.Clear();
        r.ApplyCharSprm(c.Data() + at + 28 + cbPapx, cbChpx, chr);
        for (int prop = 0; prop < kCharPropCount; ++prop)
            level.CharFormat[prop] = chr.v[prop] == 128 || chr.v[prop] == 129 ? kUndefined : chr.v[prop];
    }
    size_t text = at + 28 + cbPapx + cbChpx;
    const uint16_t count = c.U16At(text);
    if (!c.Fits(text + 2, 2u * count)) return false;
    std::wstring w;
    for (uint16_t k = 0; k < count; ++k) {
        wchar_t ch = static_cast<wchar_t>(c.U16At(text + 2 + 2u * k));
        // Characters in the F000 to F0FF range keep only their low byte, so 0xF0B7 is stored as
        // 0xB7.
        if (ch >= 0xF000 && ch <= 0xF0FF) ch &= 0xFF;
        if (w.size() < 255) w.push_back(ch);
    }
    level.LevelText = w;
    // The move uses the count in the file, not the stored length: with 300 characters 255 are
    // kept, yet the cursor passes all 600 bytes, so the next level is read from its true start.
    c.Seek(text + 2 + 2u * count);
    return c.Ok();
}

}  // namespace

// Definitions are read first and held in Ctx.OwnedObjects; the LFOs then look them up by id, and
// only the copies made for LFOs go into Doc.AutoLists, where ApplyListToPar searches. The early
// returns leave Ctx.ListLinksRead as it was.
void TWordReader::ReadLists() {
    if (!Fib.word97) return;
    const uint64_t fcLst = Fib.Value[fibPlfLst], fcLfo = Fib.Value[fibPlfLfo], lcbLfo = Fib.Lcb[fibPlfLfo];
    if (Fib.Lcb[fibPlfLst] == 0 || lcbLfo == 0 || fcLfo <= fcLst || fcLfo > table_.size()) return;
    // The block runs up to the LFO table rather than for its own recorded length, because the
    // levels stand after the LSTF array.
    TByteReader lst(table_.data() + fcLst, static_cast<size_t>(fcLfo - fcLst));
    TByteReader lfo = Table(fibPlfLfo);
    if (lfo.Size() == 0) return;
    if (!Ctx.OwnedObjects) Ctx.OwnedObjects = NewList();
    std::vector<TAutoList*> defined;
    std::vector<int32_t> ids;
    const uint16_t cLst = lst.U16At(0);
    // With two lists the levels begin at 2 + 2 * 28 = 58.
    const size_t levelsAt = 2 + size_t(cLst) * 28;
    if (!lst.Fits(2, size_t(cLst) * 28)) return;
    lst.Seek(levelsAt);
    for (uint16_t i = 0; i < cLst; ++i) {
        auto* list = new TAutoList;
        Ctx.OwnedObjects->Add(list);
        const size_t at = 2 + size_t(i) * 28;
        ids.push_back(static_cast<int32_t>(lst.U32At(at)));
        list->ListNumber = ids.back();
        list->Simple = lst.U8At(at + 26) & 1;
        const int levels = list->Simple ? 1 : kListLevelCount;
        bool ok = true;
        for (int l = 0; l < levels && ok; ++l) ok = ReadLevel(*this, lst, list->Levels[l], true);
        defined.push_back(list);
        // The levels of all lists lie end to end, so after one that fails the start of the next
        // list's levels is unknown. The failed list stays in defined with what was read.
        if (!ok) break;
    }
    // The claimed count is held to what the table has room for: 40 bytes give at most 2 entries,
    // whatever the header says.
    const uint32_t count = std::min<uint32_t>(lfo.U32At(0), static_cast<uint32_t>(lfo.Size() / 16));
    // A second reader walks the override data behind the entries, while lfo is read by fixed
    // offsets.
    TByteReader data = lfo;
    data.Seek(std::min<size_t>(4 + size_t(count) * 16, lfo.Size()));
    for (uint32_t j = 0; j < count && data.Ok(); ++j) {
        const int32_t lsid = static_cast<int32_t>(lfo.U32At(4 + size_t(j) * 16));
        const uint8_t overrides = lfo.U8At(4 + size_t(j) * 16 + 12);
        struct TOverride {
            int32_t start;
            uint8_t flags;
            TListLevel level;
        };
        std::vector<TOverride> levels;
        for (uint8_t k = 0; k < overrides && data.Ok(); ++k) {
            while (data.Remaining() >= 4 && data.U32At(data.Pos()) == 0xFFFFFFFFu) data.Skip(4);
            // Braces evaluate left to right, so the start is read before the flags; with the 3
            // bytes skipped next, an override head takes 8 bytes.
            TOverride o{static_cast<int32_t>(data.U32()), data.U8(), {}};
            data.Skip(3);
            if ((o.flags & 0x20) && !ReadLevel(*this, data, o.level, true)) break;
            levels.push_back(o);
        }
        TAutoList* source = nullptr;
        // Searched from the end, so of definitions sharing an id the last one counts.
        for (size_t i = ids.size(); i-- > 0;)
            if (ids[i] == lsid) {
                source = defined[i];
                break;
            }
        // The overrides of this LFO have been read by now, so data already stands at the next
        // one's.
        if (!source) continue;
        // An LFO that overrides a start number gets its own copy of the list without AddListLink
        // being tried.
        const bool startAt = std::any_of(levels.begin(), levels.end(), [](const TOverride& o) { return o.flags & 0x10; });
        if (!startAt && AddListLink(Ctx, lsid, static_cast<int32_t>(j))) continue;
        auto* list = new TAutoList;
        list->Assign(*source);
        list->ListNumber = lsid;
        // Links are zero-based, while paragraphs number LFOs from 1: ilfo 3 finds link 2.
        list->LinkList->AddInt(static_cast<int32_t>(j));
        for (const TOverride& o : levels) {
            TListLevel& level = list->Levels[std::min(8, o.flags & 0x0F)];
            // A full level brings its own start number, so o.start counts only when 0x20 is clear.
            if (o.flags & 0x20) {
                level.StartNumber = o.level.StartNumber;
                level.NumberFormat = o.level.NumberFormat;
                level.Justification = o.level.Justification;
                level.Legal = o.level.Legal;
                level.Follow = o.level.Follow;
                level.CharFormat = o.level.CharFormat;
                level.ParFormat = o.level.ParFormat;
                level.LevelText = o.level.LevelText;
            } else if (o.flags & 0x10) {
                level.StartNumber = o.start;
            }
        }
        Doc.AutoLists.Add(list);
    }
    Ctx.ListLinksRead = true;
}

// sprmPIlfo: the list whose links hold the LFO's number; the level's paragraph format is laid in, the list set.
void TWordReader::ApplyListToPar(TWordParState& state, uint16_t ilfo) {
    // Zero takes the paragraph out of its list; property 18 otherwise holds the list's handle.
    if (ilfo == 0) {
        SetParProp(state.par, 18, 0);
        return;
    }
    TList& lists = Doc.AutoLists;
    for (int i = lists.Count() - 1; i >= 0; --i) {
        auto* list = static_cast<TAutoList*>(lists[i]);
        bool linked = false;
        for (int k = 0; k < list->LinkList->Count() && !linked; ++k) linked = list->LinkList->IntAt(k) == ilfo - 1;
        if (!linked) continue;
        // The level is the one in state at this moment; an undefined one counts as 0.
        const int32_t levelProp = GetParProp(state.par, 19);
        const int level = std::clamp(levelProp == kUndefined ? 0 : levelProp, 0, 8);
        const TParFormatRec& from = list->Levels[level].ParFormat;
        for (int prop = 23; prop >= 0; --prop) {
            // Undefined properties leave the paragraph's own values standing, and 19 is skipped so
            // that the paragraph keeps its level.
            if (prop == 19 || prop == 20 || prop == 17 || IsParPropUndefined(from, prop)) continue;
            CopyParProp(state.par, prop, from);
        }
        // Set after the loop, which does not skip 18 and could otherwise overwrite the handle.
        SetParProp(state.par, 18, static_cast<int32_t>(list->Handle()));
        return;
    }
}
