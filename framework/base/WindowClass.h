// Window classes of the program's own module, registered when first needed.
#pragma once

struct tagWNDCLASSA;

// Makes sure a class of cls's name and module is registered under cls's procedure: kept when it is,
// registered when missing, and replaced when it was registered under another procedure. False when
// the class could not be registered.
bool EnsureWindowClass(const tagWNDCLASSA& cls);
