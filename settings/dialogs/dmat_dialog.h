// The texture stereogram dialog Dmat: the output size, viewing method, depth
// and marks shared with the filter dialog, and the texture tile (app.textureDib)
// with its stereo base and adjustment value. dialogOutcome becomes 1 on 実行
// (the settings file written), 0 otherwise. The texture and its file name
// outlive the dialog; a failed choice leaves no texture at all.
#pragma once

#include "platform/types.h"

BOOL dmatDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs Dmat modally over the picture window.
void runDmatDialog(HWND pictureWindow);

// The size (x across, y down) at which a width x height texture is drawn in
// a preview area: its own size when it fits, else one side fills the area,
// the side chosen by comparing whole-number quotients (so the other side
// may overhang a little and be clipped).
POINT previewSize(int width, int height, int areaWidth, int areaHeight);
