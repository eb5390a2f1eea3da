// The test executable carries the program's manifest: the common controls it gets are those of version 6,
// and a button answers a message only version 6 knows.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

// The DLL's own version number does not tell (Wine's says 5.81 in both), the assembly it came from does.
TEST(ManifestTest, CommonControlsComeFromTheVersionSixAssembly) {
    HMODULE controls = GetModuleHandleA("comctl32.dll");
    ASSERT_NE(controls, nullptr);
    char path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(controls, path, MAX_PATH), 0u);
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lower.find("common-controls"), std::string::npos) << path;
    EXPECT_NE(lower.find("_6.0."), std::string::npos) << path;
}

TEST(ManifestTest, AButtonAnswersTheIdealSizeOfVersionSix) {
    HWND button = CreateWindowExA(0, "BUTTON", "Ideal", WS_POPUP | BS_PUSHBUTTON, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    SIZE size{};
    EXPECT_TRUE(SendMessageA(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&size)));
    EXPECT_GT(size.cx, 0);
    DestroyWindow(button);
}
