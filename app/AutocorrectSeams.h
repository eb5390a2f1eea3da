// AutoCorrect plugged into the typing roads: the document window's and the typing commands'.
#pragma once

void InstallAutocorrectSeams();
void RemoveAutocorrectSeams();
