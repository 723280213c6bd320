// Palette animation of the stereogram: the colours of the stereogram's
// logical palette rotate on a timer of the picture window while the pixels
// stay as they are.
#pragma once

#include "engine/dib.h"
#include "platform/gdi.h"
#include "platform/types.h"

// Derives app.rotationInterval and app.extraSteps from app.rotationSpeed:
// below 100 the timer runs as fast as it can and each tick takes extra
// steps; from 100 on each tick takes one step and the interval grows.
void applyRotationSpeed();

// The main window's command: refuses while there is nothing to animate,
// otherwise runs the Danim dialog and starts or stops the animation as it
// asked.
void runPaletteAnimationCommand(HWND mainWindow);

// Starts the animation of a stereogram just made, at the filter record's
// speed (not 0). False when the timer could not be set; the message has
// been shown and the animation is stopped.
bool startAnimationAfterCreation(HWND pictureWindow, int speed);

// The picture window's WM_TIMER: re-arms the timer when the interval
// changed, then steps the animation or, once it was stopped, kills the timer.
void animationTimerTick(HWND pictureWindow);

// One rotation step: palette entries 0 to colorCount - 1 take the colours of
// the DIB's colour table shifted by app.rotationPhase, which then advances.
void rotatePalette(HPALETTE palette, const PackedDib& dib);
