// The RTF reader's objects in the text: fields, bookmarks, notes, headers and footers, note separators, index
// entries and the Unicode alternatives \ud and \upr.
#include <algorithm>
#include <vector>
#include <cstring>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldInstr.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "formats/DocOpen.h"
#include "formats/ImportHelpers.h"
#include "formats/rtf/RtfGroupWalker.h"
#include "formats/rtf/RtfReaderInternal.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Constants.h"

namespace {

constexpr uint8_t kFieldXe = 4, kFieldIncludePicture = 67, kFieldPrivate = 77;

// Offsets of the records in a paragraph's stream, walked item by item (a text byte is never 0, a record is).
std::vector<int32_t> RecordOffsets(const TPar& par) {
    std::vector<int32_t> out;
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    for (int32_t at = 0; at < n;) {
        // A zero byte with fewer than 7 bytes left is stepped over like text, so each offset
        // returned has a whole record behind it. With three text bytes, a record and one more
        // byte, the result is the single offset 3, and the walk goes on at 10.
        if (p[at] == 0 && at + 7 <= n) {
            out.push_back(at);
            at += 7;
        } else {
            ++at;
        }
    }
    return out;
}

// A record is a zero byte, the kind at +1 and a four-byte handle at +2, 7 bytes in all. The offset
// must come from RecordOffsets, because nothing here checks it against the stream's length.
uint8_t RecordKind(const TPar& par, int32_t at) {
    return par.Content.Data()[at + 1];
}

THandle RecordHandle(const TPar& par, int32_t at) {
    int32_t value;
    // The handle can sit at any stream offset, so it is copied out rather than read through an
    // unaligned pointer.
    std::memcpy(&value, par.Content.Data() + at + 2, 4);
    return static_cast<THandle>(value);
}

// The offset of the field's object-start record in the paragraph, -1 when it holds none.
int32_t StartRecordOf(const TPar& par, const TField& field) {
    for (int32_t at : RecordOffsets(par))
        if (RecordKind(par, at) == ckFieldStart && RecordHandle(par, at) == field.Handle()) return at;
    return -1;
}

// Does nothing when the start lies in another paragraph.
void RemoveStartRecord(TPar& par, const TField& field) {
    const int32_t at = StartRecordOf(par, field);
    if (at < 0) return;
    par.Content.Delete(at, 7);
    par.ContentChanged();
}

// An empty HYPERLINK takes the picture before it as its result: the nearest shape record before the field's
// start, unless the end of another HYPERLINK lies between them, moves to the paragraph's end.
bool MovePictureIntoLink(TPar& par, const TField& field) {
    const int32_t start = StartRecordOf(par, field);
    if (start < 0) return false;
    // The offsets are taken once. The loop returns straight after its first change to the stream,
    // so it never uses a stale one.
    const std::vector<int32_t> records = RecordOffsets(par);
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (*it >= start) continue;
        const uint8_t kind = RecordKind(par, *it);
        if (kind == ckFieldEnd) {
            const TField* other = ObjectOf<TField>(RecordHandle(par, *it));
            if (other && other->Kind == fkField && other->Type == ftHyperlink) return false;
        }
        if (kind != ckAnchoredObject) continue;
        // The record is copied first because Delete takes its bytes out of the stream. Removing it
        // ahead of the field's start moves that start down by 7, and appending puts the picture
        // behind it. With the picture at 0 and the start at 7, the start ends up at 0 and the
        // picture at 7, where the end mark that ReadField appends later will enclose it.
        uint8_t rec[7];
        std::memcpy(rec, par.Content.Data() + *it, 7);
        par.Content.Delete(*it, 7);
        par.Content.AppendBuffer(rec, 7);
        par.RebuildClasses();
        par.ContentChanged();
        return true;
    }
    return false;
}

// A 1 x 1 white PNG.
const uint8_t kWhitePixelPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
    0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8, 0xFF, 0xFF, 0x3F, 0x00, 0x05, 0xFE, 0x02, 0xFE, 0xA7,
    0x35, 0x81, 0x84, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

}  // namespace

// ---- fields

