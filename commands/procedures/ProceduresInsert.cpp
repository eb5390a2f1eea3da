// Inserting the date or the time in the language at the caret, and duplicating the selection behind itself.
#include <string>

#include <windows.h>

#include <vector>

#include "foundation/CommandIds.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/Procedures.h"
#include "commands/procedures/ParInTable.h"
#include "document/fields/FieldInstr.h"
#include "editing/commands/PictureShapes.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/CompareLocale.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "document/fields/DatePicture.h"
#include "document/fields/DateTimeLocale.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/SoundEvents.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/SelInstances.h"

namespace {

constexpr uint8_t kDateFieldType = 31;
constexpr uint8_t kTimeFieldType = 32;

// The picture of a format index; an index the language does not have falls back to its first date or time.
std::string DateTimePictureOf(const TLangDateTimeFormatInfo& info, int32_t language, int32_t index, bool time) {
    // The index is checked against the formats of this language, since one chosen for another
    // language may lie beyond them.
    if (index >= 0 && index < info.FormatCount()) return info.Pattern(index);
    return FirstDateTimeFormat(language, time ? 2 : 1);
}

constexpr int32_t kSmartSpacingDrop = 0x40;

// The buffer receives wide characters, and ifUnicode tells the operation to read it that way. It
// is a local passed by address, so it has to last until RunOperation returns.
void TypeWide(TDoc& doc, const std::wstring& text) {
    TMemory buffer;
    buffer.AppendWideString(text);
    RunOperation(doc, TTypeTextArgs{.text = &buffer, .flags = ifUnicode});
}

void TypeParagraphMark(TDoc& doc, const TDocPosRec& at) {
    // Moving the caret also clears the selection, so the mark goes in at the given place and not
    // over the selected text.
    doc.MoveCaretTo(at.ParIndex, at.CharIndex, 0, cpfClearSelection);
    TMemory mark;
    mark.AppendByte(13);
    const uint8_t saved = doc.UndoHistory().NameOverride();
    doc.UndoHistory().SetNameOverride(kCaptionParagraphMark);
    RunOperation(doc, TTypeTextArgs{.text = &mark});
    doc.UndoHistory().SetNameOverride(saved);
}

bool IsLastOfStory(TDoc& doc, int32_t par) {
    // The count is tested first, so that the story of a paragraph past the end is never asked for:
    // with 10 paragraphs, index 9 is answered without looking at 10.
    return par + 1 >= doc.GetParCount() || doc.GetStoryOfPar(par + 1) != doc.GetStoryOfPar(par);
}

}  // namespace

namespace {

// The fallback flag matters only when the index is outside the language's formats; it then decides
// both the picture and the field type.
void InsertDateTimeIn(TDoc& doc, int32_t language, int32_t index, bool timeFallback) {
    TLangDateTimeFormatInfo& info = DateTimeFormats().GetLangInfo(language);
    const std::string picture = DateTimePictureOf(info, language, index, timeFallback);
    const uint8_t caseFormat = Options().misc.lastUsedDateTimeCaseFormat;
    if (Options().misc.updDtTm) {
        // An updating field: DATE for the language's date formats, TIME for the others.
        const bool date = index >= 0 && index < info.FormatCount() ? index < info.DateFormatCount() : !timeFallback;
        const std::string instruction = DateTimeFieldInstruction(picture, caseFormat);
        // With 20 formats of which 13 are dates, index 5 gives a DATE field and index 15 a TIME
        // field, while 25 is out of range and follows the fallback.
        const uint8_t type = date ? kDateFieldType : kTimeFieldType;
        RunOperation(doc, TInsertFieldCodeArgs{.type = type, .instruction = &instruction});
    } else {
        const std::wstring widePicture = CodePageToWide(picture, DefaultCodePage());
        // Plain text is fixed at the moment of insertion. The case is applied to the finished text
        // and not to the picture, where the case of a letter can carry meaning.
        TypeWide(doc, ApplyDateTimeCase(FormatDateTimeLocale(widePicture, language, CurrentDateTime()), caseFormat));
    }
    PlayEventSound(psDateInserted);
}

}  // namespace

