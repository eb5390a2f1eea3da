// The theme services: the parts table, the classic looks, the handles' lifecycle and theme changes
// through a pretended library, classic painting without a theme, and the system's own library.
#include <windows.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "framework/themes/ThemeParts.h"
#include "framework/themes/Themes.h"
#include "graphics/GraphicsTestSupport.h"

namespace {

// ---- A pretended library: counts opens and closes, records what it is asked to draw. ----

constexpr COLORREF kThemedMark = RGB(255, 0, 255);

// One recorded FakeDraw call. The rectangle is stored by value, so a test can still read it after
// the painting call has returned. The clip is reduced to whether one was passed, so tests can tell
// clipped from unclipped drawing here but not where the clip lay.
struct TDrawCall {
    void* theme;
    int32_t part;
    int32_t state;
    RECT rect;
    bool clipped;
};

// The fake entries are plain functions with no context argument, so what they answer and what they
// saw has to live in one global object. Tests set active, drawResult and transparent to steer the
// answers; the other fields are logs that the entries append to or count up.
struct TFake {
    bool active = true;
    // Shared by drawing, text and content rectangle, so one failing value makes all three report
    // failure at once. FakeDraw and FakeText also leave the surface unpainted then.
    HRESULT drawResult = S_OK;
    int opens = 0;
    // Handles in the order they were given out. Comparing this list with closed shows both leaks
    // and handles closed twice.
    std::vector<void*> openHandles;
    std::vector<void*> closed;
    std::vector<std::wstring> openedClasses;
    std::vector<TDrawCall> draws;
    std::vector<std::wstring> texts;
    std::vector<int32_t> textLengths;
    BOOL transparent = TRUE;
    int transparencyQueries = 0;
    int calls = 0;  // any entry at all
};
TFake gFake;
// Only the addresses matter: each slot stands for one theme handle and the ints are never read.
// Slots are reused after 256 opens without a reset of gFake, at which point different opens would
// no longer be distinguishable by handle.
int gHandleSlots[256];

// Successive opens get successive slots, so a class that is closed and opened again receives a
// different handle. Tests use that difference as proof of a real reopening. Null is never
// returned, so a failing open is not simulated here.
void* FakeOpen(void*, const wchar_t* classList) {
    ++gFake.calls;
    void* handle = &gHandleSlots[gFake.opens++ % 256];
    gFake.openHandles.push_back(handle);
    gFake.openedClasses.push_back(classList);
    return handle;
}
int32_t FakeClose(void* theme) {
    ++gFake.calls;
    gFake.closed.push_back(theme);
    return S_OK;
}
// Fills the whole rectangle and ignores any clip. The colour acts as a signature: pixels of
// kThemedMark mean the pretended library painted, and a count of zero means it did not.
void Mark(void* dc, const void* rect) {
    HBRUSH brush = CreateSolidBrush(kThemedMark);
    FillRect(static_cast<HDC>(dc), static_cast<const RECT*>(rect), brush);
    DeleteObject(brush);
}
// The call is logged before the result is considered, so a refused draw still appears in draws
// although nothing was painted. The fallback test needs this to show that the theme was tried
// first.
int32_t FakeDraw(void* theme, void* dc, int32_t part, int32_t state, const void* rect, const void* clip) {
    ++gFake.calls;
    gFake.draws.push_back({theme, part, state, *static_cast<const RECT*>(rect), clip != nullptr});
    if (SUCCEEDED(gFake.drawResult)) Mark(dc, rect);
    return gFake.drawResult;
}
// The text is rebuilt from pointer and length, so it needs no terminator. The length must be a
// real count: the -1 that DrawThemeText accepts for terminated strings would turn into a huge size
// here and make the string constructor throw.
int32_t FakeText(void*, void* dc, int32_t, int32_t, const wchar_t* text, int32_t length, uint32_t, uint32_t,
                 const void* rect) {
    ++gFake.calls;
    gFake.texts.emplace_back(text, length);
    gFake.textLengths.push_back(length);
    if (SUCCEEDED(gFake.drawResult)) Mark(dc, rect);
    return gFake.drawResult;
}
// The inset of 5 differs from the classic insets of 2 and 3, so a result shows where it came from:
// {0, 0, 60, 30} becomes {5, 5, 55, 25} here. The rectangle is written even when drawResult is a
// failure, so a caller that ignored the return value would be caught by the numbers.
int32_t FakeContent(void*, void*, int32_t, int32_t, const void* bounds, void* content) {
    ++gFake.calls;
    RECT r = *static_cast<const RECT*>(bounds);
    InflateRect(&r, -5, -5);
    *static_cast<RECT*>(content) = r;
    return gFake.drawResult;
}
int32_t FakeTransparent(void*, int32_t, int32_t) {
    ++gFake.calls;
    ++gFake.transparencyQueries;
    return gFake.transparent;
}
int32_t FakeIsActive() {
    ++gFake.calls;
    return gFake.active;
}
// Any nonzero value would do, since the services answer 0 when this entry is absent.
int32_t FakeSysSize(void*, int32_t) {
    ++gFake.calls;
    return 42;
}
// Kept apart from gFake because it is combined with the system's real entries, where just the
// question whether a theme is active gets a pretended answer.
int32_t NeverActive() {
    return FALSE;
}

// Every entry pretended, as if the library were there.
TThemeApi FakeApi() {
    // DrawThemeParentBackground is not assigned, so services built on this table have to draw the
    // parent's background by their own means. A test that wants the system's way copies that one
    // entry in.
    TThemeApi api;
    // A module that is not null is what makes LibraryLoaded() true; the address itself is just a
    // placeholder. Setting it to null afterwards gives a table with entries but no library.
    api.module = &gHandleSlots;
    api.OpenThemeData = FakeOpen;
    api.CloseThemeData = FakeClose;
    api.DrawThemeBackground = FakeDraw;
    api.DrawThemeText = FakeText;
    api.GetThemeBackgroundContentRect = FakeContent;
    api.IsThemeBackgroundPartiallyTransparent = FakeTransparent;
    api.IsThemeActive = FakeIsActive;
    api.GetThemeSysSize = FakeSysSize;
    return api;
}

// ---- Drawing surfaces and windows. ----

constexpr COLORREF kParentLeft = RGB(200, 0, 0);
constexpr COLORREF kParentRight = RGB(0, 0, 200);
constexpr int kParentSplit = 70;
int gParentErases = 0;

// A parent whose background is red left of x = 70 and blue from there on.
LRESULT CALLBACK ParentProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The device context arrives in wParam and may belong to a child's surface instead of this
    // window. The rectangles are in the parent's client coordinates, so whoever sends the message
    // must shift the origin first; for a child at (50, 10) the colour border then falls on the
    // child's x = 20.
    if (message == WM_ERASEBKGND) {
        ++gParentErases;
        HDC dc = reinterpret_cast<HDC>(wParam);
        RECT left = {0, 0, kParentSplit, 200};
        RECT right = {kParentSplit, 0, 300, 200};
        HBRUSH red = CreateSolidBrush(kParentLeft);
        HBRUSH blue = CreateSolidBrush(kParentRight);
        FillRect(dc, &left, red);
        FillRect(dc, &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
        return 1;
    }
    // Answered without painting, so the colours a test finds under the child can come from
    // WM_ERASEBKGND alone.
    if (message == WM_PRINTCLIENT) return 0;
    return DefWindowProcW(wnd, message, wParam, lParam);
}

// A hidden parent of 300 × 200 with a 40 × 20 child at (50, 10), across the parent's colour border.
class TParentAndChild {
public:
    // The static atom registers the window class once per process. Later instances reuse it,
    // because a second RegisterClassW with the same name would fail and return 0.
    TParentAndChild() {
        static const ATOM atom = [] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = ParentProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"VelmoranThemeTestParent";
            return RegisterClassW(&wc);
        }();
        EXPECT_NE(atom, 0);
        // WS_POPUP without a border or caption makes the client area the full 300 × 200, so the
        // child's position and the painted colour border share one coordinate system. Without
        // WS_VISIBLE the window never appears on screen.
        parent = CreateWindowExW(0, L"VelmoranThemeTestParent", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 50, 10, 40, 20, parent, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        // Reset last, so erases caused by creating the windows do not count against the test.
        gParentErases = 0;
    }
    // Destroying a parent window also destroys its children, so the child needs no call of its
    // own.
    ~TParentAndChild() {
        if (parent) DestroyWindow(parent);
    }
    // A copy would hold the same window handles and destroy the parent a second time.
    TParentAndChild(const TParentAndChild&) = delete;
    TParentAndChild& operator=(const TParentAndChild&) = delete;
    HWND parent = nullptr;
    HWND child = nullptr;
};

class ThemeServicesFake : public testing::Test {
protected:
    // Assigning a fresh TFake clears the logs and puts the answers back to success and an active
    // theme, so no test depends on what ran before it. Tests that loop over several libraries
    // repeat the assignment themselves where they need empty logs.
    void SetUp() override { gFake = TFake(); }
};

}  // namespace

