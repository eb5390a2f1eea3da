// Tools > Envelopes (command 1200): the envelope dialog on the active document.
#pragma once

void InstallEnvelopeSeams();
void RemoveEnvelopeSeams();
