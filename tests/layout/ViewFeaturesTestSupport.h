// A paginated document with a window of fixed size, display flags, a command system and a clock of the test's
// own, for the split view, highlight mode and spotlight tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaginationTestSupport.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "foundation/program/TickClock.h"
#include "foundation/settings/Options.h"
#include "layout/LayoutWindowServices.h"
#include "layout/view/ViewFeatures.h"

namespace featuretest {

inline int32_t gClientWidth = 300, gClientHeight = 200;
inline uint32_t gDisplayFlags = 0;
inline uint32_t gTick = 0;
inline std::vector<int> gCommands;
inline int gNextItemShown = 0;

inline bool FakeClient(TDoc&, bool, int32_t& w, int32_t& h) {
    w = gClientWidth;
    h = gClientHeight;
    return true;
}
inline uint32_t FakeDisplayFlags() {
    return gDisplayFlags;
}
inline uint32_t FakeTick() {
    return gTick;
}
// The special-symbols command switches the formatting marks, as the program's does; every command is recorded.
inline void FakeCommand(TDoc&, int command) {
    gCommands.push_back(command);
    if (command == kCmdSpecialSymbols) Options().viewFlags ^= vfFormattingMarks;
}
inline void CountNextItem(TDoc&) {
    ++gNextItemShown;
}

inline std::string PosStr(const TDocPosRec& pos) {
    return std::to_string(pos.ParIndex) + ":" + std::to_string(pos.CharIndex);
}

using TFeatureServicesScope = TSeamScope<TViewFeatureServices>;

inline TViewFeatureServices FakeFeatureServices() {
    TViewFeatureServices services;
    services.executeCommand = FakeCommand;
    services.showNextSelectedItem = CountNextItem;
    return services;
}

class FeatureFixture : public pagetest::PageFixture {
protected:
    void SetUp() override {
        pagetest::PageFixture::SetUp();
        gClientWidth = 300;
        gClientHeight = 200;
        gDisplayFlags = 0;
        gTick = 1000;
        gCommands.clear();
        gNextItemShown = 0;
        TLayoutWindowServices view = Answers<TLayoutWindowServices>();
        view.clientSize = FakeClient;
        Install<TLayoutWindowServices>(view);
        TViewServices q = Answers<TViewServices>();
        q.displayFlags = FakeDisplayFlags;
        Install<TViewServices>(q);
    }

    // n one-line paragraphs, paginated.
    void PaginatedLines(int n) {
        AddLines(n);
        Paginate();
    }

    TFeatureServicesScope features{FakeFeatureServices()};
    TSeamScope<TTickClockTestHooks> clock{{FakeTick}};
};

}  // namespace featuretest
