/*
 * Animates the stereogram by changing palette entries on a timer instead of redrawing pixels. A
 * start raises app.animationRunning, arms the picture window's timer and asks for a repaint; each
 * tick then sends that window PicAnimateStep while the flag is 1. A new speed changes only the
 * values in app, and the next tick notices that the interval differs. The phase outlives a stop,
 * so a restart goes on from it.
 */
#include "animation/palette_animation.h"

#include <vector>

#include "animation/danim_dialog.h"
#include "engine/palette_rotation.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/command_ids.h"
#include "settings/palettes.h"

namespace {

void reportTimerFailure(HWND owner) {
    MessageBox(owner, "タイマーが設定できません！", "クロックエラー", MB_OK | MB_ICONEXCLAMATION);
    // startAnimation raises the flag before it calls SetTimer, so a failure has to lower it again.
    app.animationRunning = 0;
}

// The timer is (re)set with the current interval; the picture is painted
// again so that its new palette has entries that can be animated.
bool startAnimation(HWND pictureWindow, HWND messageOwner) {
    if (app.animationRunning) KillTimer(pictureWindow, ANIMATION_TIMER);
    app.animationRunning = 1;
    if (!SetTimer(pictureWindow, ANIMATION_TIMER, app.rotationInterval, nullptr)) {
        reportTimerFailure(messageOwner);
        return false;
    }
    InvalidateRect(pictureWindow, nullptr, TRUE);
    return true;
}

// The colours stay as the last step left them until the next paint.
void stopAnimationNow(HWND pictureWindow) {
    if (app.animationRunning) KillTimer(pictureWindow, ANIMATION_TIMER);
    app.animationRunning = 0;
}

// Why command 123 cannot animate now, or null.
const char* animationRefusal() {
    if (app.viewMode == ViewDepthPicture) return "３Ｄ画面にしてください！";
    if (!app.stereogramDib) return "最初に３Ｄを作成してください！";
    if (app.colorCount > kMaxRotatedEntries)
        return "256色以上は、ｱﾆﾒｰｼｮﾝできません。\nごめんなさい！";
    return nullptr;
}

}  // namespace

// Speed 90 gives interval 0 and 10 extra steps, 11 in all per tick; speed 150 gives interval 50
// and no extra steps.
void applyRotationSpeed() {
    app.rotationInterval = rotationIntervalFor(app.rotationSpeed);
    app.extraSteps = extraStepsFor(app.rotationSpeed);
}

bool startAnimationAfterCreation(HWND pictureWindow, int speed) {
    app.rotationSpeed = static_cast<std::int16_t>(speed);
    applyRotationSpeed();
    return startAnimation(pictureWindow, pictureWindow);
}

void runPaletteAnimationCommand(HWND mainWindow) {
    if (const char* refusal = animationRefusal()) {
        MessageBox(mainWindow, refusal, "ﾊﾟﾚｯﾄｱﾆﾒｰｼｮﾝｴﾗｰ", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    DialogBox(app.instance, "Danim", mainWindow, danimDialogProc);
    // DialogBox is modal, so the outcome is read only after the dialog has ended.
    if (app.generation.dialogOutcome == 0) {
        startAnimation(app.pictureWindow, mainWindow);
    } else if (app.generation.dialogOutcome == 1) {
        stopAnimationNow(app.pictureWindow);
    }
}

void animationTimerTick(HWND pictureWindow) {
    // app.timerInterval holds the interval last armed here, so an unchanged speed does not restart
    // the timer on every tick.
    if (app.timerInterval != app.rotationInterval) {
        app.timerInterval = app.rotationInterval;
        KillTimer(pictureWindow, ANIMATION_TIMER);
        if (!SetTimer(pictureWindow, ANIMATION_TIMER, app.timerInterval, nullptr)) {
            reportTimerFailure(pictureWindow);
            return;
        }
    }
    if (app.animationRunning == 1) {
        SendMessage(pictureWindow, WM_COMMAND, PicAnimateStep, 0);
    } else {
        KillTimer(pictureWindow, ANIMATION_TIMER);
    }
}

void rotatePalette(HPALETTE palette, const PackedDib& dib) {
    // AnimatePalette changes only entries marked PC_RESERVED, so the replacement colours carry the
    // flag too and stay open to the next step.
    const std::vector<PALETTEENTRY> table = logicalPaletteEntries(dib, PC_RESERVED);
    const int n = rotatedEntryCount(app.colorCount, table.size());
    if (n <= 0) return;
    // Each step starts from the DIB's own table, not from the colours shown: with 16 colours and
    // phase 3, index 14 takes entry (14 + 3) mod 16 = 1.
    const std::vector<PALETTEENTRY> rotated = rotationStep(table, n, app.rotationPhase);
    AnimatePalette(palette, 0, n, rotated.data());
}
