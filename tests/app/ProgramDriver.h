// Test helper: the program itself started as another process of the same wineserver and display, driven by real
// keyboard and mouse input, its windows found and its saved files read back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDoc;

namespace apptest {

struct TProgram {
    PROCESS_INFORMATION pi{};
    HWND main = nullptr;
    HWND client = nullptr;  // the MDI client
    TProgram() = default;
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;
    // A test that stops early leaves no program behind (a later start would hand its file to it).
    ~TProgram();
    bool Running() const;
    DWORD Thread() const { return pi.dwThreadId; }
};

// This test program's own windows (frames other suites keep) stay out of the way of the pointer and the keys
// while the program runs, and come back afterwards.
class TOwnWindowsHidden {
public:
    TOwnWindowsHidden();
    ~TOwnWindowsHidden();
    TOwnWindowsHidden(const TOwnWindowsHidden&) = delete;
    TOwnWindowsHidden& operator=(const TOwnWindowsHidden&) = delete;

private:
    static BOOL CALLBACK Hide(HWND window, LPARAM self);
    std::vector<HWND> hidden_;
};

// The program's parameters after its own switches, and the temporary folder of its own (emptied first: safe
// copies left by a program stopped early would be offered).
struct TStartOptions {
    std::string arguments;
    std::string tempFolderName = "e2e-program";
    bool documentShown = true;  // wait until a document window is active
    bool mainShown = true;      // false: a PrintTo start, whose main window stays minimised and hidden
};
bool StartProgram(TProgram& p, const TStartOptions& options);
// The program on one file, with a document window active.
bool Start(TProgram& p, const std::string& file);

HWND ActiveChild(const TProgram& p);
// Lets the program work through what it was sent: its queue is served in order, so a sent message that returns
// after a pause has seen the input before it.
void Settle(const TProgram& p, int rounds = 4);

void KeyEvent(WORD vk, bool up);
// A key with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU), pressed and released in order.
void Press(const TProgram& p, WORD vk, std::vector<WORD> modifiers = {});
// Printable ASCII characters as the keys that make them.
void Type(const TProgram& p, const std::string& text);
// Alt held over the keys, as the system reports it, into the program's own queue.
void AltCode(HWND window, std::vector<WORD> keys);
// The NumLock toggle the program's keys see, set on the desktop and in the program's own key state.
bool SetProgramNumLock(const TProgram& p, bool on);
// Until the program's keyboard focus is on the window.
bool WaitForFocus(const TProgram& p, HWND window);
// Moves the pointer for real to the window's client point, with the button held or not.
void MouseTo(HWND window, POINT client, DWORD extra = 0);
// A click of the left button at the window's client point.
void ClickAt(const TProgram& p, HWND window, POINT client);

// A rectangle of the screen as 0x00RRGGBB pixels, top row first, as the display shows it.
std::vector<uint32_t> ScreenPixels(const RECT& screen);
// The words of the first line of text the window shows, as the ink on the screen has them.
std::vector<RECT> WordsOfFirstLine(HWND window, HWND frame);
// A drag with the left button over the word, from just before its first ink to just after its last.
void DragOver(const TProgram& p, HWND window, const RECT& word);

// The program's visible windows other than its main one (message boxes, dialogs, other frames).
std::vector<HWND> ProgramPopups(const TProgram& p);
// What the program's own windows other than its main one say (message boxes, dialogs), for a failure message.
std::string ShownWindowTexts(const TProgram& p);
// Ends a program that did not end by itself, so that its files are free to read back.
void EndProgram(TProgram& p);

// A document file opened as the program opens it (format detected); nil when it cannot be.
std::unique_ptr<TDoc> ReadBack(const std::string& path);
std::wstring ParText(TDoc& doc, int32_t par);
// One character a letter: the letter where the character property is on, '.' where not.
std::string PropertyMap(TDoc& doc, int32_t par, int prop, char on);

}  // namespace apptest
