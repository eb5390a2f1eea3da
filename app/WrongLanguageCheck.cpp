// The wrong-language measurement and question. It runs only while the user rests: every spellchecker is loaded
// one per tick, the text is measured in slices, and the question waits for five more seconds of rest.
#include "app/WrongLanguageCheck.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/OperationNames.h"
#include "editing/commands/ChangeCase.h"
#include "editing/undo/Operation.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/RecordedChange.h"
#include "foundation/FormatRec.h"
#include "foundation/interaction/UserActivity.h"
#include "framework/msgbox/MessageBox.h"
#include "tools/LanguageManager.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"

namespace {

constexpr int32_t kMaxParagraphs = 32768;
constexpr int32_t kMisspellingsToArm = 10;
constexpr uint32_t kRestMs = 5000;
constexpr auto kMeasureBudget = std::chrono::milliseconds(10);
constexpr int32_t kMeasureChars = 32;
constexpr uint8_t kOptionalWrongLanguage = 50;

// The main text and its notes (no header or footer is edited while the check is armed).
TDocRangeRec EditableText(TDoc& doc) {
    TDocRangeRec text{};
    doc.GetEditableTextRange(text);
    return text;
}

// Per paragraph, one count and one checked offset per installed spellchecker, zeroed for a fresh measurement.
void ResetMeasurement(TDoc& doc) {
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        TPar& par = *doc.GetPar(p);
        par.SpellArrayA.clear();
        par.SpellArrayB.clear();
    }
}

void MeasureSlice(TDoc& doc, TDocSpellState& state) {
    TSpellcheckManager& manager = SpellcheckManager();
    const int count = manager.Count();
    const auto begin = std::chrono::steady_clock::now();
    const auto spent = [&] { return std::chrono::steady_clock::now() - begin >= kMeasureBudget; };
    while (state.LanguageCheckCountdown >= 0 && !spent()) {
        if (state.LanguageCheckCountdown >= doc.GetParCount()) {
            state.LanguageCheckCountdown = doc.GetParCount() - 1;
            continue;
        }
        TPar& par = *doc.GetPar(state.LanguageCheckCountdown);
        if (static_cast<int>(par.SpellArrayA.size()) != count || static_cast<int>(par.SpellArrayB.size()) != count) {
            par.SpellArrayA.assign(static_cast<size_t>(count), 0);
            par.SpellArrayB.assign(static_cast<size_t>(count), 0);
        }
        const int32_t length = doc.GetParLength(state.LanguageCheckCountdown);
        for (int i = count - 1; i >= 0; --i) {
            int32_t& offset = par.SpellArrayB[static_cast<size_t>(i)];
            while (offset < length && !spent()) {
                int32_t end = std::min(offset + kMeasureChars, length);
                par.SpellArrayA[static_cast<size_t>(i)] +=
                    CountMisspellingsWith(doc, manager.At(i), state.LanguageCheckCountdown, offset, end);
                offset = std::max(end, offset + 1);
            }
        }
        if (par.SpellArrayB[0] < length) break;
        --state.LanguageCheckCountdown;
    }
    MarkUserActivity();
}

// The measurement is done: the language that fits far better than the marked ones, when there is one, is
// proposed.
void AskAboutTheLanguage(TDoc& doc, TDocSpellState& state) {
    state.LanguageCheckPending = false;
    TSpellcheckManager& manager = SpellcheckManager();
    const int count = manager.Count();
    if (count == 0) return;
    const TDocRangeRec text = EditableText(doc);
    int64_t total = 0, characters = 0;
    std::vector<int64_t> sums(static_cast<size_t>(count), 0);
    for (int32_t p = text.StartPos.ParIndex; p <= text.EndPos.ParIndex; ++p) {
        const TPar& par = *doc.GetPar(p);
        total += par.GetSpellMarkCount();
        characters += doc.GetParLength(p) - 1;
        for (int i = 0; i < count && i < static_cast<int>(par.SpellArrayA.size()); ++i)
            sums[static_cast<size_t>(i)] += par.SpellArrayA[static_cast<size_t>(i)];
    }
    const LCID32 userLanguage = GetUserDefaultLCID() & 0xFFFF;
    int best = count - 1;
    for (int i = count - 2; i >= 0; --i) {
        const int64_t sum = sums[static_cast<size_t>(i)], bestSum = sums[static_cast<size_t>(best)];
        if (sum < bestSum || (sum == bestSum && manager.At(i).Language() == userLanguage &&
                              manager.At(best).Language() != userLanguage))
            best = i;
    }
    const int64_t bestSum = sums[static_cast<size_t>(best)];
    if (!(bestSum < total - 10 && bestSum < total * 90 / 100 && bestSum < characters / 70)) return;
    state.LanguageAsked = true;
    const int32_t language = static_cast<int32_t>(manager.At(best).Language());
    std::string question = OptionalMessage(kOptionalWrongLanguage).text;
    if (const size_t at = question.find("%s"); at != std::string::npos)
        question.replace(at, 2, LangManager().GetLanguageName(language));
    if (MsgBoxOptional(question, mkConfirmation, kOptionalWrongLanguage) == mrYes) ApplyDocumentLanguage(doc, language);
}

}  // namespace

