// TFloatingToolbar: a small stay-on-top command bar beside the document window; its one kind offers the browse
// objects ("Select object"): the browse button of the vertical scroll bar opens it and a choice closes it.
#pragma once
#include <cstdint>
#include <vector>

#include "framework/dialogs/FormEx.h"

class TCommandBar;

// The kinds' tables; kind 0, the browse objects, is the only one.
enum TFloatingToolbarKind : uint8_t { ftkBrowseObject = 0 };
// The layout entry that starts a new row and the one that ends the list.
constexpr int32_t kFloatingRowStart = static_cast<int32_t>(0x80000000u);
constexpr int32_t kFloatingListEnd = 0;

// The kind's command ids, rows started by kFloatingRowStart and ended by kFloatingListEnd.
const int32_t* FloatingToolbarLayout(uint8_t kind);
// The kind's list as a command bar takes it (rows separated by the bar's row break).
std::vector<int32_t> FloatingToolbarCommands(uint8_t kind);

class TFloatingToolbar : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFloatingToolbar(TComponent* owner);
    ~TFloatingToolbar() override;

    void FillWindowParams(TWindowParams& params) override;
    void Dispatch(TMessage& message) override;
    void KeyDown(uint16_t& key, TShiftState shift) override;

    // Caption, help and the client size of the kind, and its command bar.
    void Build(uint8_t kind);
    // Stays at the screen point (left, top) and shows without taking the activation.
    void ShowAt(int32_t x, int32_t y);
    // Hides and lets the document window's browse button go back to its normal look.
    void HideToolbar();

    uint8_t Kind = ftkBrowseObject;
    TCommandBar* Bar = nullptr;  // owned as a child component
    int32_t StayX = 0, StayY = 0;
};

// The main window's one floating toolbar, nil before the first use and after the main window went.
TFloatingToolbar* FloatingToolbar();
// "Select browse object": the toolbar beside the active document window's browse button, the button drawn
// pressed.
void ShowBrowseObjectToolbar();
// A browse object was chosen: the toolbar goes.
void HideBrowseObjectToolbar();
// The toolbar is freed (hidden first), to be made again at its next use.
void FreeFloatingToolbar();
// A key pressed anywhere in the program while the toolbar shows closes it: the toolbar never takes the keyboard,
// so its own key handling would never see one. True for Esc, which only closes it and goes no further.
bool BrowseToolbarTakesKey(uint32_t message, uintptr_t key);
// The command hook of "Select browse object" and the commands' answer to a choice; RemoveFloatingToolbar undoes
// both.
void InstallFloatingToolbar();
void RemoveFloatingToolbar();
