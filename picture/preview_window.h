// The live preview: a window of its own beside the main window that shows the
// stereogram of the depth picture as it is now, made as the last create
// command made its stereogram (filter, or texture after a texture one) with
// the current settings, at the picture window's size. Its clock is taken once
// as it opens (the last stereogram's, or now), so that only a change of depth
// moves its dots. It never touches the stereogram view's stereogram.
#pragma once

#include "platform/types.h"

inline constexpr const char* kPreviewWindowClass = "zentak_Preview";

// Opens the preview over mainWindow where it was when last closed, or brings
// the open one to the front.
void openPreviewWindow(HWND mainWindow);

// The depth picture, the picture window's size or the settings a stereogram
// is made with have changed: the preview, when open, makes its stereogram
// again the next time it is painted.
void remakePreview();

// The pointer of a drag has moved: the preview, when open, shows the picture
// as a release there would leave it, painted before the drag goes on (the
// drag loop takes no other messages). Skipped above 640 x 480 while the last
// stereogram took 30 ms or more to make.
void remakePreviewDuringDrag();

LRESULT previewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
