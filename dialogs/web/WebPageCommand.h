// The Save As Web Page command: the page file through the web-page save dialog, the web-page dialog, and the page
// written with its pictures. The clipboard's HTML clip is written by WriteHtmlClipPage, without a dialog.
#pragma once

class TDoc;

// Asks for the file and the page's details and writes it. While it runs the notes are numbered continuously;
// afterwards the sections' numbering is as before, and Cancel puts the web-page options back as they were.
void SaveAsWebPage(TDoc& doc);
