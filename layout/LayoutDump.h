// A text dump of a document's laid-out pages: each page with its boxes (kind, rectangle and insets in twips)
// nested as in the box tree and, per placed line, its paragraph, first character, character count, top and
// height. Paints nothing; tests compare it with expected texts.
#pragma once
#include <string>

class TBox;
class TDoc;

// One line per page, box and line, indented two spaces per level:
//   page 1 0,0,4320,4320 in 0,720,0,720
//     columns 0,720,4320,1272
//       column 0,0,4320,552 in 720,0,720,0
//         main 0,0,4320,552 in 720,0,720,0
//           lines 0,0,4320,552 in 720,0,720,0
//             line p0 c0 n12 top 0 h276
// Insets are written only when not all zero.
std::string DumpLayout(const TDoc& doc);
std::string DumpBox(const TBox& box, int depth = 0);
