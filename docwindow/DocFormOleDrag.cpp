// OLE drag and drop of the document window. Incoming drags move the window's substitute caret through its own
// mouse-move handling and end in a paste; an outgoing drag renders the selection on demand through the
// clipboard service. One drag runs at a time, so its state is process-wide.
#include "docwindow/DocFormOleDrag.h"

#include <windows.h>
#include <ole2.h>

#include <vector>

#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/SplitControls.h"
#include "document/Doc.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/program/FormatListEnumerator.h"
#include "foundation/program/ReadOnlyDataObject.h"
#include "foundation/program/UnknownOf.h"
#include "layout/view/SplitView.h"
#include "tools/clipboard/ClipboardManager.h"

namespace {

constexpr int32_t kDropSound = 10020;  // "Drop after a dragging operation"
constexpr uint8_t kCaretClearsSelection = 4;

// The outgoing drag: the formats it offers, its document and the step its drop made in a window of ours.
struct TOutgoingDrag {
    std::vector<FORMATETC> formats;
    TDoc* source = nullptr;
    TOperation* dropOperation = nullptr;
};

TOutgoingDrag& Outgoing() {
    static TOutgoingDrag drag;
    return drag;
}

// The clipboard service reads the dragged data for the length of the scope and forgets it after, also when
// an exception passes.
class TDragObjectScope {
public:
    TDragObjectScope(TClipboardManager* manager, IDataObject* data) : manager_(manager) {
        if (manager_) manager_->SetDragObject(data);
    }
    ~TDragObjectScope() {
        if (!manager_) return;
        manager_->Close();
        manager_->SetDragObject(nullptr);
    }
    TDragObjectScope(const TDragObjectScope&) = delete;
    TDragObjectScope& operator=(const TDragObjectScope&) = delete;

private:
    TClipboardManager* manager_;
};

// What the dragged data offers, read once per event.
struct TDragOffer {
    bool pastable = false, clip = false, files = false;
    bool filesOnly = false;  // files are what a drop would take: they are read, never moved away
};

TDragOffer ReadOffer(TClipboardManager& manager) {
    TDragOffer offer;
    TClipboardOpenScope open(manager, 0);
    if (!open.Opened()) return offer;
    offer.pastable = manager.CanPaste();
    offer.clip = cfClipLibrary && manager.HasFormat(cfClipLibrary);
    offer.files = manager.HasFormat(CF_HDROP);
    offer.filesOnly = offer.files && !offer.clip && (!offer.pastable || manager.GetContentKind() == cckFiles);
    return offer;
}

class TDocFormDropTarget final : public TUnknownOf<IDropTarget> {
public:
    explicit TDocFormDropTarget(TDocForm& form) : form_(form) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        form_.AutoScrollState.X = -1;
        form_.AutoScrollState.Y = -1;
        allowed_ = *effect;
        accepted_ = false;
        hasClip_ = false;
        if ((EditOptionFlags() & kEditDragDrop) && form_.IsUsable() && ClipboardManager()) {
            TDragObjectScope reading(ClipboardManager(), data);
            const TDragOffer offer = ReadOffer(*ClipboardManager());
            hasClip_ = offer.clip;
            filesOnly_ = offer.filesOnly;
            const DWORD usable = filesOnly_ ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_MOVE;
            accepted_ = (offer.pastable || offer.files || offer.clip) && (allowed_ & usable) != 0;
        }
        if (accepted_) {
            if (const auto activate = Answers<TDocDropServices>().activateDoc) activate(*form_.Doc);
            form_.HideTextCaret();
            form_.Flags |= dffPressOnSelection | dffOleDragOver;
            POINT cursor{};
            GetCursorPos(&cursor);
            form_.PressScreenPt = TPoint32{cursor.x, cursor.y};
            if (!(form_.Flags & dffSubstituteCaret)) {
                form_.Doc->DrawCaret();
                form_.Flags |= dffSubstituteCaret;
            }
        }
        *effect = effect_ = accepted_ ? EffectFor(keys) : DROPEFFECT_NONE;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override {
        if (!effect) return E_INVALIDARG;
        // The status the move below shows reads the effect this step reports.
        effect_ = accepted_ ? EffectFor(keys) : DROPEFFECT_NONE;
        if (accepted_ && form_.HandleAllocated()) {
            POINT p{at.x, at.y};
            ScreenToClient(static_cast<HWND>(form_.Handle()), &p);
            const auto kept = form_.AutoScrollState;
            SendMessageA(static_cast<HWND>(form_.Handle()), WM_MOUSEMOVE, keys,
                         MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
            // A resting pointer does not restart the wait before auto-scroll.
            if (form_.AutoScrollState.X == kept.X && form_.AutoScrollState.Y == kept.Y)
                form_.AutoScrollState.Tick = kept.Tick;
        }
        *effect = effect_;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE DragLeave() override {
        if (form_.HandleAllocated()) SendMessageA(static_cast<HWND>(form_.Handle()), WM_CANCELMODE, 0, 0);
        accepted_ = false;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL, DWORD* effect) override {
        if (form_.HandleAllocated()) SendMessageA(static_cast<HWND>(form_.Handle()), WM_CANCELMODE, 0, 0);
        const bool accepted = accepted_;
        accepted_ = false;
        if (!accepted || !form_.IsUsable() || !ClipboardManager()) {
            if (effect) *effect = DROPEFFECT_NONE;
            return S_OK;
        }
        TDoc& doc = *form_.Doc;
        TDragObjectScope reading(ClipboardManager(), data);
        const TDragOffer offer = ReadOffer(*ClipboardManager());
        {
            TStateFlagScope still(doc, sfNoCaretScroll, true);
            const TDocPosRec at = doc.CaretPos;
            doc.SetCaretPos(at, kCaretClearsSelection);
        }
        const TDocDropServices& services = Answers<TDocDropServices>();
        filesOnly_ = offer.filesOnly;
        // Whatever a drop takes goes in as a step of the document's undo list.
        const TOperation* const newestBefore = doc.UndoHistory().Newest();
        const int32_t stepsBefore = doc.UndoHistory().Count();
        // Ctrl asks for links to the files, which no paste makes.
        const bool fileLinks = filesOnly_ && (keys & MK_CONTROL);
        if (offer.pastable && !fileLinks) {
            TOperation* before = doc.UndoHistory().Newest();
            if (services.pasteDrop) services.pasteDrop();
            // Only a step the paste made may be tied to the source's deletion.
            TOperation* made = doc.UndoHistory().Newest();
            if (Outgoing().source && made != before) Outgoing().dropOperation = made;
        } else if (offer.clip && !fileLinks) {
            RunDocWindowCommand(kCmdInsertClip);
        } else if (offer.files) {
            TClipboardOpenScope open(*ClipboardManager(), 0);
            void* hdrop = open.Opened() ? ClipboardManager()->GetData(CF_HDROP) : nullptr;
            if (hdrop && services.insertDroppedFiles)
                services.insertDroppedFiles(hdrop, (keys & MK_CONTROL) ? dfmInsertLinks : dfmInsertContents);
        }
        PlayDocWindowSound(kDropSound);
        // A dialog of ours left open over the main window comes back to the front after the drop.
        HWND main = GetAncestor(static_cast<HWND>(form_.Handle()), GA_ROOT);
        HWND popup = main ? GetLastActivePopup(main) : nullptr;
        if (popup && popup != main && IsWindowVisible(popup) && IsWindowEnabled(popup)) SetForegroundWindow(popup);
        // A drop that took nothing says so: a source that allowed a move would otherwise delete its data.
        const bool took = doc.UndoHistory().Newest() != newestBefore || doc.UndoHistory().Count() != stepsBefore;
        if (effect) *effect = took ? EffectFor(keys) : DROPEFFECT_NONE;
        return S_OK;
    }

    bool OffersClip() const { return hasClip_; }
    DWORD LastEffect() const { return effect_; }

private:
    // Dropped files are only read, never moved away from their folder.
    DWORD EffectFor(DWORD keys) const { return filesOnly_ ? DROPEFFECT_COPY : DropEffectFor(keys, allowed_); }

    TDocForm& form_;
    DWORD allowed_ = 0;
    DWORD effect_ = DROPEFFECT_NONE;
    bool accepted_ = false;
    bool hasClip_ = false;
    bool filesOnly_ = false;
};

// A drag entering the pane that only shows the other part of a split window makes that part the live one;
// the window's own target then takes the drag.
class TInactivePaneDropTarget final : public TUnknownOf<IDropTarget> {
public:
    explicit TInactivePaneDropTarget(TDocForm& form) : form_(form) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override {
        if (form_.IsUsable()) SwitchSplitPane(*form_.Doc, false);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    // A drop released before the drag reached the window's own target takes nothing; the source, told so, keeps
    // what it would have deleted after a move.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        if (effect) *effect = DROPEFFECT_NONE;
        return S_OK;
    }

private:
    TDocForm& form_;
};

const std::vector<FORMATETC>& OutgoingFormats() {
    return Outgoing().formats;
}

class TSelectionDataObject final : public TReadOnlyDataObject {
public:
    explicit TSelectionDataObject(TDoc& doc) : doc_(doc) {}

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_POINTER;
        const HRESULT offered = QueryGetData(format);
        if (offered != S_OK) return offered;
        TClipboardManager* manager = ClipboardManager();
        if (!manager) return E_UNEXPECTED;
        try {
            manager->CopySelection(doc_, format->cfFormat, medium);
        } catch (...) {
            // Nothing may cross into the other program's drop handling.
            return DV_E_FORMATETC;
        }
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format) return E_POINTER;
        for (const FORMATETC& offered : Outgoing().formats)
            if (static_cast<uint16_t>(offered.cfFormat) == static_cast<uint16_t>(format->cfFormat) &&
                (offered.tymed & format->tymed) != 0)
                return S_OK;
        return DV_E_FORMATETC;
    }

protected:
    IEnumFORMATETC* NewFormatEnumerator() override { return NewFormatListEnumerator(OutgoingFormats); }

private:
    TDoc& doc_;
};

class TSelectionDropSource final : public TUnknownOf<IDropSource> {
public:
    explicit TSelectionDropSource(HWND window) : window_(window) {}

