// The layout of list-label paragraphs for the numbering engine (document/lists/ListNumbering.h), and the label answers
// of the line queries.
#pragma once

// Installs both (layout engine start-up).
void InstallListLabelLayout();
