// The component classes the formatting forms are read with, registered once for all of them.
#pragma once

void RegisterFormatFormClasses();