// ---- The parts table. ----

TEST(ThemeParts, ButtonPartTable) {
    struct TCase {
        int32_t index;
        int32_t part;
        int32_t state;
    };
    // Within each part the state counts up from 1: radio button states are the index minus 5, so 9
    // gives 4, and check box states the index minus 13, so 18 gives 5. An index outside 1 to 23
    // gives part 0 and state index + 1, as 24 gives 25, instead of an error.
    const TCase cases[] = {
        {1, BP_PUSHBUTTON, PBS_NORMAL},   {3, BP_PUSHBUTTON, PBS_PRESSED},
        {5, BP_PUSHBUTTON, PBS_DEFAULTED}, {6, BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL},
        {9, BP_RADIOBUTTON, RBS_UNCHECKEDDISABLED}, {10, BP_RADIOBUTTON, RBS_CHECKEDNORMAL},
        {13, BP_RADIOBUTTON, RBS_CHECKEDDISABLED}, {14, BP_CHECKBOX, CBS_UNCHECKEDNORMAL},
        {18, BP_CHECKBOX, CBS_CHECKEDNORMAL}, {21, BP_CHECKBOX, CBS_CHECKEDDISABLED},
        {22, BP_GROUPBOX, GBS_NORMAL},     {23, BP_GROUPBOX, GBS_DISABLED},
        {0, 0, 1},                         {24, 0, 25},
        {-1, 0, 0},                        {INT_MAX, 0, INT_MIN},  // index + 1 wraps instead of overflowing
        {INT_MIN, 0, INT_MIN + 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ButtonPart(c.index), (TThemedElementDetails{tcButton, c.part, c.state}));
    }
    // Plain numbers instead of the header's names, so the enumerators and the mapping are also
    // checked against fixed values.
    EXPECT_EQ(ButtonPart(tbRadioButtonUncheckedNormal), (TThemedElementDetails{tcButton, 2, 1}));
    EXPECT_EQ(ButtonPart(tbGroupBoxDisabled), (TThemedElementDetails{tcButton, 4, 2}));
}

TEST(ThemeParts, ToolbarPartTable) {
    struct TCase {
        int32_t index;
        int32_t part;
        int32_t state;
    };
    // Indexes 1 to 4 map straight to the button's states of the same number. Others follow the
    // same rule as for buttons, part 0 with state index + 1, so -3 gives -2.
    const TCase cases[] = {{0, 0, 1},         {1, TP_BUTTON, TS_NORMAL}, {2, TP_BUTTON, TS_HOT},
                           {3, TP_BUTTON, TS_PRESSED}, {4, TP_BUTTON, TS_DISABLED}, {5, 0, 6},
                           {-3, 0, -2},       {INT_MAX, 0, INT_MIN}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ToolbarPart(c.index), (TThemedElementDetails{tcToolbar, c.part, c.state}));
    }
}

// These strings are what the services pass to OpenThemeData. kThemeClassCount is the first value
// past the table, and it gives null just as 255 does.
TEST(ThemeParts, ClassNames) {
    EXPECT_STREQ(ThemeClassName(tcButton), L"button");
    EXPECT_STREQ(ThemeClassName(tcEdit), L"edit");
    EXPECT_STREQ(ThemeClassName(tcStatus), L"status");
    EXPECT_STREQ(ThemeClassName(tcToolbar), L"toolbar");
    EXPECT_STREQ(ThemeClassName(tcWindow), L"window");
    EXPECT_EQ(ThemeClassName(kThemeClassCount), nullptr);
    EXPECT_EQ(ThemeClassName(255), nullptr);
}

