// The readers' shared operations on the open context: plain runs, imported styles, object marks, field
// instructions, list links and small conversions.
#include <cstring>
#include <vector>

#include "document/lists/AutoList.h"
#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "foundation/List.h"

namespace {

// The global character classes: 0 control bytes, 1 plain ASCII, 2 "\", "{" and "}", 3 bytes from 128 on.
struct TCharClasses {
    // Indexed by the unsigned byte value, so each byte has an entry and a lookup needs no range
    // check.
    uint8_t c[256];
    TCharClasses() {
        // Byte 127 falls into class 1 with the printable ASCII characters. The structural
        // characters get class 1 here too, until the next line corrects them.
        for (int i = 0; i < 256; ++i) c[i] = i < 32 ? 0 : i < 128 ? 1 : 3;
        // Has to follow the loop, which would set these three back to 1. With class 2 they end a
        // plain run, so PlainRunLength never skips over a brace or a backslash.
        c['\\'] = c['{'] = c['}'] = 2;
    }
};
const TCharClasses gClasses;

// The property numbers ResolveStyleToggles visits: these index CharFormat, where the marker is
// 129. The second list goes through GetParProp and SetParProp, where the marker is 127.
constexpr int kCharToggles[] = {2, 3, 4, 5, 9, 10, 11, 12, 13, 14};
constexpr int kParToggles[] = {6, 7, 8, 10, 13, 14};

// Upper case in code page 1252 (and Latin-1 for wide units below 256).
wchar_t Upper1252(wchar_t ch) {
    if (ch >= L'a' && ch <= L'z') return ch - 32;
    // 0xE9 becomes 0xC9. 0xF7 is the division sign, which would turn into the multiplication sign
    // 0xD7, and 0xFF stays because 0xDF is no capital of it.
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return ch - 32;
    return ch;
}

std::string UpperNarrow(const std::wstring& w) {
    std::string s;
    s.reserve(w.size());
    for (wchar_t ch : w) {
        const wchar_t u = Upper1252(ch);
        // One byte per unit, so the result is as long as the input; a unit from 256 on cannot be
        // narrowed and becomes a question mark.
        s.push_back(u < 256 ? static_cast<char>(u) : '?');
    }
    return s;
}

bool IsSwitchLetter(wchar_t ch) {
    // The test above 96 takes in lower case and also everything beyond ASCII, so accented letters
    // stay inside their word. Blanks, digits, quotes and backslashes end a run.
    return (ch >= L'A' && ch <= L'Z') || ch > 96;
}

// Every run of switch letters outside double quotes that spells a switch of another language takes its canonical
// spelling; replaced from the end so that earlier positions stay.
void CanonicalizeSwitches(std::wstring& text) {
    struct TRun {
        size_t start, length;
    };
    std::vector<TRun> runs;
    // Quoted arguments such as file names must keep their spelling. After a quote that is not
    // closed, the rest of the text is left alone.
    bool quoted = false;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == L'"') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && IsSwitchLetter(text[i])) {
            size_t j = i;
            while (j < text.size() && IsSwitchLetter(text[j]) && text[j] != L'"') ++j;
            runs.push_back({i, j - i});
            i = j;
            continue;
        }
        ++i;
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        // The narrow upper-case copy serves only the lookup; a run the table does not know keeps
        // its original characters.
        const char* canonical = CanonicalSwitchSpelling(UpperNarrow(text.substr(it->start, it->length)));
        if (canonical) text.replace(it->start, it->length, std::wstring(canonical, canonical + std::strlen(canonical)));
    }
}

