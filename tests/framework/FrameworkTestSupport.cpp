// Test components and controls of the framework tests.
#include "FrameworkTestSupport.h"

#include <windows.h>

#include "FormTestSupport.h"
#include "framework/components/PublishedTypes.h"

// Describes the test components through type and class descriptors built on first use, and gives
// the controls bodies that count or log what reaches them. Each StaticClass names its base's
// descriptor, so asking for a derived class builds the chain above it first. RegisterTestClasses
// hands these descriptors over so that resources can name the classes. Items and roots append to
// one process-wide load log, which nothing here clears, so a test comparing it has to start from a
// known state. The host window, pump and message hook drive controls through real window messages.
std::vector<std::string>& AfterLoadLog() {
    static std::vector<std::string> log;
    return log;
}

const TTypeInfo* TestKindType() {
    // The order gives the ordinals, so it has to match TTestKind: kaGamma stands third and is 2.
    static const TTypeInfo* t = MakeEnumType("TTestKind", {"kaAlpha", "kaBeta", "kaGamma"});
    return t;
}

const TTypeInfo* TestIconsType() {
    static const TTypeInfo* element =
        MakeEnumType("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
    // An element's position is its bit: biSystemMenu with biHelp is 1 + 8 = 9, which fits the
    // uint8_t that holds the set.
    static const TTypeInfo* t = MakeSetType("TBorderIcons", element);
    return t;
}

namespace {

const TTypeInfo* TestItemType() {
    // Passes StaticClass by address. TTestItem::StaticClass asks for this type while building its
    // own static, so calling it here would re-enter that initialisation.
    static const TTypeInfo* t = MakeClassType("TTestItem", &TTestItem::StaticClass);
    return t;
}

const TTypeInfo* ComponentType() {
    static const TTypeInfo* t = MakeClassType("TComponent", &TComponent::StaticClass);
    return t;
}

const TTypeInfo* CountEventType() {
    static const TTypeInfo* t = MakeMethodType<void(TObject*, int)>("TCountEvent");
    return t;
}

}  // namespace

const TClassInfo& TTestItem::StaticClass() {
    static const TClassInfo info("TTestItem", &TComponent::StaticClass(), ClassCreator<TTestItem>(),
                                 {Published<&TTestItem::value>("Value", IntegerType()),
                                  Published<&TTestItem::ref>("Ref", ComponentType()),
                                  Published<&TTestItem::buddy>("Buddy", TestItemType())});
    return info;
}

void TTestItem::AfterFormLoad() {
    TComponent::AfterFormLoad();
    AfterLoadLog().push_back(Name());
}

const TClassInfo& TTestRoot::StaticClass() {
    // The strings are the published names and may differ from the members: icons goes out as
    // BorderIcons. Items has a getter alone, which hands out the root's own list; Font is written
    // through SetFont, which copies into the root's font and ignores null.
    static const TClassInfo info(
        "TTestRoot", &TComponent::StaticClass(), ClassCreator<TTestRoot>(),
        {Published<&TTestRoot::intValue>("IntValue", IntegerType()),
         Published<&TTestRoot::shortValue>("ShortValue", ShortIntType()),
         Published<&TTestRoot::byteValue>("ByteValue", ByteType()),
         Published<&TTestRoot::smallValue>("SmallValue", SmallIntType()),
         Published<&TTestRoot::wordValue>("WordValue", WordType()),
         Published<&TTestRoot::charValue>("CharValue", CharType()),
         Published<&TTestRoot::kind>("Kind", TestKindType()),
         Published<&TTestRoot::flag>("Flag", BooleanType()),
         Published<&TTestRoot::icons>("BorderIcons", TestIconsType()),
         Published<&TTestRoot::text>("Text", StringType()),
         Published<&TTestRoot::caption>("Caption", StringType()),
         Published<&TTestRoot::activeControl>("ActiveControl", ComponentType()),
         Published<&TTestRoot::onPing>("OnPing", NotifyEventType()),
         Published<&TTestRoot::onCount>("OnCount", CountEventType()),
         Published<&TTestRoot::GetItems>("Items", StringsType()),
         Published<&TTestRoot::GetFont, &TTestRoot::SetFont>("Font", FontType())},
        {PublishField<&TTestRoot::first>("First"), PublishField<&TTestRoot::second>("Second")},
        {PublishMethod<&TTestRoot::Ping>("Ping"), PublishMethod<&TTestRoot::Count>("Count")});
    return info;
}

void TTestRoot::AfterFormLoad() {
    TComponent::AfterFormLoad();
    // Keeps the reference as it stood at this moment, so later changes to activeControl don't
    // disturb the check. The flag below is set even when the reference is null: it tells that this
    // hook ran.
    activeAtAfterLoad = activeControl;
    afterLoadSawActive = true;
    AfterLoadLog().push_back(Name());
}

void TTestRoot::Ping(TObject*) {
    ++pings;
}

void TTestRoot::Count(TObject*, int n) {
    // Shares the counter with Ping, so one Ping and a Count of 5 leave 6.
    pings += n;
}

// The class name doubles as the descriptor's name through #Name. No properties, fields or methods
// are listed, so those of a root come from the Base descriptor.
#define VELMORAN_TEST_ROOT_INFO(Name, Base)                                                        \
    const TClassInfo& Name::StaticClass() {                                                        \
        static const TClassInfo info(#Name, &Base::StaticClass(), ClassCreator<Name>());           \
        return info;                                                                               \
    }
VELMORAN_TEST_ROOT_INFO(TValuesRoot, TTestRoot)
VELMORAN_TEST_ROOT_INFO(TFixupRoot, TTestRoot)
VELMORAN_TEST_ROOT_INFO(TBaseRoot, TTestRoot)
VELMORAN_TEST_ROOT_INFO(TDerivedRoot, TBaseRoot)
VELMORAN_TEST_ROOT_INFO(TOnlyBaseRoot, TBaseRoot)
VELMORAN_TEST_ROOT_INFO(TNoResourceRoot, TTestRoot)

// ---------------------------------------------------------------- controls

const TClassInfo& TTestPanel::StaticClass() {
    static const TClassInfo info("TTestPanel", &TWinControl::StaticClass(), ClassCreator<TTestPanel>());
    return info;
}

TTestPanel::TTestPanel(TComponent* owner) : TWinControl(owner) {
    // Adds the flag to the style the base constructor set instead of replacing it.
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

void TTestPanel::PaintWindow(HDC dc) {
    ++paintWindowCalls;
    TWinControl::PaintWindow(dc);
}

// Ordinary messages are noted only while logging is on, reflected ones regardless. The reflected
// range is 0x400 numbers wide: from a base of 0xBC00, WM_COMMAND (0x111) arrives as 0xBD11, and
// 0xC000 is already outside. A nonzero reflectedAnswer ends the handling here; zero means no
// answer, and the message goes on to the base.
void TTestPanel::Dispatch(TMessage& m) {
    if (logging) seen.push_back(m.msg);
    if (m.msg >= REFLECTED_BASE && m.msg < REFLECTED_BASE + 0x400) {
        reflected.push_back(m.msg);
        if (reflectedAnswer != 0) {
            m.result = reflectedAnswer;
            return;
        }
    }
    TWinControl::Dispatch(m);
}

const TClassInfo& TControlsForm::StaticClass() {
    static const TClassInfo info("TControlsForm", &TTestPanel::StaticClass(), ClassCreator<TControlsForm>(), {},
                                 {PublishField<&TControlsForm::top10>("Top10")},
                                 {PublishMethod<&TControlsForm::LabelClick>("LabelClick")});
    return info;
}

void TControlsForm::LabelClick(TObject*) {
    ++labelClicks;
}

const TClassInfo& TTestGraphic::StaticClass() {
    static const TClassInfo info("TTestGraphic", &TControl::StaticClass(), ClassCreator<TTestGraphic>());
    return info;
}

void TTestGraphic::Dispatch(TMessage& m) {
    // The device context comes in wParam, and the rectangle starts at 0, 0, so its origin has to
    // be the control's own top left corner. The base doesn't see this message.
    if (m.msg == WM_PAINT) {
        ++paints;
        HDC dc = reinterpret_cast<HDC>(m.wParam);
        HBRUSH brush = CreateSolidBrush(ResolveColor(Color()));
        RECT r = {0, 0, Width(), Height()};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        return;
    }
    TControl::Dispatch(m);
}

const TClassInfo& TTestEdit::StaticClass() {
    static const TClassInfo info("TTestEdit", &TWinControl::StaticClass(), ClassCreator<TTestEdit>());
    return info;
}

TTestEdit::TTestEdit(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
}

void TTestEdit::FillWindowParams(TWindowParams& params) {
    // The base fills the parameters first; the edit's own styles are then added with |= so that
    // those already set survive.
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "EDIT");
    params.style |= ES_AUTOHSCROLL;
    params.exStyle |= WS_EX_CLIENTEDGE;
}

void RegisterTestClasses() {
    RegisterClassList({&TTestItem::StaticClass(), &TTestRoot::StaticClass(), &TValuesRoot::StaticClass(),
                       &TFixupRoot::StaticClass(), &TBaseRoot::StaticClass(), &TDerivedRoot::StaticClass(),
                       &TOnlyBaseRoot::StaticClass(), &TNoResourceRoot::StaticClass(), &TTestPanel::StaticClass(),
                       &TControlsForm::StaticClass(), &TTestGraphic::StaticClass(), &TTestEdit::StaticClass()});
    RegisterFormTestClassList();
}

// ---------------------------------------------------------------- host window

THostWindow::THostWindow(int width, int height) {
    // A window class stays registered for the whole process, and registering the same name again
    // fails, so only the first host does it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA cls = {};
        cls.lpfnWndProc = &DefWindowProcA;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "VelmoranTestHost";
        cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&cls);
        registered = true;
    }
    // Shown without activation: under Wine without a window manager, hiding an activated window waits
    // two seconds.
    window_ = CreateWindowExA(0, "VelmoranTestHost", "Test host", WS_POPUP | WS_CLIPCHILDREN, 10, 10, width, height,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window_, SW_SHOWNA);
}

