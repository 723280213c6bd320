// PicAnimateStep: one timer tick's worth of rotation steps.
#include "animation/palette_animation.h"
#include "picture/picture_commands.h"
#include "program/app_state.h"

void stepPaletteAnimation(HWND) {
    if (!app.stereogramDib) return;
    for (int step = 0; step <= app.extraSteps; ++step)
        rotatePalette(app.stereogramPalette, *app.stereogramDib);
}
