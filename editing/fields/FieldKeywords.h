// The keyword of each field-type code: the first word of a field's instruction.
#pragma once

constexpr int kFieldKeywordCount = 96;

// The keyword of the type code 0 to 95; "?" for a code without one and for any other value.
const char* FieldKeyword(int type);