void TRtfReader::ReadField() {
    // A field in skipped text, or nested in another field's instruction, is passed over whole, so
    // it leaves neither marks nor a field object.
    if (SkipText || (Flags & rfFieldInstruction)) {
        SkipGroupFromInside();
        return;
    }
    // Field is the one slot through which ReadFieldInstruction hands its result back. It is
    // emptied here because that method ignores an instruction when the slot is filled, and the
    // outer field is put back at the end, so fields can nest.
    TField* saved = Field;
    Field = nullptr;
    // A table of contents turns this flag on while its result is read. The old value comes back at
    // the end, so the flag does not outlast that field, yet stays on for the rest of an enclosing
    // one.
    const uint16_t savedFilter = Flags & rfHyperlinkFilter;
    // These three values are compared after the body is read. The result counts as empty only if
    // the paragraph, its character count and the number of paragraphs are all unchanged.
    const int32_t startPars = Doc.GetParCount() + (StoryPars ? StoryPars->Count() : 0);
    TPar* startPar = Par;
    const int32_t startChars = Par->GetCharCount();
    PushState();
    ReadGroupBody(false);
    // The state is popped before the result is patched up, so the CharFormat used below is the one
    // around the field, not the one inside it.
    PopState();
    TField* field = Field;
    // Without an instruction that yielded a field there is no start to match, so no end mark is
    // written either.
    if (field) {
        const bool empty = Par == startPar && Par->GetCharCount() == startChars &&
                           Doc.GetParCount() + (StoryPars ? StoryPars->Count() : 0) == startPars;
        bool dropped = false;
        if (empty) {
            switch (field->Type) {
                case ftSymbol: {
                    const TSymbolInstr symbol = ParseSymbolInstr(field->Instruction);
                    // Codes below 32 become a space, so a code of 9 is written as 32.
                    const int32_t code = std::max(symbol.Code, 32);
                    const int32_t font = symbol.Font.empty()
                                             ? CharFormat[cpFont]
                                             : FontManager().GetFontIndexW(symbol.Font, DefaultCharset(), true);
                    Par->AppendCharProp(cpFont, font);
                    // Codes from 256 up go in as one 16-bit character and lower ones as a single
                    // byte: 183 is a byte, 61623 a Unicode character.
                    if (code >= 256) {
                        Par->AppendUnicodeChar(static_cast<uint16_t>(code));
                    } else {
                        const char b = static_cast<char>(code);
                        Par->AppendText(std::string_view(&b, 1));
                    }
                    // The surrounding font is set again, since the record before the symbol would
                    // otherwise govern the text after the field too.
                    Par->AppendCharProp(cpFont, CharFormat[cpFont]);
                    break;
                }
                case kFieldIncludePicture: {
                    // An empty picture field gets a placeholder shape. Its natural size is set to
                    // 1440 each way explicitly and does not follow from the one-pixel image.
                    auto* shape = new TShape(&Doc);
                    shape->Picture->AttachFile(std::string(), kWhitePixelPng, sizeof kWhitePixelPng);
                    shape->Picture->SetKind(pkPng);
                    shape->Props->NaturalWidth = shape->Props->NaturalHeight = 1440;
                    Doc.AddShape(shape);
                    Par->AppendObjectChar(ckAnchoredObject, shape->Handle());
                    break;
                }
                case kFieldPrivate:
                    // Only the start record is removed here. The shared code below deletes the
                    // field itself and writes no end mark for it.
                    RemoveStartRecord(*Par, *field);
                    dropped = true;
                    break;
                case ftHyperlink: {
                    const int32_t n = Par->GetCharCount();
                    // The tests run left to right: n > 0 keeps the class lookup off index -1, and
                    // the search for a picture is tried only when the last character has class 10.
                    // If any of them fails, the link is dropped, start record and all.
                    dropped = !(n > 0 && Par->GetCharClass(n - 1) == 10 && MovePictureIntoLink(*Par, *field));
                    if (dropped) RemoveStartRecord(*Par, *field);
                    break;
                }
                // An index entry has no visible result, so it must not get the question mark that
                // the default case gives.
                case kFieldXe: break;
                default: Par->AppendText("?"); break;
            }
        }
        // The field leaves the open list before it may be deleted below, so the list never holds a
        // dangling pointer.
        if (Ctx.OpenObjects) Ctx.OpenObjects->Remove(field);
        if (dropped) {
            Doc.Fields.Remove(field);
            delete field;
        } else {
            TPar* target = Par;
            const bool single = !StoryPars && Doc.GetParCount() == 1;
            // An empty current paragraph usually means that the result ended with a paragraph end.
            // The end mark then goes to the paragraph before, so the field does not spill over:
            // with the cursor in empty paragraph 5, it lands in paragraph 4. The first paragraph
            // of a list, or one not found there, keeps the mark itself.
            if (Par->GetCharCount() == 0 && !single && field->Type != kFieldXe) {
                TList& pars = StoryPars ? *StoryPars : Doc.Pars;
                const int at = pars.IndexOf(Par);
                if (at > 0) target = static_cast<TPar*>(pars[at - 1]);
            }
            target->AppendFieldMark(ckFieldEnd, field->Handle());
        }
    }
    Flags = static_cast<uint16_t>((Flags & ~rfHyperlinkFilter) | savedFilter);
    Field = saved;
}

