// The Styles pane's commands (new, modify, import, update, delete, apply, select the paragraphs) on the active
// document's highlighted style, and the states they are enabled by.
#pragma once

struct TCommandContext;

void InstallStylePanelSeams();
void RemoveStylePanelSeams();
// The highlighted style's facts for the command states: whether one is highlighted, its name, whether it is
// the default style and whether any paragraph the user can reach carries it.
void FillStylePanelContext(TCommandContext& c);
