// Start-up and shut-down of the foundation: the list pool, the platform additions.
#pragma once

void InitFoundation();
// The picture codecs' file formats ("png", "gif", "jpg", "jpeg") with the picture file formats; part of
// InitFoundation.
void RegisterPictureCodecs();
void DoneFoundation();
