// The choosers of the system (COMMDLG): file names to open and save, a font,
// a colour. Each is modal over its owner; timers and painting go on while it
// is open. Text fields are UTF-8.
#pragma once

#include "platform/gdi.h"
#include "platform/types.h"

constexpr DWORD OFN_READONLY = 0x0001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x0002;
constexpr DWORD OFN_HIDEREADONLY = 0x0004;
constexpr DWORD OFN_NOCHANGEDIR = 0x0008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x0800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of description and patterns ("*.bmp", several joined by ';'),
    // each ended by a NUL, the list by a second NUL.
    const char* lpstrFilter;
    char* lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;  // 1 for the first pair (0 is taken as 1)
    char* lpstrFile;     // in: the name shown first; out: the full path chosen
    DWORD nMaxFile;
    char* lpstrFileTitle;  // out: the name without its directory
    DWORD nMaxFileTitle;
    const char* lpstrInitialDir;
    const char* lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    const char* lpstrDefExt;  // appended (after a dot) when the name typed has no extension
    LPARAM lCustData;
    void* lpfnHook;
    const char* lpTemplateName;
};

// TRUE when the user chose a name and it fits lpstrFile; FALSE on Cancel or
// when it does not fit. Unless OFN_NOCHANGEDIR is given, the working
// directory becomes the chosen file's directory. Neither chooser insists
// that the file exists nor asks before an overwrite.
BOOL GetOpenFileName(OPENFILENAME* record);
BOOL GetSaveFileName(OPENFILENAME* record);

constexpr DWORD CF_SCREENFONTS = 0x0001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x0040;
constexpr DWORD CF_EFFECTS = 0x0100;

struct CHOOSEFONT {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONT* lpLogFont;
    int iPointSize;  // out: tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    void* lpfnHook;
    const char* lpTemplateName;
    HINSTANCE hInstance;
    char* lpszStyle;
    WORD nFontType;
    int nSizeMin;
    int nSizeMax;
};

// On TRUE the LOGFONT holds the face, weight, italic, underline, strike-out,
// character set (SHIFTJIS_CHARSET for a face with Japanese, else
// ANSI_CHARSET), pitch and family and height chosen; on Cancel it is
// untouched. CF_INITTOLOGFONTSTRUCT starts the chooser on it.
BOOL ChooseFont(CHOOSEFONT* record);

constexpr DWORD CC_RGBINIT = 0x0001;
constexpr DWORD CC_FULLOPEN = 0x0002;

struct CHOOSECOLOR {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;      // in with CC_RGBINIT; out on TRUE
    COLORREF* lpCustColors;  // 16 custom colours, in and out (also on Cancel)
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;
    const char* lpTemplateName;
};

BOOL ChooseColor(CHOOSECOLOR* record);
