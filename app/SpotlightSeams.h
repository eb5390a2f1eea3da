// View > Spotlight Settings and the first use of Spotlight: the settings dialog, the command manager's flag that
// keeps document windows plain while it is open, and the spotlit documents laid out again after OK.
#pragma once

void InstallSpotlightSeams();
void RemoveSpotlightSeams();
