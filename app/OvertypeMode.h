// The main window's Insert/Overwrite mode: the Ins key (command 3720), the status bar's "Ins"/"Ovr" and the
// typing that overwrites.
#pragma once

bool OvertypeOn();
void InstallOvertypeMode();
void RemoveOvertypeMode();
