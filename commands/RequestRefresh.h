// The interface's states asked to refresh when the program next may (TCommandServices.requestUIUpdate).
#pragma once

void RequestRefresh();
