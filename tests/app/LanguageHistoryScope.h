// The language manager's history set for a test and given back afterwards: the manager lives for the whole test
// program, and a history left behind would decide what a later test's drop-down lists.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tools/LanguageManager.h"

namespace apptest {

class TLanguageHistoryScope {
public:
    // The languages added in this order, so the last one is the newest.
    explicit TLanguageHistoryScope(std::initializer_list<int32_t> languages) {
        const TList& recent = LangManager().RecentLanguages();
        for (int i = 0; i < recent.Count(); ++i) kept_.push_back(recent.IntAt(i));
        LangManager().ClearHistory();
        for (int32_t id : languages) LangManager().AddToHistory(id);
    }
    ~TLanguageHistoryScope() {
        LangManager().ClearHistory();
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) LangManager().AddToHistory(*it);
    }
    TLanguageHistoryScope(const TLanguageHistoryScope&) = delete;
    TLanguageHistoryScope& operator=(const TLanguageHistoryScope&) = delete;

private:
    std::vector<int32_t> kept_;
};

}  // namespace apptest
