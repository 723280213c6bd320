// The editor's settings dialogs, run modally over the main window from its
// menu and from double clicks in the tool strip.
#pragma once

#include "platform/types.h"

// Dsakuzu: line width, profile, rings, drag size and grid; repaints the
// picture window when the grid was switched. Not written yet: does nothing.
void editDrawingSettings(HWND owner);

// Dsonota: picks the other-polygon template, then makes the other-polygon
// tool current (with no edit pending). The dialog is not written yet; the
// tool is chosen all the same.
void chooseOtherPolygon(HWND owner);
