// The interface text table: every English text the program shows, defined once and
// referred to by name. Texts may carry format placeholders, "&" accelerators and the
// hint markup "^b" (bold), "^d" (default) and "^p" (paragraph break).
#pragma once

namespace txt {

// Files and sizes
extern const char* const kCannotOpenFile;
extern const char* const kErrorReadingFile;
extern const char* const kErrorWritingFile;
// -- files (add below)

// -- formatting descriptions (add below)

}  // namespace txt