// Creates the field and writes its start mark at the end of CurPar; the end mark comes later, from
// CloseOpenObjects if the field is still listed in OpenObjects then. The type must already lie
// within the keyword table, which NormalizeFieldInstruction checks. Nil means that types 4 and 13
// are being skipped, as they are throughout headers and footers, and nothing was added to the
// document.
TField* StartField(TDocOpenContext& ctx, std::wstring text, int type, bool skipIndexAndToc) {
    TDoc& doc = *ctx.Doc;
    if ((skipIndexAndToc || doc.GetStateFlag(sfReadInHeaderFooter)) && (type == 4 || type == 13)) return nullptr;
    const char* keyword = FieldKeyword(type);
    // A question mark instead of a keyword leaves the leading word as the file spelled it.
    if (std::strcmp(keyword, "?") != 0) {
        size_t letters = 0;
        while (letters < text.size() && ((text[letters] >= L'A' && text[letters] <= L'Z') ||
                                         (text[letters] >= L'a' && text[letters] <= L'z')))
            ++letters;
        // An instruction without a leading word ("= 2+3") keeps its text as it is.
        if (letters > 0) text.replace(0, letters, std::wstring(keyword, keyword + std::strlen(keyword)));
    }
    CanonicalizeSwitches(text);
    TField* field = doc.CreateField(fkField, static_cast<uint8_t>(type), text);
    if (ctx.OpenObjects) ctx.OpenObjects->Add(field);
    if (type == 95 && ctx.FieldsToRemove) ctx.FieldsToRemove->Add(field);
    // The mark carries the field's handle, so the field must exist before its mark can be written.
    ctx.CurPar->AppendFieldMark(ckFieldStart, field->Handle());
    return field;
}

}  // namespace

bool IsCharToggleProp(int prop) {
    return (prop >= cpBold && prop <= cpDoubleStrike) || (prop >= cpSmallCaps && prop <= cpEngrave);
}

int32_t PlainRunLength(const uint8_t* buffer, int32_t count) {
    int32_t n = 0;
    // Four bytes from one load while four remain.
    while (n + 4 <= count) {
        // The copy avoids an unaligned read. The lowest byte of the word is buffer[n], so testing
        // from the low end follows the buffer's order: for the bytes "ab{c" the third test fails
        // and the result is n + 2.
        uint32_t word;
        std::memcpy(&word, buffer + n, 4);
        if (gClasses.c[word & 0xFF] != 1) return n;
        if (gClasses.c[(word >> 8) & 0xFF] != 1) return n + 1;
        if (gClasses.c[(word >> 16) & 0xFF] != 1) return n + 2;
        if (gClasses.c[word >> 24] != 1) return n + 3;
        n += 4;
    }
    while (n < count && gClasses.c[buffer[n]] == 1) ++n;
    return n;
}

// Searching from the end lets the later of two styles with the same source id win. A result of 0
// may be a real match or no match; callers cannot tell them apart.
int FindImportedStyle(const TStyleList& styles, int32_t sourceId) {
    for (int i = styles.Count() - 1; i >= 0; --i)
        if (styles.GetStyle(i)->SpareIndex == sourceId) return i;
    return 0;
}

void ResolveStyleLinks(TDocOpenContext& ctx) {
    TStyleList& styles = ctx.Doc->GetStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        TStyle* style = styles.GetStyle(i);
        // Next holds a source id before this line and a table index after it. The function must
        // therefore run once per import: a second pass would look up indexes as if they were
        // source ids.
        style->Next = FindImportedStyle(styles, style->Next);
        style->ParFormat.StyleIndex = static_cast<int16_t>(i);
    }
}

