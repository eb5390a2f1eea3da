// The document model's process-wide set-up: default format records, pools, the readers' buffer and the model's
// answers to its own seams. The layout engine starts on top of it (layout/LayoutEngine.h).
#pragma once
#include <cstdint>

// Runs once, after the foundation's start-up; later calls do nothing.
void InitDocumentEngine();
bool DocumentEngineReady();
// Frees what the pools hold and shrinks them to a few slots.
void TrimEnginePools();

// The file readers' buffer: kReadBufferSize bytes whose last byte is always 0.
constexpr int32_t kReadBufferSize = 65571;
uint8_t* EngineReadBuffer();
