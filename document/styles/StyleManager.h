// The style manager: the default style sheet that new documents receive, and the identification of built-in
// styles (by name, against the table of 92 built-in names) in any style list.
#pragma once
#include <cstdint>

#include "document/styles/StyleList.h"

class TStyleManager {
public:
    // Builds the default style sheet (DefaultStyleSheet.cpp); needs the font manager's Arial entry.
    TStyleManager();
    TStyleManager(const TStyleManager&) = delete;
    TStyleManager& operator=(const TStyleManager&) = delete;

    const TStyleList& DefaultStyleSheet() const { return defaultSheet_; }

    // Every style's built-in id is found again from its name (the display-name table first, then the name
    // table, ignoring case); a built-in style takes the table's name and display name, a heading its outline
    // level; any other style shows its name. Nothing while suspended.
    void IdentifyBuiltInStyles(TStyleList& list) const;
    // Imports the default sheet's Normal style into a list when the list has no style of that name.
    void CopyStylesTo(TStyleList& list) const;

    // Switches identification off (the format palette, while it loads its own document). Prefer
    // TStyleIdentificationPause.
    bool Suspended() const { return suspended_ != 0; }
    void SetSuspended(bool on) { suspended_ = on ? 1 : 0; }

private:
    TStyleList defaultSheet_;
    uint8_t suspended_ = 0;
};

// The process-wide style manager, made on first use (the shared services' start-up).
TStyleManager& StyleManager();
// Frees it (shut-down, tests); the next use makes a new one.
void FreeStyleManager();

// Suspends built-in identification for the length of a scope, then restores what was set before.
class TStyleIdentificationPause {
public:
    TStyleIdentificationPause() : wasSuspended_(StyleManager().Suspended()) { StyleManager().SetSuspended(true); }
    ~TStyleIdentificationPause() { StyleManager().SetSuspended(wasSuspended_); }
    TStyleIdentificationPause(const TStyleIdentificationPause&) = delete;
    TStyleIdentificationPause& operator=(const TStyleIdentificationPause&) = delete;

private:
    bool wasSuspended_;
};