// Works in three steps that depend on each other: bases that point at themselves or past the table
// are dropped, then cycles are cut, then toggles are resolved along the repaired chains. Base must
// already be a table index, with -1 for none.
void FinishImportedStyles(TDocOpenContext& ctx) {
    TStyleList& styles = ctx.Doc->GetStyles();
    for (int i = 0; i < styles.Count(); ++i) {
        TStyle* style = styles.GetStyle(i);
        if (style->Base == i) style->Base = -1;
        if (style->Base >= styles.Count()) style->Base = -1;
    }
    // Cycles: a style derived from i whose base lies in i's own base chain goes back to Normal.
    for (int i = 0; i < styles.Count(); ++i) {
        TPooledList chain, derived;
        CollectBaseStyles(styles, i, *chain);
        styles.GetDerivedStyles(i, *derived, true);
        for (int d = 0; d < derived->Count(); ++d) {
            TStyle* style = styles.GetStyle(derived->IntAt(d));
            for (int c = 0; c < chain->Count(); ++c)
                if (style->Base == chain->IntAt(c)) {
                    style->Base = 0;
                    break;
                }
        }
        // A chain that meets itself (a cycle through i) is cut at i.
        TStyle* self = styles.GetStyle(i);
        // With style 3 based on 5 and 5 still based on 3, style 5 is in the chain of 3 and names 3
        // as its base, so style 3 goes back to 0. Style 0 itself gets -1, since 0 would make it
        // its own base.
        if (self->Base >= 0) {
            for (int c = 0; c < chain->Count(); ++c) {
                const TStyle* base = styles.GetStyle(chain->IntAt(c));
                if (base->Base == i) {
                    self->Base = i == 0 ? -1 : 0;
                    break;
                }
            }
        }
    }
    // Shared by all the calls below, so a style already resolved as somebody's base is not worked
    // on again.
    TPooledList done;
    for (int i = styles.Count() - 1; i >= 0; --i) ResolveStyleToggles(ctx, i, *done);
}

// Bases are resolved first, walking up the chain without recursion: from the root down.
void ResolveStyleToggles(TDocOpenContext& ctx, int index, TList& done) {
    TStyleList& styles = ctx.Doc->GetStyles();
    // An index outside the table is ignored, as is a style resolved earlier.
    if (index < 0 || index >= styles.Count() || done.Contains(TList::FromInt(index))) return;
    TPooledList chain;
    CollectBaseStyles(styles, index, *chain);
    std::vector<int> order;
    // The chain lists the nearest base first; read backwards it starts at the root, so each base
    // has real values before a style derived from it asks for them.
    for (int c = chain->Count() - 1; c >= 0; --c) order.push_back(chain->IntAt(c));
    order.push_back(index);
    for (int current : order) {
        if (done.Contains(TList::FromInt(current))) continue;
        TStyle* style = styles.GetStyle(current);
        TPooledList bases;
        CollectBaseStyles(styles, current, *bases);
        for (int p : kCharToggles) {
            if (style->CharFormat[p] != 129) continue;
            // The context's own format stands in when no base defines the property.
            int32_t inherited = ctx.CharFormat[p];
            // The nearest base with a defined value decides, and those further up are not asked.
            for (int b = 0; b < bases->Count(); ++b) {
                const int32_t v = styles.GetStyle(bases->IntAt(b))->CharFormat[p];
                if (v != kUndefined) {
                    inherited = v;
                    break;
                }
            }
            // The marker means the opposite of what is inherited: 1 becomes 0 and 0 becomes 1. The
            // mask drops bit 7, so an inherited 129 counts as 1 and gives 0.
            style->CharFormat[p] = (inherited & 0x7F) ^ 1;
        }
        for (int p : kParToggles) {
            // The same resolution for paragraph flags, whose marker is 127, the value
            // ToggleToParFlag makes of 129.
            if (GetParProp(style->ParFormat, p) != 127) continue;
            int32_t inherited = GetParProp(ctx.ParFormat, p);
            for (int b = 0; b < bases->Count(); ++b) {
                const TStyle* base = styles.GetStyle(bases->IntAt(b));
                if (!IsParPropUndefined(base->ParFormat, p)) {
                    inherited = GetParProp(base->ParFormat, p);
                    break;
                }
            }
            SetParProp(style->ParFormat, p, (inherited & 0x7F) ^ 1);
        }
        done.Add(TList::FromInt(current));
    }
}

// Looks only at the records that lead the paragraph. The first text byte or the first record with
// a width ends the search, so a start mark behind visible content is not reported.
bool ParHasObjectStart(TDocOpenContext& ctx, TField* object) {
    if (!ctx.CurPar || !object) return false;
    const uint8_t* p = ctx.CurPar->Content.Data();
    const int32_t n = ctx.CurPar->Content.Length();
    for (int32_t i = 0; i + kRecordSize <= n && p[i] == 0; i += kRecordSize) {
        const uint8_t kind = p[i + 1];
        if (!IsZeroWidthKind(kind)) return false;
        if (kind == ckFieldStart && static_cast<THandle>(RecordValue(p + i)) == object->Handle()) return true;
    }
    return false;
}

