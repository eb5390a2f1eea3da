// The theme services: whether themed painting is on, one theme handle per element class, themed
// painting of parts with the classic painting in its place when no theme is active, theme changes.
#pragma once
#include <cstdint>
#include <string_view>

#include "foundation/Object.h"
#include "foundation/program/WinAdditions.h"
#include "framework/themes/ThemeParts.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

struct HWND__;
typedef HWND__* HWND;

using TThemeHandle = void*;

// WM_THEMECHANGED: the application window answers it with ThemeServices().ThemeChanged().
constexpr uint32_t kThemeChangedMessage = 0x031A;
// DrawThemeText's second flags: the text is greyed.
constexpr uint32_t kThemeTextGrayed = 1;

class TThemeServices : public TObject {
public:
    // The system's library; themes are used from Windows XP on.
    TThemeServices();
    // The given library entries (a table with a null module: no library) and Windows version.
    TThemeServices(const TThemeApi& api, bool windowsXPOrLater);
    ~TThemeServices() override;

    // Calls OnThemeSwitch when set.
    virtual void NotifyThemeChange();

    // Themes are in use: the library is there and the system theme is on.
    bool Active() const { return active_; }
    bool LibraryLoaded() const { return libraryLoaded_; }
    // Active, Windows XP or later, and the button theme opens (it is opened here on first use).
    bool IsEnabled();
    // The class's theme, opened on first use while Active; nil when themes are off, the class is out
    // of range or the theme does not open.
    TThemeHandle OpenedTheme(uint8_t elementClass);
    // How many theme handles are open now.
    int OpenThemeCount() const;

    // Closes the handles, then reads whether the system theme is on.
    void RefreshThemeState();
    // Closes every open theme handle.
    void CloseThemes();
    // After the theme-change message: RefreshThemeState, then NotifyThemeChange.
    void ThemeChanged();

    // The part over rect (clipped to clip when given): themed when enabled, otherwise, or when the
    // theme cannot draw it, in its classic look. Nothing for an empty rectangle or a nil context.
    void PaintElement(HDC dc, const TThemedElementDetails& details, const TRect& rect, const TRect* clip = nullptr);
    // The part's content rectangle within bounds, themed or from the classic look.
    TRect ElementContentRect(HDC dc, const TThemedElementDetails& details, const TRect& bounds);
    // DrawText flags (DT_*) and the second flags (kThemeTextGrayed). Classic text is drawn with DrawTextW
    // in the button-text colour, greyed for disabled parts, on a transparent background.
    void PaintElementText(HDC dc, const TThemedElementDetails& details, std::wstring_view text, const TRect& rect,
                          uint32_t flags, uint32_t flags2);
    // Whether the part leaves its parent's background showing: the theme's answer when enabled, the
    // classic look's otherwise.
    bool IsElementPartiallyTransparent(const TThemedElementDetails& details);
    // Draws the parent's background (its WM_ERASEBKGND and WM_PRINTCLIENT) under the window into dc,
    // limited to rect (window client coordinates) when given. With onlyIfTransparent and details, only
    // for a part that lets the background show. True when it was drawn.
    bool PaintParentBackground(HWND wnd, HDC dc, const TThemedElementDetails* details, bool onlyIfTransparent,
                               const TRect* rect);
    // The theme's size of a system metric (SM_*) for the class; 0 when themes are not enabled.
    int ThemeSysSize(uint8_t elementClass, int sizeId);

    TNotifyEvent OnThemeSwitch;

private:
    TThemeHandle ThemeForPainting(uint8_t elementClass);
    void PaintClassic(HDC dc, const TThemedElementDetails& details, const TRect& rect, const TRect* clip);

    TThemeApi api_;
    bool windowsXPOrLater_ = false;
    bool libraryLoaded_ = false;
    bool active_ = false;
    // invariant: every non-nil handle was opened while active_ and is closed exactly once.
    TThemeHandle handles_[kThemeClassCount] = {};
};

// The process's theme services, made on first use. InitThemes and DoneThemes nest; the last
// DoneThemes frees the object (closing its handles).
TThemeServices& ThemeServices();
void InitThemes();
void DoneThemes();

// Puts other theme services in place of the process's while it lives (tests of themed painting).
class TThemeServicesOverride {
public:
    explicit TThemeServicesOverride(TThemeServices& replacement);
    ~TThemeServicesOverride();
    TThemeServicesOverride(const TThemeServicesOverride&) = delete;
    TThemeServicesOverride& operator=(const TThemeServicesOverride&) = delete;

private:
    TThemeServices* previous_;
};
