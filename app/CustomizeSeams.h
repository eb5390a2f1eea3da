// Tools > Customize > Toolbars (also from the document bar's menu) and Tools > Quick Personalization, over the
// toolbar manager, the band and the options.
#pragma once

void InstallCustomizeSeams();
void RemoveCustomizeSeams();
