// The interface texts. Arrays of alternatives are declared with their length in the header.
#include "foundation/InterfaceText.h"

namespace txt {

const char* const kCannotOpenFile = "Cannot open file \"%s\".";
const char* const kErrorReadingFile = "Error reading file \"%s\".";
const char* const kErrorWritingFile = "Error writing file \"%s\".";
// -- files (add below)

// -- formatting descriptions (add below)

}  // namespace txt
