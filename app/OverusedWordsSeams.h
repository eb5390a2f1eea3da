// The overused-words tool in the running program: what the word-frequency collection and the views ask of it.
#pragma once

void InstallOverusedWordsSeams();
void RemoveOverusedWordsSeams();