THostWindow::~THostWindow() {
    // Destroying the host destroys its child windows too, so controls still parented here lose
    // their windows with it.
    if (window_) DestroyWindow(window_);
}

void PumpMessages() {
    MSG msg;
    // Returns once the queue is empty, without waiting. Messages that handlers post meanwhile are
    // run as well, so a handler that keeps posting would keep this loop going.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TMessageLog::TMessageLog(TControl* control) : control_(control), previous_(control->WindowProc()) {
    // The hook captures this, so the log has to stay at its address while installed. It records
    // before passing on, so the entry holds the parameters as they arrived, and messages sent
    // during handling come after it.
    control_->SetWindowProc([this](TMessage& m) {
        seen.push_back({m.msg, m.wParam, m.lParam});
        previous_(m);
    });
}

TMessageLog::~TMessageLog() {
    // Puts back the procedure found at construction, so the control must outlive the log, and
    // nested logs on one control must end in reverse order.
    control_->SetWindowProc(previous_);
}

int TMessageLog::Count(uint32_t msg) const {
    int n = 0;
    for (const TSeen& s : seen) n += s.msg == msg;
    return n;
}

const TSeen* TMessageLog::Last(uint32_t msg) const {
    // Counts down with an unsigned index: the test comes before the decrement takes effect, so an
    // empty log skips the loop. The pointer returned leads into seen and may dangle once another
    // message is recorded.
    for (size_t i = seen.size(); i-- > 0;) {
        if (seen[i].msg == msg) return &seen[i];
    }
    return nullptr;
}
