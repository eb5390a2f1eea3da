// TControl: construction and destruction, the simple properties and the class description.
#include "framework/base/Control.h"

#include "foundation/runtime/Errors.h"
#include "framework/components/ClassRegistry.h"
#include "framework/base/ControlInternal.h"
#include "framework/base/ControlServices.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/forms/FormHost.h"
#include "framework/components/FormReader.h"
#include "framework/components/PublishedTypes.h"
#include "framework/base/WinControl.h"
#include "graphics/Font.h"

namespace {

// Builds and tears down a control, stores its simple properties and describes them so that form
// resources can set them by name. A typical setter stores a changed value and then reports it
// through Perform, which runs the replaceable window procedure, so handlers see the new state.
// Parent changes go through the child lists of the old and the new parent. Life guards form a
// linked list that the destructor walks, which lets a caller notice that the control died during a
// call.
TControlLifeGuard* gGuards = nullptr;  // the innermost guard; each links to the one before

// The menus sit above the controls: the reference is typed by name and checked when it is set.
const TTypeInfo* PopupMenuType() {
    static const TTypeInfo* t = MakeClassType("TPopupMenu", &TComponent::StaticClass);
    return t;
}

}  // namespace

const TTypeInfo* AlignType() {
    // The names follow the numeric order of TAlign, from alNone as 0 to alClient as 5; keep the
    // two in step.
    static const TTypeInfo* t =
        MakeEnumType("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
    return t;
}

const TTypeInfo* MouseEventType() {
    static const TTypeInfo* t =
        MakeMethodType<void(TObject*, TMouseButton, TShiftState, int, int)>("TMouseEvent");
    return t;
}

const TTypeInfo* MouseMoveEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, TShiftState, int, int)>("TMouseMoveEvent");
    return t;
}

const TTypeInfo* DragDropEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, TObject*, int, int)>("TDragDropEvent");
    return t;
}

const TTypeInfo* DragOverEventType() {
    static const TTypeInfo* t =
        MakeMethodType<void(TObject*, TObject*, int, int, TDragState, bool&)>("TDragOverEvent");
    return t;
}

const TTypeInfo* EndDragEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, TObject*, int, int)>("TEndDragEvent");
    return t;
}

const TClassInfo& TControl::StaticClass() {
    // Caption and Text share one getter and setter, so either name reaches the same text. An entry
    // that names a setter takes its side effects along, while Hint and the events name just the
    // field.
    static const TClassInfo info(
        "TControl", &TComponent::StaticClass(), ClassCreator<TControl>(),
        {Published<&TControl::align_, &TControl::SetAlign>("Align", AlignType()),
         Published<&TControl::GetCaption, &TControl::SetCaption>("Caption", StringType()),
         Published<&TControl::color_, &TControl::SetColor>("Color", ColorType()),
         Published<&TControl::enabled_, &TControl::SetEnabled>("Enabled", BooleanType()),
         Published<&TControl::GetFont, &TControl::SetFont>("Font", FontType()),
         Published<&TControl::hint_>("Hint", StringType()),
         Published<&TControl::left_, &TControl::SetLeft>("Left", IntegerType()),
         Published<&TControl::top_, &TControl::SetTop>("Top", IntegerType()),
         Published<&TControl::width_, &TControl::SetWidth>("Width", IntegerType()),
         Published<&TControl::height_, &TControl::SetHeight>("Height", IntegerType()),
         Published<&TControl::GetCaption, &TControl::SetCaption>("Text", StringType()),
         Published<&TControl::visible_, &TControl::SetVisible>("Visible", BooleanType()),
         Published<&TControl::OnClick>("OnClick", NotifyEventType()),
         Published<&TControl::OnDblClick>("OnDblClick", NotifyEventType()),
         Published<&TControl::OnDragDrop>("OnDragDrop", DragDropEventType()),
         Published<&TControl::OnDragOver>("OnDragOver", DragOverEventType()),
         Published<&TControl::OnEndDrag>("OnEndDrag", EndDragEventType()),
         Published<&TControl::OnMouseDown>("OnMouseDown", MouseEventType()),
         Published<&TControl::OnMouseMove>("OnMouseMove", MouseMoveEventType()),
         Published<&TControl::OnMouseUp>("OnMouseUp", MouseEventType()),
         Published<&TControl::popupMenu_, &TControl::SetPublishedPopupMenu>("PopupMenu", PopupMenuType())});
    return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // The lambda calls the virtual WindowProcedure, so a derived class's override takes effect
    // without replacing the hook.
    windowProc_ = [this](TMessage& m) { WindowProcedure(m); };
    font_->OnChange = [this](TObject*) { FontChanged(); };
}

TControl::~TControl() {
    // Walks the whole list without stopping at a match, because nested calls may guard the same
    // control more than once.
    for (TControlLifeGuard* g = gGuards; g; g = g->previous_) {
        if (g->control_ == this) g->control_ = nullptr;
    }
    if (const auto& forget = Answers<TControlServices>().controlDestroyed) forget(this);
    ForgetCaptureControl(this);
    ForgetDragControl(this);
    if (edgeSizing_) AbandonEdgeSizing(nullptr, *edgeSizing_);  // no inverted line stays on the screen
    edgeSizing_.reset();
    // The font outlives this body as a member; without its notice it can no longer call into a
    // control that is being destroyed.
    font_->OnChange = nullptr;
    // Takes the control out of its parent's child list. In a destructor the virtual call runs
    // TControl's own SetParent, not an override.
    SetParent(nullptr);
}

TControlLifeGuard::TControlLifeGuard(TControl* control) : control_(control), previous_(gGuards) {
    gGuards = this;
}

