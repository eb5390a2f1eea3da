// The Control Board and the document bar in the main window: made with it, shown and filled by its interface
// refresh, re-laid out by the view commands, and told when documents open, close or change.
#pragma once

class TDoc;
class TForm;
class TPopupMenu;

void CreateSidePanels(TForm& mainForm);
void FreeSidePanels();
// The refresh's step: the boards and the bar shown as the options say, the active pane and the buttons current.
void RefreshSidePanels(TDoc* activeDoc);
// After the band was arranged: a document bar embedded in it follows its slot's size.
void FitEmbeddedDocumentBar();
// The view commands' hooks.
void LayoutControlBoard(int board, int activateTab);
void RebuildDocumentBar();
// The pop-up menu of board 0 or 1 of the main window ("CBOARD"; the second board's panel toggles 30 higher).
TPopupMenu* BoardMenu(int board);
// The answers the boards and the bar ask for.
void InstallSidePanelWiring();
void RemoveSidePanelWiring();