void InsertDateTime(TDoc& doc, int32_t id) {
    const int32_t language = doc.GetCurrentLanguage();
    TLangDateTimeFormatInfo& info = DateTimeFormats().GetLangInfo(language);
    // The format commands are numbered in a row, so the distance from the first is the index: the
    // first plus 2 gives format 2, the third one.
    const int32_t index = id == kCmdInsertCurrentDate   ? info.defaultDate
                          : id == kCmdInsertCurrentTime ? info.defaultTime
                                                        : id - kCmdFirstDateTimeFormat;
    InsertDateTimeIn(doc, language, index, id == kCmdInsertCurrentTime);
}

void InsertDateTimeFormat(TDoc& doc, int32_t language, int32_t index) {
    InsertDateTimeIn(doc, language, index, false);
}

// For the picture d.M.yyyy and case 4 the result is \@ "d.M.yyyy" \* Caps. Case 0, or one above 4,
// adds no switch, which also keeps the index into the table within 0 to 3.
std::string DateTimeFieldInstruction(const std::string& picture, uint8_t caseFormat) {
    static const char* const kCases[] = {"Upper", "Lower", "FirstCap", "Caps"};
    const std::wstring escaped = EscapeFieldText(CodePageToWide(picture, DefaultCodePage()));
    std::string instruction = "\\@ \"" + WideToCodePage(escaped, DefaultCodePage()) + "\"";
    if (caseFormat >= 1 && caseFormat <= 4) instruction += std::string(" \\* ") + kCases[caseFormat - 1];
    return instruction;
}

// Cases 1 to 4 are upper, lower, first character and every word; other values return the text
// unchanged. "5 MARCH 2024" becomes "5 march 2024" with 3, as the first character is a digit, and
// "5 March 2024" with 4. The test for empty text protects the access to the first character.
std::wstring ApplyDateTimeCase(const std::wstring& text, uint8_t caseFormat) {
    if (text.empty() || caseFormat < 1 || caseFormat > 4) return text;
    if (caseFormat == 1) return LocaleUpperCaseW(text);
    std::wstring result = LocaleLowerCaseW(text);
    if (caseFormat == 3) {
        result[0] = CharUpperLocW(result[0]);
    } else if (caseFormat == 4) {
        bool inWord = false;
        for (wchar_t& c : result) {
            // Digits count as part of a word, so "3rd" keeps its small r; an apostrophe or a
            // hyphen ends the word, and the next letter becomes a capital.
            const bool letter = IsCharAlphaNumericW(c) != 0;
            if (letter && !inWord) c = CharUpperLocW(c);
            inWord = letter;
        }
    }
    return result;
}

void InsertFiles(TDoc& doc) {
    const TFileCommandServices& services = Answers<TFileCommandServices>();
    if (!services.openDialog) return;
    std::vector<std::string> files;
    int32_t filterIndex = 0;
    bool readOnly = false;
    if (services.openDialog(files, filterIndex, readOnly)) {
        // Several ranges take one file: the first.
        if (doc.HasSelection() && doc.Selection->GetCount() > 1 && files.size() > 1) files.resize(1);
        for (const std::string& file : files) InsertFile(doc, file, filterIndex - 1);
    }
    // Runs after a cancelled dialog too, so a pending template does not outlive it.
    if (services.clearPendingTemplate) services.clearPendingTemplate();
    if (services.updateDocCaptions) services.updateDocCaptions();
}