TControlLifeGuard::~TControlLifeGuard() {
    // Searches for its own link instead of popping the head, so guards may end in any order. With
    // C, B, A linked from the innermost, ending B makes C point to A; ending C moves gGuards to B.
    for (TControlLifeGuard** link = &gGuards; *link; link = &(*link)->previous_) {
        if (*link == this) {
            *link = previous_;
            break;
        }
    }
}

// ---------------------------------------------------------------- the reader's ways in

// The reading state keeps a new child from being aligned and shown while its properties arrive.
void TControl::ReadFromForm(TReader& reader) {
    controlState_ |= csReadingState;
    try {
        // The parent is set before the properties are read, so setters that notify or align
        // already find it.
        if (auto* parent = dynamic_cast<TWinControl*>(reader.Parent())) SetParent(parent);
        TComponent::ReadFromForm(reader);
    } catch (...) {
        // The reading state must also end when a property fails to read, or the control would keep
        // it for good.
        controlState_ &= static_cast<uint16_t>(~csReadingState);
        throw;
    }
    controlState_ &= static_cast<uint16_t>(~csReadingState);
    // Sent once the properties are in, so the handler finds the final ParentColor; a differing
    // Color in the resource has already cleared it.
    if (parent_) Perform(FM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::AttachToParent(TComponent* parent) {
    // A null parent or one that is not a TWinControl leaves the current parent in place.
    if (auto* p = dynamic_cast<TWinControl*>(parent)) SetParent(p);
}

TComponent* TControl::ParentComponent() const {
    return parent_;
}

void TControl::ComponentNotify(TComponent* component, TComponentOperation operation) {
    TComponent::ComponentNotify(component, operation);
    if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

// ---------------------------------------------------------------- simple properties

void TControl::SetDragMode(TDragMode mode) {
    dragMode_ = mode;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent == this) return;  // a control cannot sit on itself
    // Leaving the old list comes first, so the control is not in two child lists at once. A null
    // parent just detaches it.
    if (parent_) parent_->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetVisible(bool value) {
    if (value == visible_) return;
    // Runs while visible_ still holds the old value; an override that throws leaves the property
    // unchanged.
    VisibleChanging();
    visible_ = value;
    Perform(FM_VISIBLECHANGED, value ? 1 : 0, 0);
    RequestAlign();
}

void TControl::VisibleChanging() {}

void TControl::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    Perform(FM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColorValue color) {
    if (color == color_) return;
    color_ = color;
    // Cleared directly rather than through SetParentColor, which would send FM_PARENTCOLORCHANGED
    // as well, and before the message so that its handler sees both fields up to date.
    parentColor_ = false;
    Perform(FM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
    if (value == parentColor_) return;
    parentColor_ = value;
    // Without a parent the flag is only stored, as there is no colour to follow yet.
    if (parent_) Perform(FM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetFont(TFont* font) {
    // No message is sent here: a change made by Assign comes back through the font's OnChange to
    // FontChanged.
    if (font && font != font_.get()) font_->Assign(font);
}

void TControl::FontChanged() {
    Perform(FM_FONTCHANGED, 0, 0);
}

void TControl::SetCursor(int32_t index) {
    if (index == cursor_) return;
    cursor_ = index;
    Perform(FM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TComponent* menu) {
    popupMenu_ = menu;
    // An earlier menu may still report its end after being replaced; ComponentNotify compares it
    // with popupMenu_, so the new menu stays.
    if (menu) NotifyOnFree(menu);
}

void TControl::SetPublishedPopupMenu(TComponent* menu) {
    bool contextMenu = false;
    // Climbs the class chain by name, so a descendant of TPopupMenu is accepted too. For any other
    // component, or null, the result is null, which also clears a menu set before.
    for (const TClassInfo* c = menu ? &menu->ClassInfo() : nullptr; c && !contextMenu; c = c->Parent())
        contextMenu = SameIdentifier(c->Name(), "TPopupMenu");
    SetPopupMenu(contextMenu ? menu : nullptr);
}

TComponent* TControl::GetPopupMenu() {
    return popupMenu_;
}

void TControl::SendCancelMode(TControl* sender) {
    if (IFormHost* form = ParentFormHost(this)) form->SendCancelMode(sender);
}

void TControl::Changed() {
    Perform(FM_CHANGED, 0, reinterpret_cast<intptr_t>(this));
}

TEdgeSizing& TControl::GetEdgeSizing() {
    if (!edgeSizing_) edgeSizing_ = std::make_unique<TEdgeSizing>();
    return *edgeSizing_;
}

// The hook is called through a copy: a handler may free the control, and with it the hook.
intptr_t TControl::Perform(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    TMessage m;
    m.msg = message;
    m.wParam = wParam;
    m.lParam = lParam;
    const TWndMethod proc = windowProc_;
    proc(m);
    // The record lives on this stack frame, so its result can be read even when a handler freed
    // the control.
    return m.result;
}

intptr_t PerformOn(TControl* control, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return control ? control->Perform(message, wParam, lParam) : 0;
}

TWinControl* GetParentForm(const TControl* control) {
    if (!control) return nullptr;
    const TControl* top = control;
    while (top->Parent()) top = top->Parent();
    // The climb starts at the control itself, so a form answers itself. A chain that ends in a
    // control without a FormHost, such as a panel not yet placed on a form, gives null.
    auto* win = dynamic_cast<TWinControl*>(const_cast<TControl*>(top));
    return win && win->FormHost() ? win : nullptr;
}

IFormHost* ParentFormHost(const TControl* control) {
    TWinControl* form = GetParentForm(control);
    return form ? form->FormHost() : nullptr;
}
