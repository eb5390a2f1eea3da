// The dispatcher's active document as the one answer of the folders below (TDocShellServices.activeDoc).
#pragma once
#include <cstdint>

// Each wiring stage that needs the answer holds it: tests start one stage without the other. The answer that was
// installed before the first holder comes back when the last lets go.
enum TActiveDocHolder : uint8_t {
    adhSeams = 0x01,
    adhCommands = 0x02,
};
void HoldActiveDocAnswer(TActiveDocHolder holder);
void ReleaseActiveDocAnswer(TActiveDocHolder holder);
// The stages that hold it now (TActiveDocHolder bits).
uint8_t ActiveDocAnswerHolders();
