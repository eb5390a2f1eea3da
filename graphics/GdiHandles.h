// The GDI handle types, declared without <windows.h> so that graphics headers stay light.
#pragma once

// The same declarations <windows.h> makes (STRICT handles); either may come first.
struct HDC__;
struct HBITMAP__;
struct HPALETTE__;
struct HFONT__;
struct HPEN__;
struct HBRUSH__;
struct HENHMETAFILE__;
typedef HDC__* HDC;
typedef HBITMAP__* HBITMAP;
typedef HPALETTE__* HPALETTE;
typedef HFONT__* HFONT;
typedef HPEN__* HPEN;
typedef HBRUSH__* HBRUSH;
typedef HENHMETAFILE__* HENHMETAFILE;
typedef void* HGDIOBJ;

// Window-side handles, declared the same way.
struct HWND__;
struct HINSTANCE__;
struct HICON__;
struct HMENU__;
struct HRGN__;
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
typedef HICON__* HICON;
typedef HICON HCURSOR;
typedef HMENU__* HMENU;
typedef HRGN__* HRGN;
