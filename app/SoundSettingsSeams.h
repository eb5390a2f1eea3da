// Tools > Customize > Sounds: the dialog over the sound manager's choices.
#pragma once

void InstallSoundSettingsSeams();
void RemoveSoundSettingsSeams();