void DuplicateSelection(TDoc& doc) {
    // The selection, or when the command left none (a menu click may drop it), the one before it.
    const TCompoundFragment* selected = doc.HasSelection() ? doc.Selection : doc.PrevSelection;
    if (!selected || selected->GetCount() == 0) return;
    // A private copy, since typing the extra mark clears the selection and the source ranges are
    // still needed after that.
    TCompoundFragment source;
    source.Assign(*selected);
    doc.NormalizeRanges(source);
    if (source.GetCount() == 1 && IsDocRangeEmpty(*source.GetRange(0))) return;
    int32_t flags = ddSelectInserted;
    // The spacing flag needs both the option and a source made up of whole words only; part of a
    // word is duplicated without it.
    if ((Options().optionFlags & kSmartCutPasteFlag) && doc.AllRangesWholeWords(source)) flags |= kSmartSpacingDrop;
    TOperation* typedMark = nullptr;
    TDocPosRec target = source.GetRange(0)->EndPos;
    if (source.GetCount() == 1) {
        const TDocRangeRec range = *source.GetRange(0);
        const int32_t endPar = range.EndPos.ParIndex;
        // The length includes the paragraph mark: "abc" has length 4 with its mark at 3, so an end
        // at 4 means that the mark is selected as well.
        const bool wholeParEnd = range.EndPos.CharIndex >= doc.GetParLength(endPar);
        // A copy of whole paragraphs at the story's end, or before a table, needs a paragraph to land in.
        if (wholeParEnd && (IsLastOfStory(doc, endPar) || (!ParInTable(doc, endPar) && ParInTable(doc, endPar + 1)))) {
            TDocPosRec at = range.EndPos;
            // Typing just before the existing mark leaves "abc" with the new mark and pushes the
            // old one into an empty paragraph behind it. The source paragraph keeps its length, so
            // the source range still fits, and the copy lands at the start of the empty paragraph.
            at.CharIndex = doc.GetParLength(endPar) - 1;
            TypeParagraphMark(doc, at);
            typedMark = doc.UndoHistory().Newest();
            SetDocPos(endPar + 1, 0, target);
        } else if (wholeParEnd) {
            SetDocPos(endPar + 1, 0, target);
        }
    }
    const TDocPosRec start = source.GetRange(0)->StartPos;
    const TDocPosRec end = source.ActiveRange()->EndPos;
    RunOperation(doc,
                 TDragDropArgs{.ranges = &source, .start = &start, .end = &end, .target = &target, .flags = flags});
    TOperation* copied = doc.UndoHistory().Newest();
    // Only when a mark was typed and the copy recorded a step of its own is there something to
    // link; one undo then takes back both.
    if (typedMark && copied && copied != typedMark) {
        copied->Flags |= ofLinked;
        // The mark typed for the copy to land in is left over behind it.
        const int32_t leftover = doc.CaretPos.ParIndex;
        // Only an empty last paragraph of the story is removed. Before a table the next paragraph
        // is not the last one, so it stays.
        if (leftover + 1 < doc.GetParCount() && doc.GetParLength(leftover + 1) == 1 && IsLastOfStory(doc, leftover + 1)) {
            TDocPosRec from{}, to{};
            // From the mark of the caret's paragraph to the start of the next is one character, so
            // deleting it joins the two paragraphs.
            SetDocPos(leftover, doc.GetParLength(leftover) - 1, from);
            SetDocPos(leftover + 1, 0, to);
            RunOperation(doc, TDeleteTextArgs{.start = &from, .end = &to});
            if (TOperation* erased = doc.UndoHistory().Newest(); erased && erased != copied) erased->Flags |= ofLinked;
        }
    }
}

namespace {

constexpr uint32_t kExactInstancesFlag = 1u << 17;  // of the Edit flags

void ClearInstances(TDoc& doc) {
    ClearSelInstances(doc);
}

// With the service every open document is cleared and the argument is not used; without it only
// the given one, which may be null.
void ClearEveryDocument(TDoc* current) {
    if (Answers<TProcedureServices>().forEachOpenDoc)
        Answers<TProcedureServices>().forEachOpenDoc(ClearInstances);
    else if (current)
        ClearSelInstances(*current);
}

}  // namespace

void ToggleInstanceHighlighting(TDoc* doc) {
    TOptions& options = Options();
    options.hideSelInstances = !options.hideSelInstances;
    // Only switching off has highlights to clear and a message to show; switching on just requests
    // the refresh.
    if (options.hideSelInstances) {
        ClearEveryDocument(doc);
        MsgBoxInfo("\"Highlight instances of selected text\" is now off.\r\rYou can reactivate it on the \"Edit\" tab of "
                   "the \"Tools | Options...\" dialog.");
    }
    if (Answers<TProcedureServices>().requestUIUpdate) Answers<TProcedureServices>().requestUIUpdate(false);
}

void ToggleExactInstances(TDoc* doc) {
    Options().optionFlags ^= kExactInstancesFlag;
    // Cleared in both directions, because the highlights present were found under the previous
    // setting.
    ClearEveryDocument(doc);
    if (Answers<TProcedureServices>().requestUIUpdate) Answers<TProcedureServices>().requestUIUpdate(false);
}
