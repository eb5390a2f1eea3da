// Plugs the answers of higher folders into the seams that lower folders declare: the calls that must go up.
#pragma once

// Start-up installs them once; shut-down takes them out again, before the answering parts are freed.
void InstallSeams();
void RemoveSeams();
