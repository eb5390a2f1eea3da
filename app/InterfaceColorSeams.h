// The interface colour picker works on the current toolbar layout's background colour and rebuilds the bars.
#pragma once

void InstallInterfaceColorSeams();
