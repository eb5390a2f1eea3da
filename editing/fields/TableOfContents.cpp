#include "editing/fields/TableOfContents.h"
void InstallTableOfContents() {}
