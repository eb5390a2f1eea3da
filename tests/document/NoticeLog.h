// A watcher of the documents that counts what it is told while it lives, for the tests of the tellers.
#pragma once
#include <vector>

#include "document/services/DocWatcher.h"

// Counts or stores each notice it receives as a document watcher, so that a test can read the
// public fields directly. Ruler changes and command ends are kept whole in order of arrival, while
// the other notices only raise a counter.
class TNoticeLog final : public TDocWatcher {
public:
    TNoticeLog() : watching_(*this) {}

    void ModifiedChanged(TDoc&) override { ++modified; }
    void SelectionChanged(TDoc&) override { ++selection; }
    void RulersStale(TDoc&, TRulerChange change) override { rulers.push_back(change); }
    void CommandStarts(TDoc&) override { ++commandStarts; }
    void CommandEnding(TDoc&) override { ++commandEnding; }
    void CommandEnded(TDoc&, const TCommandEnd& end) override { ends.push_back(end); }
    // The conditional picks the counter itself, so true raises refreshesNow and false raises
    // refreshRequests.
    void InterfaceStale(bool now) override { ++(now ? refreshesNow : refreshRequests); }
    void StatusChanged() override { ++status; }
    void ColorsChanged() override { ++colors; }
    void FontsReloaded() override { ++fonts; }
    void DocListChanged() override { ++docList; }

    int Count(TRulerChange change) const {
        int n = 0;
        for (TRulerChange c : rulers) n += c == change ? 1 : 0;
        return n;
    }

    int modified = 0, selection = 0, commandStarts = 0, commandEnding = 0;
    int refreshRequests = 0, refreshesNow = 0, status = 0, colors = 0, fonts = 0, docList = 0;
    std::vector<TRulerChange> rulers;
    std::vector<TCommandEnd> ends;

private:
    // Declared last, so it is built after the counters and vectors and destroyed before them.
    TWatching<TDocWatcher> watching_;
};
