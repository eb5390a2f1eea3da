// Importing styles from one list into another, on a working copy, with the question before a replacement.
//
// Importing a source style finds the destination style of the same name. A missing one is appended; a found
// one is replaced when replacing is on (and, with the only-requested byte, when it was requested), after the
// user agreed. An added or replaced style then imports its base and its next style, whose destination indexes
// take the place of the source indexes it came with. The walk is depth first, base before next, as a recursion
// would go, but on an explicit stack: a long chain of bases in a file cannot exhaust the call stack. Each
// destination index is expanded at most once, so the walk ends even when the source's bases form a cycle.
// Everything happens on a copy of the destination; only an import that was not cancelled is written back.
#include <deque>
#include <memory>
#include <vector>

#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "document/styles/StyleManager.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Format.h"

namespace {

const char* const kReplaceStyleQuestion =
    "Replace style \"%s\" in destination style list with corresponding style from source style list?";

class TStyleImporter {
public:
    TStyleImporter(TImportStylesInfo& info, TStyleList& working, bool ask)
        : info_(info), source_(*info.Source), working_(working), asking_(ask),
          requested_(static_cast<size_t>(source_.Count()), 0) {
        for (int i = 0; i < info.Requested.Count(); ++i) {
            const int32_t s = info.Requested.IntAt(i);
            if (IsSourceIndex(s)) requested_[static_cast<size_t>(s)] = 1;
            pending_.push_back(s);
        }
    }

    // False when cancelled.
    bool Run() {
        while (!pending_.empty() && !cancelled_) {
            const int32_t s = pending_.front();
            if (IsSourceIndex(s))
                ImportOne(s);
            else
                pending_.pop_front();
        }
        return !cancelled_;
    }

private:
    enum TStep : uint8_t { stStart, stAfterBase, stNext, stAfterNext };
    struct TFrame {
        int32_t source;
        int32_t dest;
        TStep step;
    };

    bool IsSourceIndex(int32_t s) const { return s >= 0 && s < source_.Count(); }
    bool IsProcessed(int32_t r) const { return r < static_cast<int32_t>(processed_.size()) && processed_[r]; }
    void MarkProcessed(int32_t r) {
        if (r >= static_cast<int32_t>(processed_.size())) processed_.resize(static_cast<size_t>(r) + 1, 0);
        processed_[static_cast<size_t>(r)] = 1;
    }
    void RemovePending(int32_t s) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (*it == s) {
                pending_.erase(it);
                return;
            }
        }
    }

    // The user's answer; false: replace nothing.
    bool DecideReplacement(const TStyle& source) {
        if (!asking_) return true;
        const int answer = MsgBox(Format(kReplaceStyleQuestion, {source.DisplayName}), mkConfirmation,
                                  mbYes | mbNo | mbCancel | mbYesToAll | mbNoToAll);
        switch (answer) {
            case mrYes:
                return true;
            case mrNo:
                return false;
            case mrYesToAll:
                asking_ = false;
                return true;
            case mrNoToAll:
                asking_ = false;
                noToAll_ = true;
                return false;
            default:  // Cancel, or the box closed some other way: nothing may change
                cancelled_ = true;
                return false;
        }
    }

    // Step one of a source style: true when the destination style r was added or replaced, so that its base
    // and next style are to be imported.
    bool Place(int32_t s, int32_t& r) {
        RemovePending(s);
        const TStyle& source = *source_.GetStyle(s);
        r = working_.IndexOfName(source.Name);
        if (r < 0) {
            if (working_.Count() >= TStyleList::kMaxStyles) return false;
            r = working_.Count();
            MarkProcessed(r);
            working_.AddStyle(new TStyle(&working_, source));
            info_.Added.AddInt(r);
            return true;
        }
        if (IsProcessed(r) || !info_.Replace || noToAll_) return false;
        if (!requested_[static_cast<size_t>(s)] && info_.OnlyRequested) return false;
        MarkProcessed(r);
        if (!DecideReplacement(source)) return false;
        TStyle& dest = *working_.GetStyle(r);
        dest.Assign(source);
        dest.ParFormat.StyleIndex = static_cast<int16_t>(r);
        info_.Replaced.AddInt(r);
        return true;
    }

    // A reference to an index outside the source (corrupt data) is dropped rather than followed.
    void ImportOne(int32_t s) {
        std::vector<TFrame> stack{{s, -1, stStart}};
        int32_t result = -1;  // the destination index of the frame popped last
        while (!stack.empty()) {
            TFrame& f = stack.back();
            switch (f.step) {
                case stStart: {
                    if (!Place(f.source, f.dest)) {
                        result = f.dest;
                        stack.pop_back();
                        break;
                    }
                    f.step = stNext;
                    TStyle& dest = *working_.GetStyle(f.dest);
                    if (dest.Base == -1) break;
                    if (!IsSourceIndex(dest.Base)) {
                        dest.Base = -1;
                        break;
                    }
                    f.step = stAfterBase;
                    stack.push_back({dest.Base, -1, stStart});  // f is not used after this
                    break;
                }
                case stAfterBase:
                    working_.GetStyle(f.dest)->Base = result;
                    f.step = stNext;
                    break;
                case stNext: {
                    TStyle& dest = *working_.GetStyle(f.dest);
                    if (!cancelled_ && dest.Next != -1) {
                        if (IsSourceIndex(dest.Next)) {
                            f.step = stAfterNext;
                            stack.push_back({dest.Next, -1, stStart});
                            break;
                        }
                        dest.Next = -1;
                    }
                    result = f.dest;
                    stack.pop_back();
                    break;
                }
                case stAfterNext:
                    working_.GetStyle(f.dest)->Next = result;
                    result = f.dest;
                    stack.pop_back();
                    break;
            }
        }
    }

    TImportStylesInfo& info_;
    const TStyleList& source_;
    TStyleList& working_;
    bool asking_;
    bool cancelled_ = false;
    bool noToAll_ = false;
    std::vector<uint8_t> requested_;  // by source index
    std::vector<uint8_t> processed_;  // by destination index
    std::deque<int32_t> pending_;
};

}  // namespace

bool TStyleList::ImportStyles(TImportStylesInfo& info, bool ask) {
    info.Added.Clear();
    info.Replaced.Clear();
    if (!info.Source) return true;
    TStyleList working;
    working.AssignStyles(*this);
    TStyleImporter importer(info, working, ask);
    if (!importer.Run()) {
        info.Added.Clear();
        info.Replaced.Clear();
        return false;
    }

    const int existing = Count();
    for (int i = 0; i < existing; ++i) GetStyle(i)->Assign(*working.GetStyle(i));
    for (int i = existing; i < working.Count(); ++i) AddStyle(new TStyle(this, *working.GetStyle(i)));
    StyleManager().IdentifyBuiltInStyles(*this);
    return true;
}
