// The right button: the caret goes where the click was (unless it was on the selection) and a context menu made
// of the menu groups that fit the selection shows there. The groups' menus are loaded once and kept.
#include <windows.h>
#include <windowsx.h>

#include <map>
#include <memory>
#include <string>

#include "foundation/CommandIds.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/HandleTable.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParServices.h"
#include "docwindow/ContextMenuPlace.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocSelection.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/SpellingMenu.h"
#include "foundation/settings/Options.h"
#include "foundation/streams/EncryptionManager.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/menus/MenuServices.h"
#include "layout/pagination/Pagination.h"
#include "tools/spelling/CaretWord.h"

namespace {

// Fields of this type are passed over by WMRButtonDown: they neither pull the caret to themselves
// nor hand their type to CollectMenuGroups.
constexpr uint8_t kSymbolFieldType = 57;
constexpr uint8_t kNoFieldType = 255;

// The menus of the groups, built from their resources on first use; bound to the commands once.
TPopupMenu* GroupMenu(int index) {
    // The map owns the menus and lives until the program ends, so the raw pointers handed out stay
    // valid. Looking up a new index makes an empty slot, which is how the first use is noticed.
    static std::map<int, std::unique_ptr<TPopupMenu>> menus;
    auto& slot = menus[index];
    if (!slot) {
        slot = std::make_unique<TPopupMenu>(nullptr);
        LoadMenuFromResource(*slot, MenuGroupName(index));
        BindMenu(*slot);
    }
    return slot.get();
}

// An installed service takes over the whole job, so the built-in menus show only without one. The
// point is in screen coordinates by now, unlike the one the mouse message carries.
void ShowGroups(TDocForm& form, int32_t x, int32_t y, uint16_t groups) {
    if (Answers<TDocMouseServices>().showContextMenu) {
        Answers<TDocMouseServices>().showContextMenu(form, x, y, groups);
        return;
    }
    ShowGroupMenus(form, x, y, groups, GroupMenu);
}

// With these tools a right press leaves the tool in force. With others that get as far as the
// menu, WMRButtonDown goes back to the normal pointer first.
bool IsColourOrNormalTool(uint8_t tool) {
    return tool == dmtNormal || tool == dmtFormatBrush || tool == dmtHighlight || tool == dmtFontColor;
}

}  // namespace

// The entries follow the order of MenuGroupLayout, not the order of the bits in groups. The menus
// come through menuOf, so a caller can supply its own instead of the cached ones.
void ShowGroupMenus(TDocForm& form, int32_t x, int32_t y, uint16_t groups, TPopupMenu* (*menuOf)(int index)) {
    std::vector<TPopupMenu*> menus;
    for (const std::string& name : MenuGroupLayout(groups)) {
        // An empty name keeps its place in the list as a null entry, while a name that matches no
        // group adds nothing.
        if (name.empty()) {
            menus.push_back(nullptr);
            continue;
        }
        for (int i = 0; i < kMenuGroupCount; ++i)
            if (name == MenuGroupName(i)) menus.push_back(menuOf(i));
    }
    // The last argument is the index of the last entry: five entries give 4, an empty list gives
    // -1.
    ShowCombinedPopup(x, ContextMenuTop(y, form.KeyMenuParams), menus, form.KeyMenuParams, static_cast<int>(menus.size()) - 1);
}

// The lists read here describe the selection at the moment of the call, so a caller that moves the
// caret or selection afterwards must collect again. The clipboard group is in every result.
uint16_t TDocForm::CollectMenuGroups(uint8_t fieldType) {
    TDoc& doc = *Doc;
    uint16_t groups = mgClipboard;
    doc.CollectSelectionFields(fieldType);
    const TSelectionFieldLists& lists = doc.GetSelectionFields();
    if (lists.typed.Count() > 0) groups |= mgField;
    if (lists.hyperlinks.Count() > 0) groups |= mgHyperlink;
    if (lists.tocs.Count() > 0) groups |= mgContents;
    if (lists.indexes.Count() > 0) groups |= mgIndex;
    if (lists.headings.Count() > 0) groups |= mgHeading;
    if (lists.dropCaps.Count() > 0) groups |= mgDropCap;
    // The three note groups exclude each other: two footnotes and one endnote give the combined
    // group only, not the separate ones as well.
    if (lists.footnotes.Count() > 0 && lists.endnotes.Count() > 0) {
        groups |= mgFootEndnote;
    } else if (lists.footnotes.Count() > 0) {
        groups |= mgFootnote;
    } else if (lists.endnotes.Count() > 0) {
        groups |= mgEndnote;
    }
    return groups;
}