TEST(ThemeParts, ClassicLooks) {
    using K = TClassicKind;
    // How type and flags are read depends on kind: for FrameControl they are DrawFrameControl's
    // type and state, for Edge they are DrawEdge's edge style and border flags, and for Fill and
    // None both stay 0. The inset is what ElementContentRect takes off each side when no theme
    // answers; the defaulted push button has 3 instead of 2, one more than the other push buttons.
    struct TCase {
        TThemedElementDetails details;
        K kind;
        uint32_t type;
        uint32_t flags;
        int32_t inset;
        bool transparent;
        bool disabled;
    };
    const TCase cases[] = {
        {ButtonPart(tbPushButtonNormal), K::FrameControl, DFC_BUTTON, DFCS_BUTTONPUSH, 2, false, false},
        {ButtonPart(tbPushButtonHot), K::FrameControl, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_HOT, 2, false, false},
        {ButtonPart(tbPushButtonPressed), K::FrameControl, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, 2, false, false},
        {ButtonPart(tbPushButtonDisabled), K::FrameControl, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_INACTIVE, 2, false,
         true},
        {ButtonPart(tbPushButtonDefaulted), K::FrameControl, DFC_BUTTON, DFCS_BUTTONPUSH, 3, false, false},
        {ButtonPart(tbRadioButtonUncheckedNormal), K::FrameControl, DFC_BUTTON, DFCS_BUTTONRADIO, 0, true, false},
        {ButtonPart(tbRadioButtonCheckedDisabled), K::FrameControl, DFC_BUTTON,
         DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE, 0, true, true},
        {ButtonPart(tbCheckBoxCheckedNormal), K::FrameControl, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, 0, true,
         false},
        {{tcButton, BP_CHECKBOX, CBS_MIXEDPRESSED}, K::FrameControl, DFC_BUTTON,
         DFCS_BUTTON3STATE | DFCS_CHECKED | DFCS_PUSHED, 0, true, false},
        {ButtonPart(tbGroupBoxDisabled), K::Edge, EDGE_ETCHED, BF_RECT, 2, true, true},
        {{tcEdit, EP_EDITTEXT, ETS_READONLY}, K::Edge, EDGE_SUNKEN, BF_RECT, 2, false, false},
        {ToolbarPart(ttButtonNormal), K::None, 0, 0, 1, true, false},
        {ToolbarPart(ttButtonHot), K::Edge, BDR_RAISEDINNER, BF_RECT, 1, true, false},
        {ToolbarPart(ttButtonPressed), K::Edge, BDR_SUNKENOUTER, BF_RECT, 1, true, false},
        {{tcToolbar, TP_BUTTON, TS_HOTCHECKED}, K::Edge, BDR_SUNKENOUTER, BF_RECT, 1, true, false},
        {{tcStatus, SP_GRIPPER, 0}, K::FrameControl, DFC_SCROLL, DFCS_SCROLLSIZEGRIP, 0, true, false},
        {{tcWindow, WP_MDICLOSEBUTTON, 3}, K::FrameControl, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED, 0, false,
         false},
        {{tcWindow, WP_DIALOG, 1}, K::Fill, 0, 0, 0, false, false},
    };
    for (const TCase& c : cases) {
        // The class is cast to int because a one-byte integer would be streamed as a character.
        SCOPED_TRACE(testing::Message() << int(c.details.elementClass) << "/" << c.details.part << "/"
                                        << c.details.state);
        const TClassicLook look = ClassicLook(c.details);
        EXPECT_EQ(look.kind, c.kind);
        EXPECT_EQ(look.type, c.type);
        EXPECT_EQ(look.flags, c.flags);
        EXPECT_EQ(look.contentInset, c.inset);
        EXPECT_EQ(look.transparent, c.transparent);
        EXPECT_EQ(look.disabled, c.disabled);
    }
    // These are system colour indexes, not colour values. The painting tests compare the resulting
    // pixels with what GetSysColor returns for them.
    EXPECT_EQ(ClassicLook(ButtonPart(tbPushButtonDefaulted)).frameColor, COLOR_WINDOWFRAME);
    EXPECT_EQ(ClassicLook({tcEdit, EP_EDITTEXT, ETS_NORMAL}).fillColor, COLOR_WINDOW);
    EXPECT_EQ(ClassicLook({tcEdit, EP_EDITTEXT, ETS_DISABLED}).fillColor, COLOR_BTNFACE);
    EXPECT_EQ(ClassicLook({tcEdit, EP_EDITTEXT, ETS_NORMAL}).textColor, COLOR_WINDOWTEXT);
    EXPECT_EQ(ClassicLook(ButtonPart(tbPushButtonNormal)).textColor, COLOR_BTNTEXT);
}

TEST(ThemeParts, NoClassicLookOutsideTheTable) {
    // The entries lie mostly just past either end of a range, such as push button states 0 and 7.
    // CBS_IMPLICITNORMAL is different: it is a genuine theme state that has no classic
    // counterpart. The expected answer is a default TClassicLook, so a caller must cope with a
    // look that draws nothing.
    const TThemedElementDetails outside[] = {
        ButtonPart(0),           ButtonPart(24),  ToolbarPart(0),
        {tcButton, BP_PUSHBUTTON, 0}, {tcButton, BP_PUSHBUTTON, 7}, {tcButton, BP_RADIOBUTTON, 9},
        {tcButton, BP_CHECKBOX, CBS_IMPLICITNORMAL}, {tcButton, BP_GROUPBOX, 3}, {tcButton, -1, 1},
        {tcEdit, 2, 1},          {tcEdit, EP_EDITTEXT, 9}, {tcToolbar, TP_BUTTON, 7},
        {tcWindow, WP_CLOSEBUTTON, 5}, {tcWindow, WP_CAPTION, 1}, {kThemeClassCount, 1, 1},
        {255, BP_PUSHBUTTON, PBS_NORMAL},
    };
    for (const TThemedElementDetails& d : outside) {
        SCOPED_TRACE(testing::Message() << int(d.elementClass) << "/" << d.part << "/" << d.state);
        EXPECT_EQ(ClassicLook(d), TClassicLook());
    }
}

// ---- Handles, theme state and theme changes, through the pretended library. ----

