// The theme services and the process's instance of them.
#include "framework/themes/Themes.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <memory>

#include "graphics/GdiScope.h"

static_assert(sizeof(TRect) == sizeof(RECT) && offsetof(TRect, right) == offsetof(RECT, right));
static_assert(kThemeChangedMessage == WM_THEMECHANGED);

namespace {

std::unique_ptr<TThemeServices> gServices;
TThemeServices* gOverride = nullptr;
int gInitCount = 0;

// A 64-bit process runs on XP x64 at the least, so an unreadable version counts as XP or later.
bool IsWindowsXPOrLater() {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionExA(&info)) return true;
    return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion > 0);
}

RECT ToRECT(const TRect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

TRect FromRECT(const RECT& r) {
    return {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
            static_cast<int32_t>(r.bottom)};
}

bool IsEmpty(const TRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// One side pair moved inwards; a pair that would cross meets in the middle instead.
void DeflateSides(int32_t& low, int32_t& high, int32_t inset) {
    const int64_t newLow = int64_t{low} + inset;
    const int64_t newHigh = int64_t{high} - inset;
    if (newLow <= newHigh) {
        low = static_cast<int32_t>(newLow);
        high = static_cast<int32_t>(newHigh);
    } else {
        low = high = static_cast<int32_t>((int64_t{low} + high) / 2);
    }
}


// What DrawThemeParentBackground does, for a library without it: the parent erases and paints its
// client area into the context, shifted so that the window's part lands at the window's origin.
bool DrawParentBackground(HWND wnd, HDC dc, const TRect* rect) {
    HWND parent = GetParent(wnd);
    if (!parent) return false;
    POINT origin = {0, 0};
    MapWindowPoints(wnd, parent, &origin, 1);
    TSavedDC saved(dc);
    if (rect) IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    return true;
}

}  // namespace

TThemeServices::TThemeServices() : TThemeServices(ThemeApi(), IsWindowsXPOrLater()) {}

TThemeServices::TThemeServices(const TThemeApi& api, bool windowsXPOrLater)
    : api_(api), windowsXPOrLater_(windowsXPOrLater), libraryLoaded_(api.module != nullptr) {
    RefreshThemeState();
}

TThemeServices::~TThemeServices() {
    CloseThemes();
}

void TThemeServices::NotifyThemeChange() {
    if (OnThemeSwitch) OnThemeSwitch(this);
}

// Themes need the entries that open and close handles; a library without them counts as no theme.
// The handles are closed whatever the state was, so that none outlives a refresh.
void TThemeServices::RefreshThemeState() {
    CloseThemes();
    active_ = libraryLoaded_ && api_.IsThemeActive && api_.OpenThemeData && api_.CloseThemeData &&
              api_.IsThemeActive() != 0;
}

void TThemeServices::CloseThemes() {
    for (TThemeHandle& handle : handles_) {
        if (!handle) continue;
        if (api_.CloseThemeData) api_.CloseThemeData(handle);
        handle = nullptr;
    }
}

void TThemeServices::ThemeChanged() {
    RefreshThemeState();
    NotifyThemeChange();
}

bool TThemeServices::IsEnabled() {
    return libraryLoaded_ && active_ && windowsXPOrLater_ && OpenedTheme(tcButton) != nullptr;
}

// A class whose theme does not open is tried again on the next call: a later theme may have it.
TThemeHandle TThemeServices::OpenedTheme(uint8_t elementClass) {
    if (!active_ || elementClass >= kThemeClassCount) return nullptr;
    TThemeHandle& handle = handles_[elementClass];
    if (!handle) handle = api_.OpenThemeData(nullptr, ThemeClassName(elementClass));
    return handle;
}

int TThemeServices::OpenThemeCount() const {
    return static_cast<int>(std::count_if(std::begin(handles_), std::end(handles_), [](TThemeHandle h) {
        return h != nullptr;
    }));
}

TThemeHandle TThemeServices::ThemeForPainting(uint8_t elementClass) {
    return IsEnabled() ? OpenedTheme(elementClass) : nullptr;
}

// A part the theme cannot draw (missing entry, part unknown to the theme) is drawn the classic way.
void TThemeServices::PaintElement(HDC dc, const TThemedElementDetails& details, const TRect& rect,
                                  const TRect* clip) {
    if (!dc || IsEmpty(rect)) return;
    TThemeHandle theme = ThemeForPainting(details.elementClass);
    if (theme && api_.DrawThemeBackground &&
        SUCCEEDED(api_.DrawThemeBackground(theme, dc, details.part, details.state, &rect, clip)))
        return;
    PaintClassic(dc, details, rect, clip);
}

void TThemeServices::PaintClassic(HDC dc, const TThemedElementDetails& details, const TRect& rect,
                                  const TRect* clip) {
    const TClassicLook look = ClassicLook(details);
    if (look.kind == TClassicKind::None) return;
    TSavedDC saved(dc);
    if (clip) IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom);
    RECT r = ToRECT(rect);
    if (look.frameColor >= 0) {
        FrameRect(dc, &r, GetSysColorBrush(look.frameColor));
        InflateRect(&r, -1, -1);
    }
    switch (look.kind) {
    case TClassicKind::FrameControl:
        DrawFrameControl(dc, &r, look.type, look.flags);
        break;
    case TClassicKind::Edge:
        DrawEdge(dc, &r, look.type, look.flags | (look.fillColor >= 0 ? BF_ADJUST : 0));
        if (look.fillColor >= 0) FillRect(dc, &r, GetSysColorBrush(look.fillColor));
        break;
    case TClassicKind::Fill:
        FillRect(dc, &r, GetSysColorBrush(look.fillColor));
        break;
    case TClassicKind::None:
        break;
    }
}