void CloseOpenObjects(TDocOpenContext& ctx) {
    if (ctx.OpenObjects) {
        // The object opened last is closed first, which keeps the end marks properly nested. Empty
        // entries are passed over.
        for (int i = ctx.OpenObjects->Count() - 1; i >= 0; --i) {
            auto* field = static_cast<TField*>((*ctx.OpenObjects)[i]);
            if (field) ctx.CurPar->AppendFieldMark(ckFieldEnd, field->Handle());
        }
        // Once the list is empty, another call writes no second set of end marks.
        ctx.OpenObjects->Clear();
    }
    ctx.Doc->Fields.Pack();
}

// Cleans the instruction, settles its type and hands both to StartField. Nil comes back for a
// blank instruction, an unknown first word, a type beyond the table or a type StartField skips.
TField* NormalizeFieldInstruction(TDocOpenContext& ctx, const std::wstring& text, uint8_t type, bool skipIndexAndToc) {
    std::wstring clean;
    clean.reserve(text.size());
    // Control characters are dropped, not replaced by blanks, so the text on both sides of one
    // joins up.
    for (wchar_t ch : text)
        if (ch >= 32 || ch == L'\t') clean.push_back(ch);
    const size_t first = clean.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return nullptr;
    clean = clean.substr(first, clean.find_last_not_of(L" \t") - first + 1);
    int fieldType = type;
    if (type == 255) {
        // Without a blank the whole text is the keyword, because substr accepts npos as its
        // length.
        const size_t space = clean.find(L' ');
        fieldType = FieldTypeOfKeyword(UpperNarrow(clean.substr(0, space)));
        if (fieldType < 0) return nullptr;
    }
    // A type passed in by the caller has not been looked up, so it is checked before it reaches
    // FieldKeyword.
    if (fieldType >= kFieldKeywordCount) return nullptr;
    return StartField(ctx, clean, fieldType, skipIndexAndToc);
}

// The last list with this number receives the link; false means there is no such list and nothing
// was stored.
bool AddListLink(TDocOpenContext& ctx, int32_t listId, int32_t link) {
    TList& lists = ctx.Doc->AutoLists;
    for (int i = lists.Count() - 1; i >= 0; --i) {
        auto* list = static_cast<TAutoList*>(lists[i]);
        if (list->ListNumber == listId) {
            list->LinkList->AddInt(link);
            return true;
        }
    }
    return false;
}

int32_t LanguageIdFromPrimary(int32_t value) {
    if (value == 0) {
        const int32_t language = DefaultCharFormat[cpLanguage];
        return language > 0 ? language : 1033;
    }
    // A bare primary language gets the default sublanguage, 1024: 9 becomes 1033 and 7 becomes
    // 1031. Other nonzero values are returned unchanged.
    if (value >= 1 && value <= 255) return value + 1024;
    return value;
}

std::string NormalizePathSlashes(std::string path) {
    // Both kinds of slash become one kind first, so a mixed pair collapses as well: "word/\media"
    // ends as "word\media".
    for (char& ch : path)
        if (ch == '/') ch = '\\';
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') {
            out.push_back('\\');
            ++i;  // one pass: "\\\\\\" becomes "\\\\"
            continue;
        }
        out.push_back(path[i]);
    }
    return out;
}

void InitCellFormat(TTableCell& cell) {
    // The reset must come first, since it would wipe the markers set below. Whatever the cell held
    // before is lost.
    cell = TTableCell{};
    cell.RightX = kUndefined;
    for (int32_t& inset : cell.Insets) inset = kUndefined;
    for (TCellBorder& border : cell.Borders) border.Color = static_cast<int32_t>(0xFF000000u);
    cell.BackColor = 0xFF000000u;
}