bool LanguageCheckWanted(TDoc& doc, const TDocSpellState& state, int installedSpellcheckers) {
    if (state.LanguageAsked || doc.EditedHeaderFooter || doc.GetParCount() >= kMaxParagraphs) return false;
    const bool enough = (state.State == scsNoLanguage && installedSpellcheckers >= 1) ||
                        (state.State == scsMisspellings && installedSpellcheckers >= 2);
    if (!enough) return false;
    if (StoredOptionalAnswer(kOptionalWrongLanguage, OptionalMessage(kOptionalWrongLanguage).buttons) == mrNo)
        return false;
    const TDocRangeRec text = EditableText(doc);
    int32_t sum = 0;
    for (int32_t p = text.EndPos.ParIndex; p >= text.StartPos.ParIndex; --p)
        if ((sum += doc.GetPar(p)->GetSpellMarkCount()) >= kMisspellingsToArm) return true;
    return false;
}

void ArmLanguageCheck(TDoc& doc) {
    TDocSpellState& state = DocSpellState(doc);
    if (!LanguageCheckWanted(doc, state, SpellcheckManager().Count())) return;
    state.LanguageCheckPending = true;
    state.LanguageCheckCountdown = kLanguageCheckNotStarted;
    ResetMeasurement(doc);
}

void LanguageCheckStep(TDoc& doc) {
    TDocSpellState& state = DocSpellState(doc);
    TSpellcheckManager& manager = SpellcheckManager();
    // Not while a spellchecker download waits to be offered.
    if (!state.LanguageCheckPending || manager.LanguagesToOffer.size() != manager.LanguagesOffered) return;
    if (state.LanguageCheckCountdown < 0) {
        if (UserIdleFor(kRestMs)) AskAboutTheLanguage(doc, state);
        return;
    }
    if (manager.Count() == 0) {
        state.LanguageCheckPending = false;
        return;
    }
    if (state.LanguageCheckCountdown == kLanguageCheckNotStarted) {
        if (!UserIdleFor(kRestMs)) return;
        // One spellchecker loaded per tick, each after a rest of its own.
        for (int i = manager.Count() - 1; i >= 0; --i) {
            if (manager.At(i).Loaded()) continue;
            manager.LoadAt(i);
            MarkUserActivity();
            return;
        }
        state.LanguageCheckCountdown = EditableText(doc).EndPos.ParIndex;
        return;
    }
    MeasureSlice(doc, state);
}

TLanguageRanges::TLanguageRanges(TDoc& doc, TCompoundFragment& list, TDocPosRec start, bool inNoProofing)
    : InNoProofing(inNoProofing), doc_(doc), list_(list), last_(start) {
    list_.Clear();
}

void TLanguageRanges::AddLanguageRange(int32_t parIndex, int32_t offset) {
    TDocPosRec end{};
    SetDocPos(parIndex, offset, end);
    // A range closed at a paragraph's start ends with the paragraph before it.
    if (offset == 0 && parIndex > last_.ParIndex) SetDocPos(parIndex - 1, doc_.GetParLength(parIndex - 1), end);
    if (!InNoProofing && CompareDocPos(end, last_) > 0) {
        TDocRangeRec range{};
        range.StartPos = last_;
        range.EndPos = end;
        if (IsFragmentEmpty(&list_))
            list_.SetSingleRange(last_.ParIndex, last_.CharIndex, end.ParIndex, end.CharIndex);
        else
            list_.Add(range);
    }
    SetDocPos(parIndex, offset, last_);
}

void CollectProofedRanges(TDoc& doc, TCompoundFragment& list) {
    const TDocRangeRec text = EditableText(doc);
    const auto noProofing = [&](int32_t p, int32_t c) { return doc.GetLanguageAt(p, c) == kNoLanguage; };
    TLanguageRanges ranges(doc, list, text.StartPos, noProofing(text.StartPos.ParIndex, 0));
    for (int32_t p = text.StartPos.ParIndex; p <= text.EndPos.ParIndex; ++p) {
        const int32_t length = doc.GetParLength(p);
        for (int32_t c = 0; c < length; ++c) {
            const bool here = noProofing(p, c);
            if (here == ranges.InNoProofing) continue;
            ranges.AddLanguageRange(p, c);
            ranges.InNoProofing = here;
        }
    }
    ranges.AddLanguageRange(text.EndPos.ParIndex + 1, 0);
}

void ApplyDocumentLanguage(TDoc& doc, int32_t language) {
    TPooledFragment ranges;
    CollectProofedRanges(doc, *ranges);
    TCharFormatRec change;
    for (int i = 0; i < kCharPropCount; ++i) change[i] = kUndefined;
    change[cpLanguage] = language;
    RunRecordedChange(doc, {.nameIndex = onChangeDefaultLanguage, .keepCaret = true}, [&] {
        if (!IsFragmentEmpty(ranges.get())) doc.ApplyCharFormat(ranges.get(), nullptr, change, 0);
        SetDefaultLanguage(doc, language);
    });
}
