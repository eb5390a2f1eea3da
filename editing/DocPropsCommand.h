// The document-properties command's registration with the dispatcher.
#pragma once

// Registers the routine of code 79 (A0 -> TDocProps).
void InstallDocPropsCommand();
