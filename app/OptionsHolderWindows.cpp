// The options holder's values that belong to windows and lists rather than to the options record: the main
// window's placement, the find and replace window, the font and symbol histories and the user colour schemes.
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "app/OptionsHolder.h"
#include "app/SettingsTable.h"
#include "document/fonts/FontManager.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/settings/Settings.h"
#include "foundation/strings/TextCodecs.h"

namespace {

std::string ResolutionName(const char* name, int w, int h) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s_%dx%d", name, w, h);
    return buf;
}

std::string JoinLines(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& s : items) {
        if (!text.empty()) text += "\r\n";
        text += s;
    }
    return text;
}

}  // namespace

// A position is named after the screen it was stored on, so another resolution starts from the defaults.
void TOptionsHolder::ReadMainWindow(TSettingsStorage& store) {
    const int w = SettingsScreenWidth(), h = SettingsScreenHeight();
    const int minW = mainMinWidth ? mainMinWidth : GetSystemMetrics(SM_CXMINTRACK);
    const int minH = mainMinHeight ? mainMinHeight : GetSystemMetrics(SM_CYMINTRACK);
    TMainWndPlacement& p = mainWindow;
    p.state = store.ReadInteger("State", 0, 2, 2);
    if (p.state == 1) p.state = 0;
    if (HasCmdLineSwitch(swRestored)) p.state = 0;
    if (HasCmdLineSwitch(swMaximized)) p.state = 2;
    p.x = store.ReadInteger(ResolutionName("x", w, h), INT32_MIN, INT32_MAX, w / 6);
    p.y = store.ReadInteger(ResolutionName("y", w, h), INT32_MIN, INT32_MAX, h / 6);
    p.cx = store.ReadInteger(ResolutionName("cx", w, h), minW, std::max(w, minW), 4 * w / 6);
    p.cy = store.ReadInteger(ResolutionName("cy", w, h), minH, std::max(h, minH), 4 * h / 6);
}

void TOptionsHolder::WriteMainWindow(TSettingsStorage& store) const {
    const int w = SettingsScreenWidth(), h = SettingsScreenHeight();
    store.WriteInteger("State", mainWindow.state);
    store.WriteInteger(ResolutionName("x", w, h), mainWindow.x);
    store.WriteInteger(ResolutionName("y", w, h), mainWindow.y);
    store.WriteInteger(ResolutionName("cx", w, h), mainWindow.cx);
    store.WriteInteger(ResolutionName("cy", w, h), mainWindow.cy);
}

void TOptionsHolder::ReadLists(TSettingsStorage& store) {
    fontHistory = SplitLines(DecodeLineBreaks(store.ReadChunkedString("FontHistory", kDefaultFontHistory)));
    std::sort(fontHistory.begin(), fontHistory.end(),
              [](const std::string& a, const std::string& b) { return _stricmp(a.c_str(), b.c_str()) < 0; });
    favSymbols = SplitLines(DecodeLineBreaks(store.ReadChunkedString("FavSymbols", "")));
}

void TOptionsHolder::WriteLists(TSettingsStorage& store) const {
    store.WriteChunkedString("FontHistory", EncodeLineBreaks(JoinLines(fontHistory)));
    store.WriteChunkedString("FavSymbols", EncodeLineBreaks(JoinLines(favSymbols)));
}

// Stored from the last index down; a scheme without a name is left out.
void TOptionsHolder::ReadUserSchemes(TSettingsStorage& store) {
    userSchemes.clear();
    const int n = store.ReadInteger("Count", 0, 65535, 0);
    for (int i = n - 1; i >= 0; --i) {
        TStoredColorScheme s{store.ReadString("Name" + std::to_string(i), ""),
                             store.ReadString("Data" + std::to_string(i), "")};
        if (!s.name.empty()) userSchemes.push_back(std::move(s));
    }
}

void TOptionsHolder::WriteUserSchemes(TSettingsStorage& store) const {
    const int n = static_cast<int>(userSchemes.size());
    store.WriteInteger("Count", n);
    for (int i = 0; i < n; ++i) {
        // Index n - 1 - i holds the i-th scheme, so reading from the last index down keeps the order.
        store.WriteString("Name" + std::to_string(n - 1 - i), userSchemes[i].name);
        store.WriteString("Data" + std::to_string(n - 1 - i), userSchemes[i].data);
    }
}
