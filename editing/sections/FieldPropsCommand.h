// Changing the type and instruction of fields (the field-properties command).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDoc;
class TList;

// Each field of the list, from the last, gets the type and the instruction made of the type's keyword and, when
// its entry of texts is not empty, a space and that entry; the fields of that type in its range are updated.
// Recorded (code 50).
void SetFieldProps(TDoc& doc, const TList& fields, uint8_t type, const std::vector<std::wstring>& texts);
