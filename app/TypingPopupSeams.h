// The typing pop-ups and the fast-navigation dialog of the document window, answered by the shell: the command
// system closes the pop-ups, the clip panel's state, the dispatcher's fast-navigation slots.
#pragma once

void InstallTypingPopupSeams();
void RemoveTypingPopupSeams();
