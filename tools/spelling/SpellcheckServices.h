// The spellcheck service's answers to the seams of the document model and the language manager.
#pragma once

void InstallSpellcheckServices();
// Takes the answers out and frees the service (writing what it must keep).
void RemoveSpellcheckServices();
