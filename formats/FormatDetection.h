// Format detection: the test of one format id on the first buffered block, and the walk over the tests.
// What the Word binary and package tests open stays in the context for the reader.
#pragma once
#include <cstdint>

struct TDocOpenContext;

// Ids 6 and above (plain text, HTML) always pass.
bool IsFormat(int32_t id, TDocOpenContext& ctx);
// Windows Write, encrypted, OpenDocument, DOCX, Word binary, RTF in that order; plain text when none passes.
int32_t DetectFormat(TDocOpenContext& ctx);
bool IsWordBinary(TDocOpenContext& ctx);
bool UnpackZip(TDocOpenContext& ctx);
bool IsDocx(TDocOpenContext& ctx);
bool IsOdt(TDocOpenContext& ctx);
