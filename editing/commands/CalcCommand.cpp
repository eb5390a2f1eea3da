// The calculator command: each selected paragraph piece is read as plain text and evaluated, the pieces are
// added up and the total goes to the clipboard as text; the first failure selects the offending text.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/services/DocWatcher.h"
#include "document/paragraphs/Par.h"
#include "document/words/Words.h"
#include "editing/DispatchServices.h"
#include "editing/commands/Calculator.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/interaction/SoundEvents.h"

namespace {

constexpr int32_t kDetectQuestionId = 34;
constexpr int32_t kCalculateSound = 2660;
constexpr int32_t kDetectReach = 32;

// The piece's characters as 8-bit text in the plain-text code page, one byte per character.
std::string PieceText(TDoc& doc, int32_t parIndex, int32_t start, int32_t end) {
    TDocRangeRec range;
    SetDocRange(parIndex, start, parIndex, end, range);
    std::wstring wide;
    doc.GetRangeTextInParW(range, tfPlain, wide);
    std::string text(wide.size(), ' ');
    for (size_t i = 0; i < wide.size(); ++i) {
        char c = '?';
        BOOL lossy = FALSE;
        if (wide[i] == 0xA0 || wide[i] == '\t') c = ' ';
        else if (WideCharToMultiByte(CP_ACP, 0, &wide[i], 1, &c, 1, nullptr, &lossy) != 1) c = '?';
        text[i] = c;
    }
    return text;
}

void ReportError(TDoc& doc, int32_t parIndex, int32_t pieceStart, const TCalcState& state) {
    const int32_t start = pieceStart + state.ErrorOffset;
    doc.Select(parIndex, start, parIndex, start + state.ErrorLength);
    TDocPosRec caret;
    SetDocPos(parIndex, start, caret);
    doc.CaretPos = caret;
    doc.ScrollCaretIntoView(1);
    MsgBoxErrorFmt("Calculation error: %s.", state.Message);
}

// The clipboard without the clipboard service: plain text and the one-byte "Non-whole Words" marker.
bool PutOnSystemClipboard(const std::string& text) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
        std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    }
    if (HGLOBAL marker = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1)) {
        if (!SetClipboardData(RegisterClipboardFormatA("Non-whole Words"), marker)) GlobalFree(marker);
    }
    CloseClipboard();
    return true;
}

bool DetectOrExplain(TDoc& doc) {
    if (!MsgBoxOptional("No calculable expression is currently selected in this document.\rWould you like Velmoran "
                        "to try to detect, then select such an expression in the document?",
                        kDetectQuestionId)) {
        MsgBoxInfoFmt("The \"%s\" operation can only be applied to a selection of text.\rMake a selection and try "
                      "again.",
                      "calculate expression");
        return false;
    }
    if (!DetectExpression(doc))
        MsgBoxInfo("Velmoran could not detect any calculable expression in this document.\rPlease, select the "
                   "desired expression manually and try again.");
    return false;
}

}  // namespace

void CalculateExpression(TDoc& doc) {
    if (!doc.Selection || IsFragmentEmpty(doc.Selection)) {
        DetectOrExplain(doc);
        return;
    }
    // The pieces first: reporting an error changes the selection.
    struct TPiece {
        int32_t par, start, end;
    };
    std::vector<TPiece> pieces;
    for (int r = 0; r < doc.Selection->GetCount(); ++r) {
        const TDocRangeRec range = *doc.Selection->GetRange(r);
        for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex; ++p) {
            TPar* par = doc.GetPar(p);
            if (!par) break;
            const int32_t textEnd = par->GetCharCount() - 1;
            const int32_t start = p == range.StartPos.ParIndex ? range.StartPos.CharIndex : 0;
            const int32_t end = std::min(p == range.EndPos.ParIndex ? range.EndPos.CharIndex : textEnd, textEnd);
            if (end > start) pieces.push_back({p, start, end});
        }
    }
    long double total = 0;
    TCalcState state;
    for (const TPiece& piece : pieces) {
        const std::string text = PieceText(doc, piece.par, piece.start, piece.end);
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        long double value = 0;
        if (!TryEvaluate(text, value, state)) {
            ReportError(doc, piece.par, piece.start, state);
            return;
        }
        total += value;
    }
    const std::string result = FormatCalcResult(total, state);
    if (Answers<TCalculatorServices>().putResult)
        Answers<TCalculatorServices>().putResult(result);
    else
        PutOnSystemClipboard(result);
    PlayEventSound(kCalculateSound);
    Tell(&TDocWatcher::InterfaceStale, true);
}

bool DetectExpression(TDoc& doc) {
    const int32_t parIndex = doc.CaretPos.ParIndex;
    TPar* par = doc.GetPar(parIndex);
    if (!par) return false;
    const int32_t caret = doc.CaretPos.CharIndex;
    const int32_t textEnd = par->GetCharCount() - 1;
    int32_t before = std::min(kDetectReach, caret), after = std::min(kDetectReach, textEnd - caret);
    // A short side lets the other grow, so that the window holds up to twice the reach.
    before = std::min(caret, before + (kDetectReach - after));
    after = std::min(textEnd - caret, after + (kDetectReach - std::min(kDetectReach, caret)));
    const int32_t from = caret - before;
    const std::string window = PieceText(doc, parIndex, from, caret + after);
    int32_t bestStart = 0, bestEnd = 0;
    for (int32_t s = 0; s <= before; ++s) {
        for (int32_t e = std::max(before, s + 1); e <= before + after; ++e) {
            long double value = 0;
            TCalcState state;
            if (!TryEvaluate(window.substr(s, e - s), value, state)) continue;
            int32_t cs = s, ce = e;
            while (cs < ce && (window[cs] == ' ' || window[cs] == '/' || window[cs] == ':')) ++cs;
            while (ce > cs && window[ce - 1] == ' ') --ce;
            if (ce - cs > bestEnd - bestStart) {
                bestStart = cs;
                bestEnd = ce;
            }
        }
    }
    if (bestEnd <= bestStart) return false;
    doc.Select(parIndex, from + bestStart, parIndex, from + bestEnd);
    doc.ScrollCaretIntoView(1);
    return true;
}