void TDocForm::WMRButtonDown(TMessage& m) {
    // These macros keep the sign, so a point left of or above the client area stays negative
    // instead of turning into a number near 65535.
    const TPoint32 p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
    GetEncryptionManager().AddEntropy(static_cast<uint8_t>(p.x + p.y));
    if (Answers<TDocMouseServices>().clearKeyChord) Answers<TDocMouseServices>().clearKeyChord();
    TCommandForm::Dispatch(m);
    // The inherited handling has just run and may have changed the form's state, so usability is
    // tested after it and before Doc is dereferenced.
    if (PressEndsMiddleAutoScroll(*this) || ToolbarsCustomizing() || !IsUsable()) return;
    TDoc& doc = *Doc;
    doc.DeactivateOvertypeMulSelection();
    if (Answers<TSpellcheckServices>().checkTypedWord) Answers<TSpellcheckServices>().checkTypedWord(doc);
    TStateFlagScope press(doc, sfUserAction, true);
    // Whatever the press does, a spotlight re-centring it asked for is not wanted.
    struct TClearCentring {
        TDoc& doc;
        // Done in a destructor so that each of the many returns below clears the flag, including
        // those before the menu stage.
        ~TClearCentring() { doc.SetStateFlag(sfCentreSpotlight, false); }
    } clearCentring{doc};
    const uint8_t tool = CurrentMouseTool();
    if (tool == dmtMagnifier) {
        ZoomAtPoint(p.x, p.y, false, static_cast<uint32_t>(m.wParam));
        return;
    }
    if (tool == dmtPickFormat) {
        RunDocWindowCommand(kCmdNormalPointer);
        return;
    }
    if (tool == dmtVazuVero && doc.PrintPreview) {
        BeginEasyHand(p.x, p.y);
        return;
    }
    // Any gesture still under way is cancelled before the tool, the focus or the caret changes
    // beneath it.
    Perform(WM_CANCELMODE, 0, 0);
    if (!IsColourOrNormalTool(tool)) RunDocWindowCommand(kCmdNormalPointer);
    if (HandleAllocated() && GetFocus() != Handle()) {
        // SetFocus delivers its messages before it returns, so a scope around this one call covers
        // the handlers it sets off.
        TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
        ::SetFocus(Handle());
    }
    // A step that moves the caret looks again; a caret that cannot get there gives up after a few.
    for (int attempt = 0; attempt < 3; ++attempt) {
        TDocHitTestRec r;
        HitTest(p.x, p.y, r, 0);
        // A click without a paragraph gets a second look only if it switched the header or footer
        // being edited; otherwise no menu shows.
        if (r.Pos.ParIndex == kNoHitPar) {
            if (SwitchEditedHeaderFooter(doc, r)) continue;
            return;
        }
        RightClickPos = r.Pos;
        uint8_t fieldType = kNoFieldType;
        if (r.Field && r.Field->Type != kSymbolFieldType) {
            fieldType = r.Field->Type;
            // The hit record still describes the old selection, so after the caret is placed the
            // click is tested again rather than carried on with stale answers.
            if (doc.HasSelection() && !doc.IsPosSelected(r.CharPos)) {
                PlaceCaret(doc, r.CharPos);
                continue;
            }
            // Here nothing was selected, so once the caret has arrived the record still holds and
            // the same attempt goes on.
            if (!doc.HasSelection() && CompareDocPos(doc.CaretPos, r.CharPos) != 0) {
                doc.MoveCaretTo(r.CharPos.ParIndex, r.CharPos.CharIndex, kLineToLookUp, 0);
                if (CompareDocPos(doc.CaretPos, r.CharPos) != 0) continue;
            }
        }
        uint16_t groups = CollectMenuGroups(fieldType);
        const bool shapeSelected = r.Shape && doc.SelectedShapes.Contains(r.Shape);
        if ((Flags & dffHitAtCaret) && !doc.HasSelection() && doc.SelectedShapes.Count() > 0) {
            groups |= mgPicture;  // the keyboard's menu for the selected shapes
        } else if (r.OnSelection || shapeSelected) {
            const int pictures = doc.CollectSelectedShapes(nullptr, nullptr, 1);
            // On a selection the picture group needs both a shape under the click and a picture
            // among what is selected. A click on the text of a mixed selection gets the text
            // group.
            if ((r.OnInlineShape || r.Shape) && pictures > 0) {
                groups |= mgPicture;
            } else {
                groups |= mgTextFormat;  // no spelling menu until the spellcheckers are in the window
            }
        } else if (r.OnInlineShape) {
            TDocRangeRec object{};
            SetCharDocRange(r.CharPos.ParIndex, r.CharPos.CharIndex, object);
            // The object counts as selected when the selection is one range, that range is exactly
            // the object's, and the caret is apart from the anchor.
            const bool onlyObject = doc.Selection->GetCount() == 1 &&
                                    DocRangesEqual(*doc.Selection->GetRange(0), object) &&
                                    CompareDocPos(doc.CaretPos, doc.SelAnchor) != 0;
            if (!onlyObject) {
                doc.Select(object.StartPos.ParIndex, object.StartPos.CharIndex, object.EndPos.ParIndex,
                           object.EndPos.CharIndex);
                SetCaretKeepSelection(object.EndPos);
                // The next attempt meets the object as part of the selection. The third attempt
                // does not loop again but adds the picture group itself, so a menu still shows.
                if (attempt < 2) continue;
            }
            groups |= mgPicture;
        } else if (r.Shape) {
            TStateFlagScope noRepaint(doc, sfNoSelectionRepaint, true);
            TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
            doc.ClearSelection();
            // The clicked shape replaces the earlier ones, and the active shape is checked only
            // once the list is final.
            doc.SelectedShapes.Clear();
            doc.SelectedShapes.Add(r.Shape);
            doc.CheckActiveShape();
            groups |= mgPicture;
        } else {
            if (doc.HasSelection() || CompareDocPos(doc.CaretPos, r.Pos) != 0) {
                PlaceCaret(doc, r.Pos);
                if (CompareDocPos(doc.CaretPos, r.Pos) != 0 && attempt < 2) continue;
                // The first collection was made for the old selection or caret place, so the
                // groups are gathered anew.
                groups = CollectMenuGroups(fieldType);
            }
            // A misspelt word under the click gets the spelling menu instead of the text menu.
            constexpr uint8_t kMarksShown = svCheckWhileTyping | svShowMarks;
            // Both bits must be set: with only one of them the masked value differs from
            // kMarksShown and the text menu shows.
            if (!doc.PrintPreview && (Options().spellViewFlags & kMarksShown) == kMarksShown &&
                IsCaretOnMisspelling(doc)) {
                ShowSpellingMenu(r.Pos);
                return;
            }
            groups |= mgTextFormat;
        }
        const int32_t startPar = doc.GetSelectionStartPar();
        // The list group follows the paragraph where the selection starts, even if later ones
        // belong to other lists. The range check comes before the paragraph is fetched.
        if (startPar >= 0 && startPar < doc.GetParCount()) {
            const TPar* par = doc.GetPar(startPar);
            if (const auto* list = ObjectOf<TAutoList>(static_cast<THandle>(par->Format.AutoList)))
                groups |= list->IsBulletLevel(par->Format.ListLevel) ? mgBulletList : mgNumberList;
        }
        if (doc.SelectionInOneTable()) groups |= mgTable;
        if (!doc.HasSelection() && CaretMayShow()) ShowTextCaret();
        Tell(&TDocWatcher::InterfaceStale, false);
        // Hit testing worked in client coordinates; only the menu needs the point on the screen.
        POINT screen{p.x, p.y};
        if (HandleAllocated()) ::ClientToScreen(Handle(), &screen);
        ShowGroups(*this, screen.x, screen.y, groups);
        return;
    }
}

void TDocForm::WMRButtonUp(TMessage& m) {
    TCommandForm::Dispatch(m);
    // A release that finds the document still busy ends the gesture. Usability is tested first
    // because Doc is dereferenced next.
    if (IsUsable() && Doc->IsBusy()) Perform(WM_CANCELMODE, 0, 0);
}

// Windows sends this message in place of the second button-down of a double click, so the
// magnifier has to zoom here too or every second quick click would be lost.
void TDocForm::WMRButtonDblClk(TMessage& m) {
    TCommandForm::Dispatch(m);
    if (!IsUsable() || ToolbarsCustomizing()) return;
    if (CurrentMouseTool() == dmtMagnifier)
        ZoomAtPoint(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam), false, static_cast<uint32_t>(m.wParam));
}
