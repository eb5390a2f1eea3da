// A command the procedures run inside their own, through TProcedureServices.
#pragma once
#include <cstdint>

void RunNested(int32_t id);