    // Back over its own window the OLE drag ends there, and the window's own drag of the selection goes on.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
        if (escape || !(keys & MK_LBUTTON)) PostMessageA(window_, WM_CANCELMODE, 0, 0);
        POINT cursor{};
        GetCursorPos(&cursor);
        HWND under = WindowFromPoint(cursor);
        const bool own = under && (under == window_ || GetParent(under) == window_);
        if (!own && !escape) return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
        return DRAGDROP_S_CANCEL;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    HWND window_;
};

FORMATETC Offer(uint32_t format, DWORD medium) {
    return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, medium};
}

// Releases a COM reference on every way out.
template <class T>
struct TReleaseOnExit {
    T* object;
    ~TReleaseOnExit() {
        if (object) object->Release();
    }
};

constexpr int32_t kDragStartSound = 10000;  // "Start of a dragging operation"

}  // namespace

// An OLE drag over the window asks its drop target what the data is and what the last step reported.
void TDocForm::ShowDragStatus() {
    const bool ole = (Flags & dffOleDragOver) != 0;
    if (!(Flags & dmfDragAnnounced)) {
        if (!ole) PlayDocWindowSound(kDragStartSound);
        Flags |= dmfDragAnnounced;
    }
    const auto* target = static_cast<const TDocFormDropTarget*>(DropTarget);
    const bool clip = ole && target && target->OffersClip();
    const bool copy =
        ((Flags & dffDragCopies) && !ole) || (ole && !clip && target && target->LastEffect() == DROPEFFECT_COPY);
    ShowDocWindowStatus(clip   ? "Insert to where?"
                        : copy ? "Copy to where?"
                               : "Move to where?   Hold the Ctrl key down to copy.");
}

