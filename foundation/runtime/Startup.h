// Start-up and shut-down of the foundation: the list pool, the platform additions.
#pragma once

void InitFoundation();
void DoneFoundation();