TEST_F(ThemeServicesFake, HandlesOpenOncePerClassAndCloseOnce) {
    {
        // The enclosing block ends the object's life before the closing checks, so its destructor
        // has run by then. The second argument tells whether this Windows may use themes at all.
        TThemeServices services(FakeApi(), true);
        EXPECT_TRUE(services.LibraryLoaded());
        EXPECT_TRUE(services.Active());
        EXPECT_EQ(gFake.opens, 0);  // nothing is opened before it is needed
        // IsEnabled is more than a query: it needs a handle to answer and opens the button theme
        // to get one. That raises the count from 0 to 1, and the handle is kept for later
        // painting.
        EXPECT_TRUE(services.IsEnabled());
        EXPECT_EQ(gFake.opens, 1);
        EXPECT_EQ(gFake.openedClasses.at(0), L"button");
        for (uint8_t c = 0; c < kThemeClassCount; ++c) {
            // The button handle already exists, so the loop adds four opens to reach five. The
            // second request for the same class must return the stored handle without going back
            // to the library.
            void* handle = services.OpenedTheme(c);
            EXPECT_NE(handle, nullptr);
            EXPECT_EQ(services.OpenedTheme(c), handle);
        }
        EXPECT_EQ(gFake.opens, kThemeClassCount);
        EXPECT_EQ(gFake.openedClasses,
                  (std::vector<std::wstring>{L"button", L"edit", L"status", L"toolbar", L"window"}));
        EXPECT_EQ(services.OpenThemeCount(), kThemeClassCount);
        // A class past the table is turned away before the library is asked, which is why the
        // number of opens stays the same below.
        EXPECT_EQ(services.OpenedTheme(kThemeClassCount), nullptr);
        EXPECT_EQ(services.OpenedTheme(200), nullptr);
        EXPECT_EQ(gFake.opens, kThemeClassCount);
        EXPECT_TRUE(gFake.closed.empty());
    }
    // Every handle closed exactly once at the end: none leaks, none is closed twice.
    EXPECT_EQ(std::set<void*>(gFake.closed.begin(), gFake.closed.end()),
              std::set<void*>(gFake.openHandles.begin(), gFake.openHandles.end()));
    // The sets above drop duplicates, so they prove that the right handles were closed; comparing
    // the sizes is what reveals a handle closed twice.
    EXPECT_EQ(gFake.closed.size(), gFake.openHandles.size());
}

TEST_F(ThemeServicesFake, SwitchingTheThemeOffAndOnAgain) {
    TThemeServices services(FakeApi(), true);
    int switches = 0;
    TObject* sender = nullptr;
    services.OnThemeSwitch = [&](TObject* s) {
        ++switches;
        sender = s;
    };
    ASSERT_TRUE(services.IsEnabled());
    services.OpenedTheme(tcToolbar);
    services.OpenedTheme(tcEdit);
    // Button from IsEnabled, plus toolbar and edit.
    ASSERT_EQ(services.OpenThemeCount(), 3);

    gFake.active = false;
    // This one call asks the library again whether a theme is active, closes the three handles and
    // fires OnThemeSwitch once with the services as sender. The order matters to listeners: a
    // repaint after the switch must not find handles of the old theme.
    services.ThemeChanged();
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(sender, &services);
    EXPECT_FALSE(services.Active());
    EXPECT_FALSE(services.IsEnabled());
    EXPECT_EQ(services.OpenThemeCount(), 0);
    EXPECT_EQ(gFake.closed.size(), 3u);
    // With the theme off, the request gives null without an attempt to open, so opens remains 3.
    EXPECT_EQ(services.OpenedTheme(tcButton), nullptr);
    EXPECT_EQ(gFake.opens, 3);
    // The next paint is classic: the library is not asked to draw.
    TDibSurface surface(40, 24);
    services.PaintElement(surface.dc(), ButtonPart(tbPushButtonNormal), {0, 0, 40, 24});
    EXPECT_TRUE(gFake.draws.empty());
    EXPECT_EQ(surface.Count(kThemedMark), 0);
    EXPECT_FALSE(surface.AllWhite());

    gFake.active = true;
    services.ThemeChanged();
    EXPECT_EQ(switches, 2);
    EXPECT_TRUE(services.IsEnabled());
    // Just the button theme is back, opened by IsEnabled: 3 + 1 = 4. The toolbar and edit themes
    // wait until something needs them.
    EXPECT_EQ(gFake.opens, 4);  // opened again against the new theme
    services.PaintElement(surface.dc(), ButtonPart(tbPushButtonNormal), {0, 0, 40, 24});
    ASSERT_EQ(gFake.draws.size(), 1u);
    EXPECT_EQ(gFake.draws[0].theme, gFake.openHandles.back());
}

TEST_F(ThemeServicesFake, RefreshClosesHandlesOfTheOldTheme) {
    TThemeServices services(FakeApi(), true);
    void* before = services.OpenedTheme(tcStatus);
    // A handle belongs to the theme that was current when it was opened, so a refresh closes it
    // even though a theme is still active. The next request must then open a new one.
    services.RefreshThemeState();
    EXPECT_EQ(gFake.closed, std::vector<void*>{before});
    EXPECT_TRUE(services.Active());
    EXPECT_NE(services.OpenedTheme(tcStatus), before);
    services.CloseThemes();
    // The second call finds nothing left to close. The total of 2 is one handle closed by the
    // refresh and one by the first CloseThemes.
    services.CloseThemes();
    EXPECT_EQ(gFake.closed.size(), 2u);
}

TEST_F(ThemeServicesFake, WithoutTheLibraryNothingIsCalledAndPaintingIsClassic) {
    struct TCase {
        const char* name;
        TThemeApi api;
    };
    // All function pointers are set but the module is null. This shows that the module decides:
    // valid looking entries must not be called without it.
    TThemeApi noModule = FakeApi();
    noModule.module = nullptr;
    const TCase cases[] = {{"no library", TThemeApi()}, {"entries without the library", noModule}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so the counters are reset here for each case, before
        // the services are constructed and could make their first call.
        gFake = TFake();
        TParentAndChild windows;
        TThemeServices services(c.api, true);
        EXPECT_FALSE(services.LibraryLoaded());
        EXPECT_FALSE(services.Active());
        EXPECT_FALSE(services.IsEnabled());
        EXPECT_EQ(services.OpenedTheme(tcButton), nullptr);
        TDibSurface surface(40, 24);
        services.PaintElement(surface.dc(), ButtonPart(tbCheckBoxCheckedNormal), {0, 0, 16, 16});
        services.PaintElementText(surface.dc(), ButtonPart(tbPushButtonNormal), L"Ab", {16, 0, 40, 24}, 0, 0);
        EXPECT_EQ(services.ElementContentRect(surface.dc(), ButtonPart(tbPushButtonNormal), {0, 0, 40, 24}),
                  (TRect{2, 2, 38, 22}));
        EXPECT_EQ(services.ThemeSysSize(tcWindow, SM_CXPADDEDBORDER), 0);
        services.ThemeChanged();
        // Without the library the parent's background is still drawn under the window.
        TDibSurface under(40, 20);
        EXPECT_TRUE(services.PaintParentBackground(windows.child, under.dc(), nullptr, false, nullptr));
        EXPECT_EQ(under.At(0, 0), kParentLeft);
        // The counter rises in every fake entry, the query for an active theme included, so zero
        // covers construction, painting, measuring and ThemeChanged alike.
        EXPECT_EQ(gFake.calls, 0);
        EXPECT_EQ(surface.Count(kThemedMark), 0);
        EXPECT_FALSE(surface.AllWhite());
    }
}

