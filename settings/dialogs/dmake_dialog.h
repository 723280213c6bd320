// The filter stereogram dialog Dmake: the output size, viewing method, depth,
// marks, stereo base, palette and filter of a filter stereogram. It works on
// app.generation directly and leaves its outcome in dialogOutcome: 1 実行,
// 2 色変更, 0 anything else (also every failure to read or write the
// settings file).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "resources/dialog_ids.h"

BOOL dmakeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs Dmake modally over the picture window.
void runDmakeDialog(HWND pictureWindow);

// --- What Dmake and Dmat share ----------------------------------------------

// Ends the dialog with nothing to make (dialogOutcome 0).
void endWithoutOutcome(HWND dialog);
// Says the settings file cannot be opened and ends the dialog so.
void endForSettingsFileError(HWND dialog);
// Ends the dialog with outcome (1 or 2) and writes the parameter line; a file
// that cannot be written is reported and leaves dialogOutcome 0.
void endWritingParameterLine(HWND dialog, int outcome);

// Empties list `id` and adds names in order.
void fillList(HWND dialog, int id, const std::vector<std::string>& names);
// Checks the viewing-method and depth buttons and the mark box as
// app.generation says.
void showSharedControls(HWND dialog, const SharedControlIds& ids);
// The viewing method, depth, mark and screen-size controls; false for any
// other id. A settings file that cannot be read on choosing a screen size
// ends the dialog.
bool onSharedControl(HWND dialog, const SharedControlIds& ids, int id, WORD code);