void TRtfReader::ReadFieldInstruction() {
    const uint16_t saved = Flags;
    Flags |= rfFieldInstruction;
    std::wstring text;
    ReadGroupText(nullptr, &text, 0);
    // Only the instruction bit returns to its old value. Other flags changed while the text was
    // read stay as they are.
    Flags = static_cast<uint16_t>((Flags & ~rfFieldInstruction) | (saved & rfFieldInstruction));
    Skip(1);
    // The test comes after the text is read, so the input has moved past the second instruction
    // even though the first one wins.
    if (Field) return;  // a second instruction in one field
    // The result may be null, in which case ReadField closes nothing.
    Field = NormalizeFieldInstruction(Ctx, text, 255, (Flags & rfInHeaderFooter) != 0);
    if (Field && Field->Type == ftToc) Flags |= rfHyperlinkFilter;
}

// ---- bookmarks: names compare as wide text, whatever code page each end was written in

void TRtfReader::ReadBookmarkStart() {
    std::wstring name;
    // The name is read before any test, so the cursor has passed the group even when the bookmark
    // is dropped.
    ReadStringDestination(nullptr, &name);
    // The first bookmark of a name wins. A later start with the same name adds no field, and
    // bookmarks in headers and footers are left out.
    if (name.empty() || (Flags & rfInHeaderFooter) || BookmarkNames.count(name)) return;
    auto* field = new TField;
    field->Kind = fkBookmark;
    field->Instruction = name;
    Doc.Fields.Add(field);
    // ReadBookmarkEnd finds the bookmark by name in this list, so it must stay there until its end
    // is met.
    if (Ctx.OpenObjects) Ctx.OpenObjects->Add(field);
    Par->AppendFieldMark(ckFieldStart, field->Handle());
    BookmarkNames.insert(name);
}

void TRtfReader::ReadBookmarkEnd() {
    std::wstring name;
    ReadStringDestination(nullptr, &name);
    if (SkipText || !Ctx.OpenObjects) return;
    // The search runs from the newest entry back. The list holds fields as well as bookmarks,
    // hence the test of the kind, and an end without an open start is ignored.
    for (int i = Ctx.OpenObjects->Count() - 1; i >= 0; --i) {
        auto* field = static_cast<TField*>((*Ctx.OpenObjects)[i]);
        if (field->Kind != fkBookmark || field->Instruction != name) continue;
        TPar* target = Par;
        // An end at the head of an empty paragraph belongs to the text before it and goes to the
        // previous paragraph. When the bookmark starts in this very paragraph the end must stay
        // here, or it would come before its own start.
        if (Par->GetCharCount() == 0 && !ParHasObjectStart(Ctx, field)) {
            TList& pars = StoryPars ? *StoryPars : Doc.Pars;
            const int at = pars.IndexOf(Par);
            if (at > 0) target = static_cast<TPar*>(pars[at - 1]);
        }
        target->AppendFieldMark(ckFieldEnd, field->Handle());
        Ctx.OpenObjects->Delete(i);
        return;
    }
}

// ---- notes, headers and footers: read into paragraph lists of their own

