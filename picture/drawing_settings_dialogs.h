// The editor's settings dialogs, run modally over the main window from its
// menu and from double clicks in the tool strip.
#pragma once

#include "platform/types.h"

// Dsakuzu: line width, profile, rings, drag size and grid; repaints the
// picture window when the grid was switched on or off.
void editDrawingSettings(HWND owner);

// Dsonota: picks the other-polygon template from the polygon records of the
// settings file, then makes the other-polygon tool current (with no edit
// pending), also when the dialog was cancelled or the file was unreadable.
void chooseOtherPolygon(HWND owner);
