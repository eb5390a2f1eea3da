// Pictures inserted from files (data command 204500): the open-picture dialog, then each chosen file pasted.
#pragma once

void InstallInsertPictures();
