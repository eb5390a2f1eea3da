// The status bar's refresh through the program's own start-up wiring: a refresh that changes nothing leaves the bar
// nothing to paint, and a change repaints the sections it touches and leaves the others alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "StartedProgram.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/StatusBar.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "framework/application/App.h"

namespace {

class StatusBarRepaintWiringTest : public apptest::TStartedProgram {
protected:
    void SetUp() override {
        TStartedProgram::SetUp();
        if (HasFatalFailure()) return;
        form_->Show();
        doc_ = OpenRtf("status.rtf", "{\\rtf1\\ansi Alpha beta\\par}");
        ASSERT_NE(doc_, nullptr);
        bar_ = MainStatusBar();
        ASSERT_NE(bar_, nullptr);
        Refresh();
        Refresh();
        ASSERT_TRUE(bar_->HandleAllocated() && IsWindowVisible(bar_->Handle()));
    }

    // The interface refresh, then what it left to paint is painted.
    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
        UpdateWindow(bar_->Handle());
    }

    // A refresh with nothing painted after it; the region left to paint is read before the next paint.
    void RefreshUnpainted() {
        InvalidateCommandContext();
        form_->UpdateUI();
    }

    bool LeftToPaint(int section) const {
        const TRect& r = bar_->SectionRect(section);
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const bool any = GetUpdateRgn(bar_->Handle(), region, FALSE) > NULLREGION;
        const bool in = any && PtInRegion(region, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        DeleteObject(region);
        return in;
    }

    TDoc* doc_ = nullptr;
    TStatusBar* bar_ = nullptr;
};

}  // namespace

TEST_F(StatusBarRepaintWiringTest, ARefreshThatChangesNothingLeavesNothingToPaint) {
    RefreshUnpainted();
    RECT r{};
    EXPECT_FALSE(GetUpdateRect(bar_->Handle(), &r, FALSE))
        << "left to paint: " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
}

TEST_F(StatusBarRepaintWiringTest, AChangeRepaintsTheSectionsItTouchesOnly) {
    struct TCase {
        const char* name;
        std::function<void(TDoc&)> change;
        int repainted, untouched;
    };
    const TCase cases[] = {
        {"modified", [](TDoc& d) { d.SetModified(true); }, ssModified, ssZoomSlider},
        {"zoom", [](TDoc& d) { d.zoom = d.zoom == 150 ? 120 : 150; }, ssZoom, ssModified},
        {"zoom slider", [](TDoc& d) { d.zoom = d.zoom == 150 ? 120 : 150; }, ssZoomSlider, ssLanguage},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*doc_);
        RefreshUnpainted();
        EXPECT_TRUE(LeftToPaint(c.repainted)) << "the changed section was not repainted";
        EXPECT_FALSE(LeftToPaint(c.untouched)) << "a section that did not change is painted again";
        UpdateWindow(bar_->Handle());
    }
}
