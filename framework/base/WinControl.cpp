// TWinControl: construction and destruction, the class description, and the lists of children.
#include "framework/base/WinControl.h"

#include <windows.h>

#include "foundation/List.h"
#include "framework/base/ControlServices.h"
#include "framework/forms/FormHost.h"
#include "framework/components/PublishedTypes.h"
#include "framework/base/WndProcObject.h"
#include "graphics/Brush.h"

namespace {

// A nil list counts as empty, so a control without children needs no list at all.
int CountOf(const TList* list) {
    return list ? list->Count() : 0;
}

// The cast only fits the list's parameter type. A nil list answers -1, the same as an item that is
// not found.
int IndexIn(const TList* list, const void* item) {
    return list ? list->IndexOf(const_cast<void*>(item)) : -1;
}

// The list comes as a reference to the pointer because the first item creates it.
void AddTo(TList*& list, void* item) {
    if (!list) list = NewList();
    list->Add(item);
}

// Frees the list with its last item and sets the field to nil, which keeps the rule that a list is
// nil or non-empty. A pointer to the list taken before the call may be stale after it.
void RemoveFrom(TList*& list, void* item) {
    if (!list) return;
    list->Remove(item);
    if (list->Count() == 0) {
        ReleaseList(list);
        list = nullptr;
    }
}

// The same items, each once, in any order.
bool SameItems(const TList* a, const TList* b) {
    if (CountOf(a) != CountOf(b)) return false;
    // With equal counts, finding each item of a in b proves the sets equal only if a has no
    // repeats, hence the second test. For a = {x, x} and b = {x, y} both counts are 2 and x is
    // found, but the second x has first index 0, not 1, so the answer is false.
    for (int i = 0; i < CountOf(a); ++i)
        if (IndexIn(b, (*a)[i]) < 0 || a->IndexOf((*a)[i]) != i) return false;
    return true;
}

}  // namespace

const TTypeInfo* TabOrderType() {
    // The range starts at -1 because GetTabOrder answers that for a control without a parent. The
    // static is built on the first call and shared afterwards.
    static const TTypeInfo* t = MakeOrdinalType("TTabOrder", otSWord, -1, 32767);
    return t;
}

const TTypeInfo* KeyEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, uint16_t&, TShiftState)>("TKeyEvent");
    return t;
}

const TTypeInfo* KeyPressEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, char&)>("TKeyPressEvent");
    return t;
}

const TClassInfo& TWinControl::StaticClass() {
    // TabStop is read straight from the field but written through SetTabStop, so that a change
    // also reaches the window style.
    static const TClassInfo info(
        "TWinControl", &TControl::StaticClass(), ClassCreator<TWinControl>(),
        {Published<&TWinControl::GetTabOrder, &TWinControl::SetTabOrder>("TabOrder", TabOrderType()),
         Published<&TWinControl::tabStop_, &TWinControl::SetTabStop>("TabStop", BooleanType()),
         Published<&TWinControl::OnEnter>("OnEnter", NotifyEventType()),
         Published<&TWinControl::OnExit>("OnExit", NotifyEventType()),
         Published<&TWinControl::OnKeyDown>("OnKeyDown", KeyEventType()),
         Published<&TWinControl::OnKeyPress>("OnKeyPress", KeyPressEventType()),
         Published<&TWinControl::OnKeyUp>("OnKeyUp", KeyEventType())});
    return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), brush_(std::make_unique<TBrush>()) {
    procObject_ = CreateMethodProcedure<&TWinControl::MainWndProc>(this);
    brush_->SetColor(Color());
}

