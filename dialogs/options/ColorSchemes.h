// The built-in interface colour schemes: their names and definitions in the scheme's text form.
#pragma once

struct TBuiltInScheme {
    const char* name;
    const char* definition;  // eight hexadecimal digits per colour, FFFFFFFF for a system colour
};

constexpr int kBuiltInSchemeCount = 17;
const TBuiltInScheme& BuiltInScheme(int index);
// The position of the scheme whose definition is the text (empty: "Standard"), or -1.
int FindBuiltInScheme(const char* definition);
