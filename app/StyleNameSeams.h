// The style criteria of Find and Replace picked by name: commands 9301 and 9302.
#pragma once

void InstallStyleNameSeams();
void RemoveStyleNameSeams();
