// The classes the hyphenation forms are read with, registered once before the first of them is made.
#pragma once

void RegisterHyphenationFormClasses();
