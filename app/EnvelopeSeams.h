// Tools > Envelopes (command 1200), the envelope dialog on the active document, and the Address Books manager
// (command 5105).
#pragma once

void InstallEnvelopeSeams();
void RemoveEnvelopeSeams();