void TRtfReader::ReadFootnote() {
    // Notes do not nest and do not occur in headers or footers; such a group is passed over whole.
    if (Doc.GetStateFlag(sfReadOutsideMain) || SkipText || (Flags & (rfInNote | rfInHeaderFooter))) {
        SkipGroupFromInside();
        return;
    }
    TStateFlagScope tables(Doc, sfReadNoTables, false);
    Flags |= rfInNote;
    PushState();
    // The note may hold tables of its own, which use the same row and cell members. Saving them
    // lets a note inside a table cell return to the outer row where it stood.
    const TRtfTableContext table = SaveTableContext();

    auto* reference = new TField;
    reference->Kind = fkNoteReference;
    // The reference has to enclose one character, so an empty paragraph gets the mark first.
    // Without it the index Count - 1 below would be -1.
    if (Par->GetCharCount() == 0) AppendSpecial(scNoteReference);
    // Bit 1 tells a note-reference mark from ordinary text used as the mark. In "word*" followed
    // by a note, the reference encloses the asterisk and the bit stays clear.
    if (Par->GetCharClass(Par->GetCharCount() - 1) == scNoteReference) reference->Flags |= 1;
    Doc.Fields.Add(reference);
    // The reference encloses the mark: its start before the last character, its end after it.
    {
        // Character positions and stream offsets differ, because the stream also holds 7-byte
        // records, so the position is converted before inserting.
        const int32_t at = Par->CharToStreamOffset(Par->GetCharCount() - 1);
        InsertFormatRecord(Par->Content, at, ckFieldStart, static_cast<int32_t>(reference->Handle()));
        Par->ContentChanged();
        Par->AppendFieldMark(ckFieldEnd, reference->Handle());
    }

    TPar* savedPar = Par;
    TList* savedStory = StoryPars;
    TList* notePars = BeginStory();
    auto* body = new TField;
    body->Kind = fkNoteBody;
    // Reference and body point at each other, which ties the mark in the text to a story kept
    // elsewhere.
    body->Partner = reference;
    reference->Partner = body;
    Doc.Fields.Add(body);
    Par->AppendFieldMark(ckFieldStart, body->Handle());

    ReadGroupBody(false);

    // The last paragraph is taken out of any table and given its paragraph end before the body's
    // end mark, so the mark encloses the complete text.
    Par->Format.InTable = 0;
    Par->AppendParEnd();
    Par->AppendFieldMark(ckFieldEnd, body->Handle());

    // The flag is tested only after the body, so that a word inside the note's group can still
    // turn it into an endnote.
    const bool endnote = Flags & rfEndnoteNext;
    if (endnote) {
        body->Endnote = 1;
        reference->Endnote = 1;
    }
    // The story is held by reference to its slot and created on first use: slot 0 takes footnotes,
    // slot 1 endnotes. Every note of a kind is appended to the same list.
    TList*& story = Ctx.ExtraStories[endnote ? 1 : 0];
    if (!story) story = new TList;
    story->AddList(*notePars);
    // The paragraphs now belong to the story, and only the list that carried them is deleted.
    delete notePars;
    StoryPars = savedStory;
    Par = savedPar;
    Ctx.CurPar = savedPar;
    RestoreTableContext(table);
    PopState();
    // Clearing rfInNote is enough, since the method does not start while it is set. Clearing
    // rfEndnoteNext makes the next note a footnote unless it is set again.
    Flags &= static_cast<uint16_t>(~(rfInNote | rfEndnoteNext));
}

// A story of its own (a note, a header or footer) read from here on, starting with one default paragraph.
TList* TRtfReader::BeginStory() {
    // The caller must save Par and StoryPars beforehand and restore them, along with the context's
    // CurPar, afterwards. It also has to delete the returned list once the paragraphs are handed
    // on.
    auto* pars = new TList;
    StoryPars = pars;
    auto* first = new TPar(&Doc);
    // The story starts from the default paragraph format, so the surrounding paragraph's indents
    // or table membership do not carry into it.
    first->Format = DefaultParFormat;
    first->Format.WidowControl = static_cast<int8_t>(Doc.DefaultWidowControl);
    pars->Add(first);
    Par = first;
    Ctx.CurPar = first;
    return pars;
}

void TRtfReader::ReadHeaderFooter(int slot) {
    // Headers are not taken while the document is reading a table, nor inside a note or another
    // header.
    if (Doc.GetStateFlag(sfReadOutsideMain) || Doc.GetStateFlag(sfReadInTable) ||
        (Flags & (rfInNote | rfInHeaderFooter))) {
        SkipGroupFromInside();
        return;
    }
    TStateFlagScope tables(Doc, sfReadNoTables, false);
    Flags |= rfInHeaderFooter;
    PushState();
    const TRtfTableContext table = SaveTableContext();
    TPar* savedPar = Par;
    TList* savedStory = StoryPars;
    TList* pars = BeginStory();
    auto* field = new TField;
    field->Kind = fkHeaderFooter;
    Par->AppendFieldMark(ckFieldStart, field->Handle());

    ReadGroupBody(false);

    if (pars->Count() > 1 && !static_cast<TPar*>((*pars)[pars->Count() - 2])->Format.InTable) {
        auto* last = static_cast<TPar*>(pars->Last());
        // The trailing empty paragraph after the final paragraph end goes; its records were only formats.
        pars->DeleteLast();
        delete last;
    }
    if (pars->Count() > 0) {
        Doc.Fields.Add(field);
        auto* last = static_cast<TPar*>(pars->Last());
        last->Format.InTable = 0;
        const int32_t n = last->GetCharCount();
        // A paragraph end (class 2) is added only when the text lacks one. The test for zero comes
        // first, so the lookup never gets index -1.
        if (n == 0 || last->GetCharClass(n - 1) != 2) last->AppendParEnd();
        last->AppendFieldMark(ckFieldEnd, field->Handle());
        if (Section->HeadersFooters[slot]) {
            // A second header for one slot: the earlier one keeps its story, the section takes the new one.
        }
        Section->HeadersFooters[slot] = field;
        // Headers and footers of every section share extra story 2. A section reaches its own part
        // through the field in its slot, whose marks enclose the paragraphs.
        TList*& story = Ctx.ExtraStories[2];
        if (!story) story = new TList;
        story->AddList(*pars);
    } else {
        delete field;
    }
    delete pars;
    StoryPars = savedStory;
    Par = savedPar;
    Ctx.CurPar = savedPar;
    RestoreTableContext(table);
    PopState();
    Flags &= static_cast<uint16_t>(~rfInHeaderFooter);
}