TEST_F(ThemeServicesFake, MissingEntriesFallBackWithoutError) {
    {
        // Without a way to open, close or ask, themes are off: no handle can be opened or leak.
        TThemeApi noClose = FakeApi();
        noClose.CloseThemeData = nullptr;
        TThemeApi noOpen = FakeApi();
        noOpen.OpenThemeData = nullptr;
        TThemeApi noAsk = FakeApi();
        noAsk.IsThemeActive = nullptr;
        // Each table lacks one of the three entries. LibraryLoaded stays true because the module
        // is set; it is Active that turns false, and no open is attempted.
        for (const TThemeApi& api : {noClose, noOpen, noAsk}) {
            TThemeServices services(api, true);
            EXPECT_TRUE(services.LibraryLoaded());
            EXPECT_FALSE(services.Active());
            EXPECT_FALSE(services.IsEnabled());
            EXPECT_EQ(services.OpenedTheme(tcEdit), nullptr);
        }
        EXPECT_EQ(gFake.opens, 0);
    }
    // Without the drawing entries themes stay on, and what they would draw is drawn classic.
    TThemeApi noDrawing = FakeApi();
    noDrawing.DrawThemeBackground = nullptr;
    noDrawing.DrawThemeText = nullptr;
    noDrawing.GetThemeBackgroundContentRect = nullptr;
    noDrawing.IsThemeBackgroundPartiallyTransparent = nullptr;
    noDrawing.GetThemeSysSize = nullptr;
    TThemeServices services(noDrawing, true);
    EXPECT_TRUE(services.IsEnabled());
    TDibSurface surface(60, 24);
    services.PaintElement(surface.dc(), ButtonPart(tbPushButtonNormal), {0, 0, 60, 24});
    services.PaintElementText(surface.dc(), ButtonPart(tbPushButtonNormal), L"Ab", {0, 0, 60, 24}, 0, 0);
    EXPECT_EQ(surface.Count(kThemedMark), 0);
    EXPECT_FALSE(surface.AllWhite());
    EXPECT_EQ(services.ElementContentRect(surface.dc(), ButtonPart(tbPushButtonNormal), {0, 0, 60, 24}),
              (TRect{2, 2, 58, 22}));
    // The pretended entry would have answered TRUE, so false shows that the answer came from the
    // classic look, where a push button is opaque.
    EXPECT_FALSE(services.IsElementPartiallyTransparent(ButtonPart(tbPushButtonNormal)));
    EXPECT_EQ(services.ThemeSysSize(tcWindow, SM_CXPADDEDBORDER), 0);
}

TEST_F(ThemeServicesFake, BelowWindowsXPThemesAreNeverUsed) {
    // Active reports just what the library says about the theme, while IsEnabled also needs a
    // Windows that may use themes. Painting follows IsEnabled, so no handle is opened even though
    // a theme is active.
    TThemeServices services(FakeApi(), false);
    EXPECT_TRUE(services.Active());
    EXPECT_FALSE(services.IsEnabled());
    TDibSurface surface(40, 24);
    services.PaintElement(surface.dc(), ButtonPart(tbPushButtonNormal), {0, 0, 40, 24});
    EXPECT_TRUE(gFake.draws.empty());
    EXPECT_EQ(gFake.opens, 0);
    EXPECT_EQ(surface.Count(kThemedMark), 0);
    EXPECT_FALSE(surface.AllWhite());
}

TEST_F(ThemeServicesFake, ThemedPaintingGoesToTheClassTheme) {
    TThemeServices services(FakeApi(), true);
    TDibSurface surface(60, 30);
    const TRect clip = {0, 0, 10, 10};
    services.PaintElement(surface.dc(), ToolbarPart(ttButtonHot), {1, 2, 30, 20}, &clip);
    services.PaintElement(surface.dc(), ButtonPart(tbCheckBoxCheckedNormal), {30, 0, 46, 16});
    ASSERT_EQ(gFake.draws.size(), 2u);
    // OpenedTheme returns the handle that painting already stored, so the comparison shows that
    // each class was drawn with its own theme.
    EXPECT_EQ(gFake.draws[0].theme, services.OpenedTheme(tcToolbar));
    EXPECT_EQ(gFake.draws[0].part, TP_BUTTON);
    EXPECT_EQ(gFake.draws[0].state, TS_HOT);
    EXPECT_EQ(gFake.draws[0].rect.left, 1);
    EXPECT_EQ(gFake.draws[0].rect.bottom, 20);
    EXPECT_TRUE(gFake.draws[0].clipped);
    EXPECT_EQ(gFake.draws[1].theme, services.OpenedTheme(tcButton));
    EXPECT_EQ(gFake.draws[1].part, BP_CHECKBOX);
    EXPECT_EQ(gFake.draws[1].state, CBS_CHECKEDNORMAL);
    EXPECT_FALSE(gFake.draws[1].clipped);
    // The point (35, 5) lies in the check box's rectangle and outside the toolbar button's, which
    // ends at x = 30.
    EXPECT_EQ(surface.At(35, 5), kThemedMark);

    EXPECT_EQ(services.ElementContentRect(surface.dc(), ButtonPart(tbPushButtonNormal), {0, 0, 60, 30}),
              (TRect{5, 5, 55, 25}));
    EXPECT_EQ(services.ThemeSysSize(tcWindow, SM_CXPADDEDBORDER), 42);
}