// The children go the last first (windowless ones count first, so the last windowed child is the
// first to go), each detached before it is freed. The control leaves its own parent here, while it
// is still a windowed control: by the time the base destructor runs, only a TControl would be left.
// The window's last messages go to this class's own procedure: a hook that a derived class put in
// WindowProc would reach an object that is already gone.
TWinControl::~TWinControl() {
    // Comes first because AlignControl returns at once for a control being destroyed, so losing
    // the children below arranges nothing.
    MarkDestroying();
    SetWindowProc([this](TMessage& m) { TWinControl::WindowProcedure(m); });
    if (Parent()) RemoveFocus(true);
    // The window must go before procObject_ is freed further down, since its last messages still
    // arrive through that object.
    if (handle_) DestroyWindowHandle();
    while (ControlCount() > 0) {
        TControl* child = GetControl(ControlCount() - 1);
        // Clears the child's parent, so the child's own destructor skips RemoveFocus and does not
        // come back to these lists.
        DetachChild(child);
        delete child;
    }
    SetParent(nullptr);
    brush_.reset();
    FreeMethodProcedure(procObject_);
    procObject_ = nullptr;
}

// Changes only the lists and the parent field, with no message and no alignment; RemoveControl
// adds those around it. A windowed child must leave both windowed_ and tabList_, which hold the
// same controls.
void TWinControl::DetachChild(TControl* control) {
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        RemoveFrom(windowed_, w);
        RemoveFrom(tabList_, w);
    } else {
        RemoveFrom(windowless_, control);
    }
    control->SetParentField(nullptr);
}

// ---------------------------------------------------------------- children

int TWinControl::WindowlessCount() const {
    return CountOf(windowless_);
}

// The index must be from 0 to WindowlessCount() - 1; a nil list is not checked for here.
TControl* TWinControl::Windowless(int index) const {
    return static_cast<TControl*>((*windowless_)[index]);
}

int TWinControl::WindowlessIndexOf(const TControl* control) const {
    return IndexIn(windowless_, control);
}

int TWinControl::WindowedCount() const {
    return CountOf(windowed_);
}

TWinControl* TWinControl::Windowed(int index) const {
    return static_cast<TWinControl*>((*windowed_)[index]);
}

int TWinControl::WindowedIndexOf(const TWinControl* control) const {
    return IndexIn(windowed_, control);
}

TControl* TWinControl::GetControl(int index) const {
    const int windowless = WindowlessCount();
    // With 2 windowless and 3 windowed children, index 1 is Windowless(1) and index 3 is
    // Windowed(1).
    return index < windowless ? Windowless(index) : Windowed(index - windowless);
}

int TWinControl::TabListCount() const {
    return CountOf(tabList_);
}

TWinControl* TWinControl::TabListItem(int index) const {
    return static_cast<TWinControl*>((*tabList_)[index]);
}

// Walks up from the given control, so a control contains itself, and nil gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent()) {
        if (c == this) return true;
    }
    return false;
}

const char* TWinControl::BrokenInvariant() const {
    if (windowless_ && windowless_->Count() == 0) return "TWinControl: windowless_ nil or non-empty";
    if (windowed_ && windowed_->Count() == 0) return "TWinControl: windowed_ nil or non-empty";
    if (!SameItems(windowed_, tabList_)) return "TWinControl: tabList_ holds the same controls as windowed_";
    for (int i = 0; i < ControlCount(); ++i)
        if (GetControl(i)->Parent() != this) return "TWinControl: every listed child has this control as parent";
    if (showing_ && !handle_) return "TWinControl: showing_ false while handle_ is nil";
    if (alignLevel_ < 0) return "TWinControl: alignLevel_ >= 0";
    return nullptr;
}

void TWinControl::MoveWindowless(int from, int to) {
    if (windowless_) windowless_->Move(from, to);
}

