// The classes the style dialogs' form resources name, registered once before the first of them loads.
#pragma once

void RegisterStyleFormClasses();