uint32_t DropEffectFor(uint32_t keys, uint32_t allowed) {
    const bool ctrlAlone = (keys & MK_CONTROL) && !(keys & MK_SHIFT);
    return ctrlAlone || !(allowed & DROPEFFECT_MOVE) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

TOutgoingDragScope::TOutgoingDragScope(TDoc& source) {
    std::vector<FORMATETC> formats{Offer(cfRichText, TYMED_HGLOBAL)};
    if (source.IsSingleShapeSelected()) {
        formats.push_back(Offer(CF_ENHMETAFILE, TYMED_ENHMF));
        formats.push_back(Offer(CF_BITMAP, TYMED_GDI));
    } else {
        formats.push_back(Offer(CF_UNICODETEXT, TYMED_HGLOBAL));
        formats.push_back(Offer(CF_TEXT, TYMED_HGLOBAL));
    }
    Outgoing().formats = std::move(formats);
    Outgoing().source = &source;
    Outgoing().dropOperation = nullptr;
}

TOutgoingDragScope::~TOutgoingDragScope() {
    Outgoing() = TOutgoingDrag{};
}

TOperation* TOutgoingDragScope::DropOperation() const {
    return Outgoing().dropOperation;
}

IDataObject* NewSelectionDataObject(TDoc& doc) {
    return new TSelectionDataObject(doc);
}

IDropTarget* NewDocFormDropTarget(TDocForm& form) {
    return new TDocFormDropTarget(form);
}

IDropTarget* NewInactivePaneDropTarget(TDocForm& form) {
    return new TInactivePaneDropTarget(form);
}

bool RegisterDropTarget(void* window, IDropTarget*& target) {
    if (!window || !target) return false;
    // Without OLE on this thread the window takes no drops; everything else works.
    if (SUCCEEDED(CoLockObjectExternal(target, TRUE, FALSE)) &&
        SUCCEEDED(RegisterDragDrop(static_cast<HWND>(window), target)))
        return true;
    CoLockObjectExternal(target, FALSE, TRUE);
    target->Release();
    target = nullptr;
    return false;
}

void RevokeDropTarget(void* window, IDropTarget*& target) {
    if (!target) return;
    if (window) RevokeDragDrop(static_cast<HWND>(window));
    CoLockObjectExternal(target, FALSE, TRUE);
    target->Release();
    target = nullptr;
}

bool RunSelectionOleDrag(TDocForm& form) {
    if (!form.IsUsable() || !form.HandleAllocated() || !ClipboardManager()) return false;
    TDoc& doc = *form.Doc;
    TOutgoingDragScope drag(doc);
    TReleaseOnExit<IDataObject> data{NewSelectionDataObject(doc)};
    TReleaseOnExit<IDropSource> source{new TSelectionDropSource(static_cast<HWND>(form.Handle()))};
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data.object, source.object, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    if (result == DRAGDROP_S_DROP && effect == DROPEFFECT_MOVE) {
        if (const auto remove = Answers<TDocDropServices>().deleteMovedSource) remove(doc, drag.DropOperation());
    }
    return true;
}

TDoc* OleDragSourceDoc() {
    return Outgoing().source;
}
