// Window procedure objects as small pieces of executable code, and the binding of framework windows.
//
// Each object is a 22-byte x86-64 stub, "mov rcx, <object>; mov rax, <StdWndProc>; jmp rax", followed
// by its method and object. Windows calls the stub as a window procedure; the stub replaces the window
// handle (the first argument) with its own address and jumps to StdWndProc, which returns straight to
// Windows. Stubs live in 4096-byte blocks of executable memory that are never given back, so a stub
// stays callable even after it is freed while running; freed stubs wait on one free list.
#include "framework/base/WndProcObject.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "foundation/runtime/PendingException.h"
#include "foundation/program/Thread.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/WinControl.h"

class TWndProcObject {
public:
    uint8_t code[24];
    TWndMethodFn method;
    void* object;
    TWndProcObject* nextFree;  // on the free list only
    bool live;
};

namespace {

constexpr size_t kBlockSize = 4096;

struct TBlockHeader {
    TBlockHeader* previous;
    uint64_t spare;
};

constexpr size_t kObjectsPerBlock = (kBlockSize - sizeof(TBlockHeader)) / sizeof(TWndProcObject);

std::mutex gLock;
TBlockHeader* gBlocks = nullptr;        // the newest block; each links to the one before
TWndProcObject* gFreeList = nullptr;

TWndProcObject* BlockObjects(TBlockHeader* block) {
    return reinterpret_cast<TWndProcObject*>(reinterpret_cast<uint8_t*>(block) + sizeof(TBlockHeader));
}

LRESULT CALLBACK StdWndProc(TWndProcObject* self, UINT message, WPARAM wParam, LPARAM lParam) {
    // Copied first: the method may free this object.
    const TWndMethodFn method = self->method;
    void* const object = self->object;
    TMessage m;
    m.msg = message;
    m.wParam = wParam;
    m.lParam = lParam;
    try {
        method(object, m);
    } catch (...) {
        StorePendingException();
    }
    return m.result;
}

void WriteStub(TWndProcObject* p) {
    const uint64_t self = reinterpret_cast<uint64_t>(p);
    const uint64_t target = reinterpret_cast<uint64_t>(&StdWndProc);
    uint8_t* c = p->code;
    c[0] = 0x48;  // mov rcx, imm64
    c[1] = 0xB9;
    std::memcpy(c + 2, &self, 8);
    c[10] = 0x48;  // mov rax, imm64
    c[11] = 0xB8;
    std::memcpy(c + 12, &target, 8);
    c[20] = 0xFF;  // jmp rax
    c[21] = 0xE0;
    c[22] = 0xCC;
    c[23] = 0xCC;
}

// Carves a new block into objects on the free list; false when the system gives no memory.
bool AddBlock() {
    void* memory = VirtualAlloc(nullptr, kBlockSize, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    if (!memory) return false;
    auto* block = static_cast<TBlockHeader*>(memory);
    block->previous = gBlocks;
    gBlocks = block;
    TWndProcObject* objects = BlockObjects(block);
    for (size_t i = kObjectsPerBlock; i-- > 0;) {
        TWndProcObject* p = &objects[i];
        WriteStub(p);
        p->method = nullptr;
        p->object = nullptr;
        p->live = false;
        p->nextFree = gFreeList;
        gFreeList = p;
    }
    FlushInstructionCache(GetCurrentProcess(), memory, kBlockSize);
    return true;
}

// The control unit's state.
struct TControlUnit {
    ATOM atom = 0;
};
TControlUnit gUnit;
TWinControl* gCreating = nullptr;

}  // namespace

TWndProcObject* CreateMethodProcedure(TWndMethodFn method, void* object) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!gFreeList && !AddBlock()) throw std::bad_alloc();
    TWndProcObject* p = gFreeList;
    gFreeList = p->nextFree;
    p->nextFree = nullptr;
    p->method = method;
    p->object = object;
    p->live = true;
    return p;
}

void FreeMethodProcedure(TWndProcObject* procedure) {
    if (!procedure) return;
    std::lock_guard<std::mutex> guard(gLock);
    if (!procedure->live) return;
    procedure->live = false;
    procedure->nextFree = gFreeList;
    gFreeList = procedure;
}

bool IsMethodProcedure(const void* address) {
    std::lock_guard<std::mutex> guard(gLock);
    const auto* a = static_cast<const uint8_t*>(address);
    for (TBlockHeader* b = gBlocks; b; b = b->previous) {
        const auto* first = reinterpret_cast<const uint8_t*>(BlockObjects(b));
        if (a < first || a >= first + kObjectsPerBlock * sizeof(TWndProcObject)) continue;
        if ((a - first) % sizeof(TWndProcObject) != 0) return false;
        return reinterpret_cast<const TWndProcObject*>(a)->live;
    }
    return false;
}

// ---------------------------------------------------------------- the control unit

void InitControlUnit() {
    if (gUnit.atom) return;
    char name[16];
    std::snprintf(name, sizeof name, "_%.8lX", static_cast<unsigned long>(MainThreadId()));
    gUnit.atom = GlobalAddAtomA(name);
}

void DoneControlUnit() {
    if (gUnit.atom) GlobalDeleteAtom(gUnit.atom);
    gUnit.atom = 0;
}

namespace {
// Deletes the atom when the process ends, for programs that never shut the unit down themselves.
struct TControlUnitEnd {
    ~TControlUnitEnd() { DoneControlUnit(); }
} gUnitEnd;
}  // namespace

uint16_t ControlAtom() {
    InitControlUnit();
    return gUnit.atom;
}

void SetControlProperty(HWND window, TWinControl* control) {
    SetPropA(window, MAKEINTATOM(ControlAtom()), control);
}

void RemoveControlProperty(HWND window) {
    RemovePropA(window, MAKEINTATOM(ControlAtom()));
}

// The property holds an address of this process: a window of another process that happens to carry
// a property of the same atom is not ours.
TWinControl* FindControl(HWND window) {
    if (!window) return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return nullptr;
    return static_cast<TWinControl*>(GetPropA(window, MAKEINTATOM(ControlAtom())));
}

void SetCreatingControl(TWinControl* control) {
    gCreating = control;
}

TWinControl* CreatingControl() {
    return gCreating;
}

intptr_t __stdcall InitialWindowProcedure(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    TWinControl* control = gCreating;
    if (!control) return DefWindowProcA(window, message, wParam, lParam);
    gCreating = nullptr;
    try {
        return control->BindCreatedWindow(window, message, wParam, lParam);
    } catch (...) {
        StorePendingException();
        return 0;
    }
}