// A control read from a form resource is only listed: its colour, showing state and alignment
// follow when the reading is over.
void TWinControl::InsertControl(TControl* control) {
    // A child that is already here is left alone, so no list holds it twice.
    if (!control || control == this || control->Parent() == this) return;
    // The two notices enclose the change: this one is sent before the child is listed,
    // FM_CONTROLCHANGE after everything is done. RemoveControl sends them in the reverse order,
    // with 0 instead of 1.
    Perform(FM_CONTROLLISTCHANGE, reinterpret_cast<uintptr_t>(control), 1);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed) {
        AddTo(windowed_, windowed);
        AddTo(tabList_, windowed);
    } else {
        AddTo(windowless_, control);
    }
    control->SetParentField(this);
    if (!(control->ControlState() & csReadingState)) {
        control->Perform(FM_PARENTCOLORCHANGED, 0, 0);
        if (windowed) {
            windowed->UpdateControlState();
        } else if (handle_) {
            control->Invalidate();
        }
        // Passing the child puts it first among the children aligned to the same side.
        AlignControl(control);
    }
    Perform(FM_CONTROLCHANGE, reinterpret_cast<uintptr_t>(control), 1);
}

void TWinControl::RemoveControl(TControl* control) {
    if (!control || control->Parent() != this) return;
    Perform(FM_CONTROLCHANGE, reinterpret_cast<uintptr_t>(control), 0);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        // Focus and window are given up while the child still has its parent, through which its
        // form is reached.
        windowed->RemoveFocus(true);
        windowed->DestroyHandle();
    } else if (handle_) {
        // A windowless child is drawn in this control's window, so its area is invalidated before
        // the link to the parent is cut.
        control->InvalidateControl(control->Visible(), false);
    }
    DetachChild(control);
    Perform(FM_CONTROLLISTCHANGE, reinterpret_cast<uintptr_t>(control), 0);
    Realign();
}

// The count is read again each step: a child may leave the list while it handles the message.
void TWinControl::Broadcast(TMessage& message) {
    for (int i = 0; i < ControlCount(); ++i) {
        // A copy of the procedure is called, so it stays valid if the child replaces its own while
        // handling the message.
        const TWndMethod proc = GetControl(i)->WindowProc();
        proc(message);
        // The result must be 0 on entry, or the round ends after the first child.
        if (message.result != 0) return;
    }
}

void TWinControl::NotifyControls(uint32_t message) {
    TMessage m;
    m.msg = message;
    Broadcast(m);
}

void TWinControl::SetParentBackground(bool on) {
    const uint16_t style = ControlStyle();
    // The operators widen to int; the casts bring the value back to the 16 bits of the style.
    const uint16_t wanted = on ? static_cast<uint16_t>(style | csParentBackground)
                               : static_cast<uint16_t>(style & ~csParentBackground);
    if (wanted == style) return;
    SetControlStyle(wanted);
    Invalidate();
}

int32_t TWinControl::GetCursorAt(int32_t, int32_t) {
    return kCursorArrow;
}

void TWinControl::ReadFromForm(TReader& reader) {
    DisableAlign();
    try {
        TControl::ReadFromForm(reader);
    } catch (...) {
        // Lowers the level by hand, because EnableAlign could start an alignment of half-read
        // children while the exception is passing through.
        alignLevel_ = static_cast<int16_t>(alignLevel_ - 1);
        throw;
    }
    EnableAlign();
    // Waits until the children are read: SetTabOrder only stores the value during reading, and a
    // stored position makes sense only against the full list.
    FixupTabList();
    UpdateControlState();
}

// Children first, then the control itself, with the alignment held until all are scaled.
void TWinControl::ChangeScale(int multiplier, int divisor) {
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) GetControl(i)->ChangeScale(multiplier, divisor);
    TControl::ChangeScale(multiplier, divisor);
    EnableAlign();
}

bool TWinControl::PaletteChanged(bool foreground) {
    bool result = TControl::PaletteChanged(foreground);
    // In the foreground the first control that answers true ends the search; otherwise the
    // children are asked as well and any true answer is kept.
    if (foreground && result) return true;
    if (!Visible()) return result;
    for (int i = ControlCount(); i-- > 0;) {
        // A child may shrink the list while it answers. If the count falls from 5 to 2 at index 4,
        // indexes 3 and 2 are passed over and the walk goes on at 1.
        if (i >= ControlCount()) continue;
        if (GetControl(i)->PaletteChanged(foreground)) {
            result = true;
            if (foreground) return true;
        }
    }
    return result;
}