// The group's content is not kept; all that matters is whether a separator mark occurs in it, at
// whatever depth the walk enters.
void TRtfReader::ReadNoteSeparator(int index) {
    bool hasMark = false;
    TRtfGroupWalker<TRtfReader> walk(*this);
    for (bool done = false; !done;) {
        switch (walk.Next()) {
            case giWord: {
                const int word = LookupRtfControlWord(walk.Word());
                if (word == rw_chftnsep || word == rw_chftnsepc) hasMark = true;
                break;
            }
            case giOpen: walk.Enter(); break;
            case giEnd:
                Skip(1);
                done = true;
                break;
            case giEndOfData: done = true; break;
            default: break;
        }
    }
    // Without a mark the separator's bit is cleared: bit 1 for \ftnsep, bit 2 for any other index
    // passed in. A value of 3 becomes 2 after a \ftnsep group without a mark.
    if (!hasMark) Doc.NoteSeparators &= static_cast<uint8_t>(~(index == rw_ftnsep ? 1 : 2));
}

// ---- index entries

namespace {

// The bytes an index entry keeps of its text: control bytes are left out.
bool IsPrintable(uint8_t c) {
    // Bytes from 128 up are kept as well, since they can be letters in the font's code page.
    return c >= 32;
}

}  // namespace