TRect TThemeServices::ElementContentRect(HDC dc, const TThemedElementDetails& details, const TRect& bounds) {
    TThemeHandle theme = ThemeForPainting(details.elementClass);
    RECT content = {};
    if (theme && api_.GetThemeBackgroundContentRect &&
        SUCCEEDED(api_.GetThemeBackgroundContentRect(theme, dc, details.part, details.state, &bounds, &content)))
        return FromRECT(content);
    TRect r = bounds;
    const int32_t inset = ClassicLook(details).contentInset;
    DeflateSides(r.left, r.right, inset);
    DeflateSides(r.top, r.bottom, inset);
    return r;
}

// The length goes to the system as an int: a longer text is cut rather than wrapped to a negative
// length (which would mean "up to the terminating zero" and read past the view).
void TThemeServices::PaintElementText(HDC dc, const TThemedElementDetails& details, std::wstring_view text,
                                      const TRect& rect, uint32_t flags, uint32_t flags2) {
    if (!dc || text.empty()) return;
    const int length = static_cast<int>(std::min<size_t>(text.size(), INT_MAX));
    TThemeHandle theme = ThemeForPainting(details.elementClass);
    if (theme && api_.DrawThemeText &&
        SUCCEEDED(api_.DrawThemeText(theme, dc, details.part, details.state, text.data(), length, flags, flags2,
                                     &rect)))
        return;
    const TClassicLook look = ClassicLook(details);
    const bool grayed = look.disabled || (flags2 & kThemeTextGrayed) != 0;
    TColorsScope colors(dc);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : look.textColor));
    RECT r = ToRECT(rect);
    DrawTextW(dc, text.data(), length, &r, flags);
    if (oldMode) SetBkMode(dc, oldMode);
}

bool TThemeServices::IsElementPartiallyTransparent(const TThemedElementDetails& details) {
    TThemeHandle theme = ThemeForPainting(details.elementClass);
    if (theme && api_.IsThemeBackgroundPartiallyTransparent)
        return api_.IsThemeBackgroundPartiallyTransparent(theme, details.part, details.state) != 0;
    return ClassicLook(details).transparent;
}

bool TThemeServices::PaintParentBackground(HWND wnd, HDC dc, const TThemedElementDetails* details,
                                           bool onlyIfTransparent, const TRect* rect) {
    if (!wnd || !dc) return false;
    if (onlyIfTransparent && details && !IsElementPartiallyTransparent(*details)) return false;
    if (libraryLoaded_ && api_.DrawThemeParentBackground)
        return SUCCEEDED(api_.DrawThemeParentBackground(wnd, dc, rect));
    return DrawParentBackground(wnd, dc, rect);
}

int TThemeServices::ThemeSysSize(uint8_t elementClass, int sizeId) {
    TThemeHandle theme = ThemeForPainting(elementClass);
    return theme && api_.GetThemeSysSize ? api_.GetThemeSysSize(theme, sizeId) : 0;
}

TThemeServices& ThemeServices() {
    if (gOverride) return *gOverride;
    if (!gServices) gServices = std::make_unique<TThemeServices>();
    return *gServices;
}

void InitThemes() {
    if (gInitCount++ == 0 && !gServices) gServices = std::make_unique<TThemeServices>();
}

void DoneThemes() {
    if (gInitCount == 0) return;
    if (--gInitCount == 0) gServices.reset();
}

TThemeServicesOverride::TThemeServicesOverride(TThemeServices& replacement) : previous_(gOverride) {
    gOverride = &replacement;
}

TThemeServicesOverride::~TThemeServicesOverride() {
    gOverride = previous_;
}