TEST_F(ThemeServicesFake, APartTheThemeCannotDrawIsDrawnClassic) {
    TThemeServices services(FakeApi(), true);
    gFake.drawResult = E_FAIL;
    TDibSurface surface(40, 24);
    services.PaintElement(surface.dc(), ButtonPart(tbPushButtonNormal), {0, 0, 40, 24});
    // One logged call proves that the theme was asked before the classic look took over. The
    // centre then has the button face colour instead of the mark.
    EXPECT_EQ(gFake.draws.size(), 1u);
    EXPECT_FALSE(surface.AllWhite());
    EXPECT_EQ(surface.At(20, 12), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(services.ElementContentRect(surface.dc(), ButtonPart(tbPushButtonDefaulted), {0, 0, 40, 24}),
              (TRect{3, 3, 37, 21}));
}

TEST_F(ThemeServicesFake, UncheckedInputDrawsNothing) {
    TThemeServices services(FakeApi(), true);
    TDibSurface surface(40, 24);
    // Zero width, right before left, and bottom above top. Reversed rectangles count as empty and
    // are not turned round.
    const TRect emptyRects[] = {{0, 0, 0, 24}, {10, 10, 5, 20}, {0, 24, 40, 0}};
    for (const TRect& r : emptyRects) services.PaintElement(surface.dc(), ButtonPart(tbPushButtonNormal), r);
    services.PaintElement(nullptr, ButtonPart(tbPushButtonNormal), {0, 0, 40, 24});
    services.PaintElement(surface.dc(), {kThemeClassCount, BP_PUSHBUTTON, PBS_NORMAL}, {0, 0, 40, 24});
    services.PaintElement(surface.dc(), {255, BP_PUSHBUTTON, PBS_NORMAL}, {0, 0, 40, 24});
    services.PaintElementText(surface.dc(), ButtonPart(tbPushButtonNormal), L"", {0, 0, 40, 24}, 0, 0);
    services.PaintElementText(nullptr, ButtonPart(tbPushButtonNormal), L"Ab", {0, 0, 40, 24}, 0, 0);
    EXPECT_TRUE(gFake.draws.empty());
    EXPECT_TRUE(gFake.texts.empty());
    EXPECT_TRUE(surface.AllWhite());
    // An unknown class has no content inset; rectangles too small for the inset meet in the middle,
    // and extreme coordinates do not overflow.
    EXPECT_EQ(services.ElementContentRect(surface.dc(), {9, 1, 1}, {1, 2, 3, 4}), (TRect{1, 2, 3, 4}));
    // With the theme failing, the next three results come from the classic inset of 2 and not from
    // the fake's 5.
    gFake.drawResult = E_FAIL;
    // The width is 3, so an inset of 2 from both sides would cross: left 12, right 11. Both edges
    // take the middle instead, (10 + 13) / 2 = 11. The height of 20 is large enough, so top and
    // bottom move normally to 12 and 28.
    EXPECT_EQ(services.ElementContentRect(surface.dc(), ButtonPart(tbPushButtonNormal), {10, 10, 13, 30}),
              (TRect{11, 12, 11, 28}));
    // The width of this rectangle does not fit in 32 bits, so the test for a rectangle that is too
    // small must be calculated in a wider type. Otherwise the difference would overflow and this
    // huge rectangle could pass for a tiny one.
    EXPECT_EQ(services.ElementContentRect(surface.dc(), ButtonPart(tbPushButtonNormal),
                                          {INT_MIN, INT_MIN, INT_MAX, INT_MAX}),
              (TRect{INT_MIN + 2, INT_MIN + 2, INT_MAX - 2, INT_MAX - 2}));
    // Reversed as far as the type allows. The middle is (INT_MAX + INT_MIN) / 2 = -1 / 2, which
    // division rounds towards zero to 0; a shift would give -1. Vertically 0 + 2 and 4 - 2 meet
    // exactly at 2.
    EXPECT_EQ(services.ElementContentRect(surface.dc(), ButtonPart(tbPushButtonNormal), {INT_MAX, 0, INT_MIN, 4}),
              (TRect{0, 2, 0, 2}));
}

TEST_F(ThemeServicesFake, ThemedTextGetsItsLengthInCharacters) {
    TThemeServices services(FakeApi(), true);
    TDibSurface surface(60, 20);
    const std::wstring text = L"Caption\u00e9 and more";
    // The view ends inside a longer string, so no terminator follows its last character and the
    // length has to be passed on. Seven letters and the accented one make 8 characters; a length
    // in bytes, or one measured up to the terminator, would give another number.
    services.PaintElementText(surface.dc(), ButtonPart(tbGroupBoxNormal), std::wstring_view(text).substr(0, 8),
                              {0, 0, 60, 20}, DT_SINGLELINE, 0);
    ASSERT_EQ(gFake.texts.size(), 1u);
    EXPECT_EQ(gFake.texts[0], L"Caption\u00e9");
    EXPECT_EQ(gFake.textLengths[0], 8);
}

// ---- The parent's background. ----

TEST_F(ThemeServicesFake, ParentBackgroundOnlyWhereTheElementLetsItShow) {
    TThemeApi real = ThemeApi();
    TThemeApi withReal = FakeApi();
    // Mixing one system entry into the pretended table lets the same expectations run against both
    // ways of drawing the parent, while the transparency answer stays under the test's control.
    withReal.DrawThemeParentBackground = real.DrawThemeParentBackground;
    TThemeApi withEmulation = FakeApi();
    struct TCase {
        const char* name;
        const TThemeApi* api;
    };
    const TCase cases[] = {{"system's entry", &withReal}, {"library without the entry", &withEmulation}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Where the system does not offer the entry, this case would merely repeat the emulated
        // one.
        if (c.api == &withReal && !real.DrawThemeParentBackground) continue;
        // New windows for each case also set gParentErases back to 0, which the check after the
        // opaque part relies on.
        TParentAndChild windows;
        TThemeServices services(*c.api, true);
        const TThemedElementDetails part = ButtonPart(tbCheckBoxUncheckedNormal);

        // The flag set and an opaque part: nothing is drawn and the parent is not asked.
        gFake.transparent = FALSE;
        TDibSurface opaque(40, 20);
        EXPECT_FALSE(services.PaintParentBackground(windows.child, opaque.dc(), &part, true, nullptr));
        EXPECT_TRUE(opaque.AllWhite());
        EXPECT_EQ(gParentErases, 0);

        // Without the flag, or without details, it is drawn whatever the part; in the window's own
        // coordinates: the child at x = 50 meets the parent's border at its x = 20.
        for (const TThemedElementDetails* details : {&part, static_cast<const TThemedElementDetails*>(nullptr)}) {
            TDibSurface under(40, 20);
            // The flag is true exactly when there are no details, so the two rounds cover both
            // ways round the transparency question. The fake still answers that the part is
            // opaque, and the background must be drawn regardless.
            EXPECT_TRUE(services.PaintParentBackground(windows.child, under.dc(), details, details == nullptr,
                                                       nullptr));
            EXPECT_EQ(under.At(0, 0), kParentLeft);
            EXPECT_EQ(under.At(19, 19), kParentLeft);
            EXPECT_EQ(under.At(20, 0), kParentRight);
            EXPECT_EQ(under.At(39, 19), kParentRight);
        }

        // A transparent part with the flag; limited to the rectangle.
        gFake.transparent = TRUE;
        TDibSurface limited(40, 20);
        const TRect rect = {25, 0, 40, 10};
        // The rectangle is in the child's own coordinates. The point (30, 5) is inside it and
        // corresponds to x = 80 in the parent, hence blue; (10, 5) is left of it and (30, 15)
        // below it, so both stay white.
        EXPECT_TRUE(services.PaintParentBackground(windows.child, limited.dc(), &part, true, &rect));
        EXPECT_EQ(limited.At(30, 5), kParentRight);
        EXPECT_EQ(limited.At(10, 5), RGB(255, 255, 255));
        EXPECT_EQ(limited.At(30, 15), RGB(255, 255, 255));
        EXPECT_GT(gFake.transparencyQueries, 0);

        // Nothing without a window or a context.
        EXPECT_FALSE(services.PaintParentBackground(nullptr, limited.dc(), nullptr, false, nullptr));
        EXPECT_FALSE(services.PaintParentBackground(windows.child, nullptr, nullptr, false, nullptr));
    }
}

// ---- Classic painting with the system's library and no theme. ----

namespace {

// The system's entries, with the system theme reported off.
TThemeApi RealApiWithoutTheme() {
    // A copy is changed, so the process's own table keeps the system's real IsThemeActive.
    TThemeApi api = ThemeApi();
    api.IsThemeActive = NeverActive;
    return api;
}

}  // namespace

TEST(ThemeServicesClassic, WithNoActiveThemeEverythingPaintsClassic) {
    TThemeServices services(RealApiWithoutTheme(), true);
    EXPECT_TRUE(services.LibraryLoaded());
    EXPECT_FALSE(services.IsEnabled());
    for (uint8_t c = 0; c < kThemeClassCount; ++c) EXPECT_EQ(services.OpenedTheme(c), nullptr);

    // Each classic part as the system draws it directly.
    struct TCase {
        TThemedElementDetails details;
        // The DFC_ constants start at 1, which leaves 0 free as a marker. For an edge, flags holds
        // the edge style and the border is BF_RECT.
        UINT frameType;  // 0: an edge
        UINT flags;
    };
    const TCase cases[] = {
        {ButtonPart(tbPushButtonNormal), DFC_BUTTON, DFCS_BUTTONPUSH},
        {ButtonPart(tbPushButtonPressed), DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED},
        {ButtonPart(tbPushButtonDisabled), DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_INACTIVE},
        {ButtonPart(tbRadioButtonCheckedNormal), DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
        {ButtonPart(tbCheckBoxUncheckedNormal), DFC_BUTTON, DFCS_BUTTONCHECK},
        {ButtonPart(tbCheckBoxCheckedDisabled), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
        {ButtonPart(tbGroupBoxNormal), 0, EDGE_ETCHED},
        {ToolbarPart(ttButtonHot), 0, BDR_RAISEDINNER},
        {ToolbarPart(ttButtonPressed), 0, BDR_SUNKENOUTER},
        {{tcWindow, WP_CLOSEBUTTON, 1}, DFC_CAPTION, DFCS_CAPTIONCLOSE},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.details.part << "/" << c.details.state);
        TDibSurface painted(32, 24);
        TDibSurface expected(32, 24);
        // The rectangle leaves a margin of two pixels, so painting beyond it would also show up as
        // a difference between the two surfaces.
        services.PaintElement(painted.dc(), c.details, {2, 2, 30, 22});
        RECT r = {2, 2, 30, 22};
        if (c.frameType)
            DrawFrameControl(expected.dc(), &r, c.frameType, c.flags);
        else
            DrawEdge(expected.dc(), &r, c.flags, BF_RECT);
        // Two untouched surfaces would compare as equal, so this check makes sure that something
        // was painted at all.
        EXPECT_FALSE(painted.AllWhite());
        EXPECT_TRUE(painted.SameAs(expected));
    }

    // Every button index paints something; checked and unchecked boxes differ.
    for (int32_t index = tbPushButtonNormal; index <= tbGroupBoxDisabled; ++index) {
        SCOPED_TRACE(index);
        TDibSurface painted(20, 20);
        services.PaintElement(painted.dc(), ButtonPart(index), {0, 0, 20, 20});
        EXPECT_FALSE(painted.AllWhite());
    }
    TDibSurface unchecked(16, 16);
    TDibSurface checked(16, 16);
    services.PaintElement(unchecked.dc(), ButtonPart(tbCheckBoxUncheckedNormal), {0, 0, 16, 16});
    services.PaintElement(checked.dc(), ButtonPart(tbCheckBoxCheckedNormal), {0, 0, 16, 16});
    EXPECT_FALSE(checked.SameAs(unchecked));
    // The default push button has the window frame around it.
    TDibSurface defaulted(32, 24);
    services.PaintElement(defaulted.dc(), ButtonPart(tbPushButtonDefaulted), {0, 0, 32, 24});
    // The corners (0, 0) and (31, 23) are the outermost pixels, because the right and bottom edges
    // of the rectangle are not part of it.
    EXPECT_EQ(defaulted.At(0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(defaulted.At(31, 23), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(services.OpenThemeCount(), 0);
}

TEST(ThemeServicesClassic, EditFieldsAndClipping) {
    TThemeServices services(RealApiWithoutTheme(), true);
    TDibSurface field(40, 20);
    services.PaintElement(field.dc(), {tcEdit, EP_EDITTEXT, ETS_NORMAL}, {0, 0, 40, 20});
    EXPECT_EQ(field.At(20, 10), GetSysColor(COLOR_WINDOW));
    // The outer top left line of a sunken edge has the shadow colour, so this pixel confirms the
    // edge while the centre confirms the fill.
    EXPECT_EQ(field.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    TDibSurface readOnly(40, 20);
    services.PaintElement(readOnly.dc(), {tcEdit, EP_EDITTEXT, ETS_READONLY}, {0, 0, 40, 20});
    EXPECT_EQ(readOnly.At(20, 10), GetSysColor(COLOR_BTNFACE));

    // The clip rectangle limits the painting and is taken off the context afterwards.
    TDibSurface clipped(40, 20);
    const TRect clip = {0, 0, 20, 20};
    // A dialog background is a plain fill of its whole rectangle, so any pixel left white must
    // have been held back by the clip.
    services.PaintElement(clipped.dc(), {tcWindow, WP_DIALOG, 1}, {0, 0, 40, 20}, &clip);
    EXPECT_EQ(clipped.At(10, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(clipped.At(30, 10), RGB(255, 255, 255));
    // Same surface, this time without a clip. If the earlier clip region were still selected into
    // the context, x = 30 would stay white.
    services.PaintElement(clipped.dc(), {tcWindow, WP_DIALOG, 1}, {0, 0, 40, 20});
    EXPECT_EQ(clipped.At(30, 10), GetSysColor(COLOR_BTNFACE));
}

TEST(ThemeServicesClassic, TextInTheButtonTextColourOrGreyed) {
    TThemeServices services(RealApiWithoutTheme(), true);
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
    // If the colour scheme used one colour for both, the pixel counts could not tell normal from
    // greyed text, so the test stops here.
    ASSERT_NE(text, gray);
    struct TCase {
        TThemedElementDetails details;
        uint32_t flags2;
        bool greyed;
    };
    // Greying has two independent causes: the caller's kThemeTextGrayed on an enabled part, or a
    // part whose classic look is disabled, without any flag.
    const TCase cases[] = {
        {ButtonPart(tbPushButtonNormal), 0, false},
        {ButtonPart(tbPushButtonNormal), kThemeTextGrayed, true},
        {ButtonPart(tbGroupBoxDisabled), 0, true},
        {ToolbarPart(ttButtonDisabled), 0, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.details.part << "/" << c.details.state << "/" << c.flags2);
        TDibSurface surface(80, 24);
        // A colour that is neither of the expected text colours, together with an opaque
        // background mode, makes it visible if the services leave their own settings in the
        // context.
        SetTextColor(surface.dc(), RGB(1, 2, 3));
        SetBkMode(surface.dc(), OPAQUE);
        services.PaintElementText(surface.dc(), c.details, L"WWW", {0, 0, 80, 24}, DT_SINGLELINE, c.flags2);
        EXPECT_EQ(surface.Count(c.greyed ? gray : text) > 0, true);
        EXPECT_EQ(surface.Count(c.greyed ? text : gray), 0);
        // The context's own colours and mode are left as they were.
        EXPECT_EQ(GetTextColor(surface.dc()), RGB(1, 2, 3));
        EXPECT_EQ(GetBkMode(surface.dc()), OPAQUE);
    }
}

// ---- The system's library as the test prefix has it. ----

TEST(ThemeServicesSystem, TheProcessServicesFollowTheSystemTheme) {
    const TThemeApi& api = ThemeApi();
    ASSERT_NE(api.module, nullptr);  // Wine provides uxtheme
    EXPECT_NE(api.OpenThemeData, nullptr);
    EXPECT_NE(api.CloseThemeData, nullptr);
    EXPECT_NE(api.DrawThemeBackground, nullptr);
    EXPECT_NE(api.DrawThemeText, nullptr);
    EXPECT_NE(api.GetThemeBackgroundContentRect, nullptr);
    EXPECT_NE(api.DrawThemeIcon, nullptr);
    EXPECT_NE(api.IsThemeBackgroundPartiallyTransparent, nullptr);
    ASSERT_NE(api.IsThemeActive, nullptr);
    EXPECT_NE(api.DrawThemeParentBackground, nullptr);
    EXPECT_NE(api.GetThemeSysSize, nullptr);
    // The entry must be the very function that the loaded module exports under this name.
    EXPECT_EQ(reinterpret_cast<void*>(api.IsThemeActive),
              reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(api.module), "IsThemeActive")));

    TThemeServices& services = ThemeServices();
    EXPECT_TRUE(services.LibraryLoaded());
    // The expected value is read from the system at run time, so the test holds with the system
    // theme on or off.
    EXPECT_EQ(services.Active(), api.IsThemeActive() != 0);
    EXPECT_EQ(services.IsEnabled(), api.IsThemeActive() != 0);
}

TEST(ThemeServicesSystem, ThemedPaintingThroughTheSystemTheme) {
    TThemeServices services;
    // With the theme off, OpenedTheme gives null and the direct library calls below would have no
    // handle to work with.
    if (!services.IsEnabled()) GTEST_SKIP() << "the system theme is off in this Wine prefix";
    const TThemeApi& api = ThemeApi();
    HTHEME button = static_cast<HTHEME>(services.OpenedTheme(tcButton));
    ASSERT_NE(button, nullptr);
    for (uint8_t c = 0; c < kThemeClassCount; ++c) EXPECT_NE(services.OpenedTheme(c), nullptr);

    // The services draw what the theme draws, which is not the classic look.
    TDibSurface painted(60, 24);
    TDibSurface direct(60, 24);
    TDibSurface classic(60, 24);
    const TRect rect = {0, 0, 60, 24};
    services.PaintElement(painted.dc(), ButtonPart(tbPushButtonNormal), rect);
    // The rectangle goes through an untyped pointer that the library reads as a RECT, so TRect
    // must keep the same layout: left, top, right, bottom as 32-bit integers.
    EXPECT_EQ(api.DrawThemeBackground(button, direct.dc(), BP_PUSHBUTTON, PBS_NORMAL, &rect, nullptr), S_OK);
    RECT r = {0, 0, 60, 24};
    DrawFrameControl(classic.dc(), &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    EXPECT_TRUE(painted.SameAs(direct));
    EXPECT_FALSE(painted.SameAs(classic));

    RECT content = {};
    ASSERT_EQ(api.GetThemeBackgroundContentRect(button, painted.dc(), BP_PUSHBUTTON, PBS_NORMAL, &rect, &content),
              S_OK);
    EXPECT_EQ(services.ElementContentRect(painted.dc(), ButtonPart(tbPushButtonNormal), rect),
              (TRect{content.left, content.top, content.right, content.bottom}));
    EXPECT_EQ(services.IsElementPartiallyTransparent(ButtonPart(tbCheckBoxCheckedNormal)),
              api.IsThemeBackgroundPartiallyTransparent(button, BP_CHECKBOX, CBS_CHECKEDNORMAL) != 0);

    // The button handle belongs to the services and is invalid from here on, so the direct calls
    // that use it have to come before this line.
    services.CloseThemes();
    EXPECT_EQ(services.OpenThemeCount(), 0);
}

// ---- The process's instance. ----

TEST(ThemeServicesProcess, StartUpNestsAndTheOverrideRestores) {
    InitThemes();
    TThemeServices& first = ThemeServices();
    // The handler serves as a marker on this particular object. An address alone could be reused
    // by a later instance, but a new object would not carry the handler.
    first.OnThemeSwitch = [](TObject*) {};
    InitThemes();
    // Two start-ups and one shutdown leave one start-up open, so the instance and its handler must
    // survive.
    DoneThemes();
    EXPECT_EQ(&ThemeServices(), &first);
    EXPECT_TRUE(static_cast<bool>(ThemeServices().OnThemeSwitch));
    {
        TThemeServices pretended(TThemeApi(), true);
        // Declared after the object it installs, so it is destroyed first and the previous
        // instance is back in place before the pretended one goes away.
        TThemeServicesOverride override(pretended);
        EXPECT_EQ(&ThemeServices(), &pretended);
        EXPECT_FALSE(ThemeServices().IsEnabled());
    }
    EXPECT_EQ(&ThemeServices(), &first);
    // This closes the last open start-up. The reference first must not be used after it.
    DoneThemes();
    DoneThemes();  // one too many is ignored
    // Made again on next use, without the old object's state.
    EXPECT_FALSE(static_cast<bool>(ThemeServices().OnThemeSwitch));
}