void TRtfReader::ReadIndexEntry() {
    if (SkipText || (Flags & (rfFieldInstruction | rfInHeaderFooter))) {
        SkipGroupFromInside();
        return;
    }
    std::wstring text, reading, range, crossRef, switches;
    // Text goes wherever this points. \yxe redirects it to the reading, so whatever follows that
    // word no longer adds to the entry's text.
    std::wstring* target = &text;
    auto appendNarrow = [&](const uint8_t* p, size_t n) {
        target->append(CodePageToWide(std::string_view(reinterpret_cast<const char*>(p), n), CurrentFontCodePage()));
    };
    TRtfGroupWalker<TRtfReader> walk(*this);
    for (bool done = false; !done;) {
        switch (walk.Next()) {
            case giText:
                ForEachKeptRun(walk.Text(), walk.TextLength(), IsPrintable, appendNarrow);
                break;
            case giByte: {
                const uint8_t b = walk.Byte();
                appendNarrow(&b, 1);
                break;
            }
            case giSymbol: {
                const uint8_t b = walk.Byte();
                if (b == ':' || b == '\\' || b == '{' || b == '}') target->push_back(static_cast<wchar_t>(b));
                break;
            }
            case giWord: {
                const TRtfTokenRec& token = walk.Word();
                const int index = LookupRtfControlWord(token);
                // Switches are gathered apart and appended last, wherever in the group the words
                // stand.
                if (index == rw_bxe) switches += L" \\b";
                else if (index == rw_ixe) switches += L" \\i";
                else if (index == rw_yxe) target = &reading;
                else if (index == rw_u) {
                    // The parameter may be written as a negative 16-bit number, and the cast
                    // brings it back into range: -10179 becomes 55357.
                    target->push_back(static_cast<wchar_t>(static_cast<uint16_t>(RtfTokenParam(token))));
                    SkipUnicodeFallback();
                } else {
                    // Other words still take effect, because a font change decides the code page
                    // in which the following bytes are decoded.
                    HandleWord(token, index);
                }
                break;
            }
            case giOpen: {
                const int index = LookupDestination();
                if (index == rw_rxe || index == rw_txe) {
                    // The lookup left the cursor on the brace. The brace, any \* and the word
                    // itself are consumed here, so that ReadStringDestination begins at the
                    // destination's text.
                    Skip(1);
                    while (Ensure(1) && (*In.Cur == '\\' && PeekAt(1) == '*')) Skip(2);
                    TRtfTokenRec token;
                    ScanWord(token);
                    ReadStringDestination(nullptr, index == rw_rxe ? &range : &crossRef);
                } else if (index != kRtfNoWord || IsRtfIgnorableGroup(reinterpret_cast<const char*>(In.Cur),
                                                                      reinterpret_cast<const char*>(In.End))) {
                    SkipGroup();
                } else {
                    // A plain group only carries formatting, so its text adds to the entry. It
                    // gets a state of its own, which the giClose case pops.
                    EnterTextGroup(walk);
                }
                break;
            }
            case giClose: PopState(); break;
            case giEnd:
                Skip(1);
                done = true;
                break;
            case giEndOfData: done = true; break;
        }
    }
    // If the input ends inside nested groups, their states are still on the stack. One pop for
    // each open level restores the balance, so ending two groups deep takes two pops.
    for (int64_t i = walk.Depth(); i > 0; --i) PopState();
    // An entry without text creates no field, even if it has a range or a cross-reference.
    if (text.empty()) return;
    // The parts are quoted and escaped, so a quote in the text cannot end the argument early. Text
    // Apple with cross-reference Fruit and \bxe gives XE "Apple" \t "Fruit" \b.
    std::wstring instr = L"XE \"" + EscapeFieldText(text) + L"\"";
    if (!range.empty()) instr += L" \\r \"" + EscapeFieldText(range) + L"\"";
    if (!crossRef.empty()) instr += L" \\t \"" + EscapeFieldText(crossRef) + L"\"";
    if (!reading.empty()) instr += L" \\y \"" + EscapeFieldText(reading) + L"\"";
    instr += switches;
    auto* field = new TField;
    field->Kind = fkField;
    field->Type = kFieldXe;
    field->Instruction = instr;
    Doc.Fields.Add(field);
    // Both marks are written at once, so the field never has to enter the list of open objects.
    Par->AppendFieldMark(ckFieldStart, field->Handle());
    Par->AppendFieldMark(ckFieldEnd, field->Handle());
}

// ---- Unicode alternatives

void TRtfReader::ReadUnicodeGroup() {
    PushState();
    while (Ensure(1)) {
        const uint8_t c = *In.Cur;
        if (c == '}') {
            Skip(1);
            break;
        }
        if (c == '{') {
            // Word nests the Unicode text in a plain group of its own: such a group is read, not skipped.
            if (LookupDestination() != kRtfNoWord)
                ReadNestedDestination();
            else if (IsRtfIgnorableGroup(reinterpret_cast<const char*>(In.Cur), reinterpret_cast<const char*>(In.End)))
                SkipGroup();
            else
                ReadGroup(true);
        } else if (AtControlWord()) {
            TRtfTokenRec token;
            // HandleWord takes the token by reference, and the scan in its second argument fills
            // it before the call begins.
            HandleWord(token, ScanControlWord(token));
        } else if (c == '\\') {
            // A control symbol is two bytes long, but a backslash may be the last byte of the
            // input, so the step is limited to what is there.
            Skip(std::min<size_t>(2, Avail()));
        } else {
            Skip(1);
        }
        MaybeRefill();
    }
    PopState();
}

// The group holds the same text twice: first a plain version, which is skipped, then a Unicode
// destination, which is read. Reading both would double the text.
void TRtfReader::ReadUprGroup() {
    while (Ensure(1) && *In.Cur != '{' && *In.Cur != '}') Skip(1);
    // PeekAt gives -1 at the end of the input, so a cut-off or empty group falls through both
    // brace tests without reading anything.
    if (PeekAt(0) == '{') SkipGroup();
    while (Ensure(1) && (*In.Cur == ' ' || *In.Cur == '\r' || *In.Cur == '\n')) Skip(1);
    if (PeekAt(0) == '{') {
        const int index = LookupDestination();
        // A second group that opens with no known destination word is skipped as well, and the
        // text then has neither version.
        if (index != kRtfNoWord)
            ReadDestination(index);
        else
            SkipGroup();
    }
    // The rest up to \upr's own closing brace.
    SkipGroupFromInside();
}
