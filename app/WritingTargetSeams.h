// The writing target's dialog, opened by a click on its status-bar section.
#pragma once

void InstallWritingTargetSeams();
void RemoveWritingTargetSeams();
