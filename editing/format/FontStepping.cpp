// Stepping a character property (the size through the standard sizes, the spacing, the offset, ...) over a
// target: a common value steps once, mixed values step run by run so that each keeps its distance to the others.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/format/FontSteps.h"
#include "foundation/numbers/FontSizes.h"
#include "foundation/settings/Options.h"

using namespace format_internal;

namespace {

constexpr int32_t kMaxSpacing = 20000;          // twips
constexpr int32_t kMaxOffset = 1000;            // half-points

// The largest standard size below the value (down) or the smallest above it; the value itself when there is
// none. The stored list is scanned whole, so an unsorted one still answers right.
int32_t NeighbouringSize(int32_t value, bool up) {
    int32_t best = value;
    bool found = false;
    for (int32_t size : Options().fontSizes) {
        if (up ? size <= value : size >= value) continue;
        if (!found || (up ? size < best : size > best)) best = size;
        found = true;
    }
    return best;
}

// v / 2 rounded half away from zero, as MulDiv (v, 1, 2) rounds.
int64_t HalfRounded(int64_t v) {
    return v >= 0 ? (v + 1) / 2 : (v - 1) / 2;
}

// A run of characters with one value of the property, from start to the next run's start.
struct TRun {
    int32_t start;
    int32_t value;
};

// The runs of equal values of the property among characters from..to of the paragraph, walked from the default
// format's value through the property's records.
std::vector<TRun> PropertyRuns(const TPar& par, int prop, int32_t from, int32_t to) {
    std::vector<TRun> runs;
    auto visit = [&](int32_t c, int32_t value) {
        if (c < from || c >= to) return;
        if (runs.empty() || runs.back().value != value) runs.push_back({c, value});
    };
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    int32_t value = DefaultCharFormat[prop];
    int32_t c = 0;
    for (int32_t off = 0; off < n && c < to;) {
        if (p[off] != 0) {
            const int32_t run = TextRunLength(p + off, n - off);
            if (c + run > from) visit(std::max(c, from), value);
            c += run;
            off += run;
            continue;
        }
        const uint8_t kind = p[off + 1];
        if (kind == prop) {
            value = RecordValue(p + off);
        } else if (IsCharacterKind(kind)) {
            visit(c, value);
            ++c;
        }
        off += kRecordSize;
    }
    return runs;
}

TCharFormatRec OnlyProp(int prop, int32_t value) {
    TCharFormatRec format = UndefinedCharFormat;
    format[prop] = value;
    return format;
}

}  // namespace

int32_t format_internal::StepCharValue(int prop, int32_t value, int32_t step) {
    int64_t result;
    if (prop == cpSize) {
        if (step == -kStepToStandardSize || step == kStepToStandardSize) {
            result = NeighbouringSize(value, step > 0);
        } else if (step > -kStepToStandardSize && step < kStepToStandardSize) {
            result = int64_t{value} + step;
        } else {
            const int64_t product = int64_t{value} * (int64_t{step} - kStepToStandardSize);
            result = product >= 0 ? (product + 50) / 100 : (product - 50) / 100;
        }
        return static_cast<int32_t>(std::clamp<int64_t>(result, kMinFontSize, kMaxFontSize));
    }
    if (prop == cpSpacing) {
        result = 2 * HalfRounded(value) + step;
        return static_cast<int32_t>(std::clamp<int64_t>(result, -kMaxSpacing, kMaxSpacing));
    }
    result = int64_t{value} + step;
    if (prop == cpOffset) return static_cast<int32_t>(std::clamp<int64_t>(result, -kMaxOffset, kMaxOffset));
    return static_cast<int32_t>(std::clamp<int64_t>(result, std::numeric_limits<int32_t>::min() + 1,
                                                    std::numeric_limits<int32_t>::max()));
}

// A bare caret steps the typing format (or, with "Format without selection", the word at the caret). Otherwise
// the target's common value, when it has one, steps once over every range; mixed values step run by run. The
// common value is taken from the target itself, not from the cached format of the selection, so that a target
// other than the selection, or a selection changed earlier in the same operation, steps from its own values.
void TDoc::GrowShrinkFont(const TCompoundFragment* list, const TDocRangeRec* range, int prop, int32_t step) {
    if (prop < 0 || prop >= kCharPropCount) return;
    TOwnedRanges target = TargetCopy(*this, list, range);
    if (IsFragmentEmpty(target.get())) {
        const int32_t value = CurCharFormat[prop];
        if (value == kUndefined) return;
        const int32_t stepped = StepCharValue(prop, value, step);
        if (stepped != value) ApplyCharFormat(list, range, OnlyProp(prop, stepped), 0);
        return;
    }
    TCharFormatRec common;
    GetCommonCharFormat(target.get(), *target->GetRange(0), common);
    if (common[prop] != kUndefined) {
        const int32_t stepped = StepCharValue(prop, common[prop], step);
        if (stepped != common[prop]) ApplyCharFormat(target.get(), nullptr, OnlyProp(prop, stepped), 0);
        return;
    }
    for (int i = 0; i < target->GetCount(); ++i) {
        const TDocRangeRec r = *target->GetRange(i);
        const int32_t lastPar = std::min(r.EndPos.ParIndex, GetParCount() - 1);
        for (int32_t p = std::max(r.StartPos.ParIndex, 0); p <= lastPar; ++p) {
            if (IsRowEndPar(p)) continue;
            const TPar& par = *GetPar(p);
            const int32_t from = p == r.StartPos.ParIndex ? r.StartPos.CharIndex : 0;
            const int32_t to = p == r.EndPos.ParIndex ? r.EndPos.CharIndex : par.GetCharCount();
            if (from >= to) continue;
            const std::vector<TRun> runs = PropertyRuns(par, prop, from, to);
            for (size_t k = 0; k < runs.size(); ++k) {
                if (runs[k].value == kUndefined) continue;
                const int32_t stepped = StepCharValue(prop, runs[k].value, step);
                if (stepped == runs[k].value) continue;
                TDocRangeRec run;
                SetDocRange(p, runs[k].start, p, k + 1 < runs.size() ? runs[k + 1].start : to, run);
                ApplyCharFormat(nullptr, &run, OnlyProp(prop, stepped), 0);
            }
        }
    }
}
