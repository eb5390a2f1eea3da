// Private declarations shared by the document's topic files.
#pragma once

class TDoc;

// Clears the process-wide changing document when it is this one (its destructor).
void ForgetChangingDoc(TDoc* doc);
