// The framework's own settings: the remembered answers of the optional messages ("OptMsgs"), one byte per
// message id. The options holder loads and saves them with the other options.
#pragma once
#include <cstdint>
#include <string>

constexpr int kOptionalMessageCount = 54;
constexpr int32_t kDefaultOpenDlgSize = 75 * 65536 + 75;
constexpr int32_t kMaxOpenDlgSize = 95 * 65536 + 95;

struct TFrameworkSettings {
    // Bit 7: the user declined to be asked again; bits 0-6: the index of the button then answered.
    // 0: the question is asked (the default for every id).
    uint8_t optMsgs[kOptionalMessageCount] = {};

    // "OpenDlgSize": the open and save dialogs' size as percentages of the current screen, the width in
    // the high 16 bits, the height in the low 16 bits; 75 % by 75 % at first.
    int32_t openDlgSize = kDefaultOpenDlgSize;
    // "ColDlg_CustCols": the colour dialog's 16 custom colours (0x00BBGGRR), all unset (white) at first.
    uint32_t colDlgCustCols[16] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
};

TFrameworkSettings& FrameworkSettings();

// "OptMsgs" as stored: two hexadecimal digits per id.
std::string OptMsgsToText(const TFrameworkSettings& settings);
// Read back, padded with "00" to every id; a pair that is not hexadecimal reads as 0 (asked).
void OptMsgsFromText(TFrameworkSettings& settings, const std::string& text);

// "ColDlg_CustCols" as stored: the 16 colours as 64 bytes, each colour low byte first, two hexadecimal
// digits per byte. Read back, a colour whose digits are missing or damaged stays unset (0xFFFFFFFF).
std::string CustColsToText(const TFrameworkSettings& settings);
void CustColsFromText(TFrameworkSettings& settings, const std::string& text);

// "OpenDlgSize" as read: each half is clamped to 95 on its own, and a half of 0 reads as 75, so that no
// stored value opens a dialog of no size or wider than the screen.
int32_t ValidOpenDlgSize(int32_t stored);
