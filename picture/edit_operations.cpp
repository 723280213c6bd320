// Undo, move, resize and repeat of the most recent shape, the one shape that
// still has its own recording and description.
#include "picture/edit_operations.h"

#include <algorithm>

#include "picture/depth_picture.h"
#include "picture/drag_loop.h"
#include "picture/picture_commands.h"
#include "picture/picture_history.h"
#include "platform/user.h"

namespace {

struct Direction {
    int dx, dy;
};

Direction repeatDirection(EditMode mode) {
    switch (mode) {
        case EditRepeatRight: return {1, 0};
        case EditRepeatUp: return {0, -1};
        case EditRepeatLeft: return {-1, 0};
        case EditRepeatDown: return {0, 1};
        default: return {0, 0};
    }
}

// Lines and freehand strokes have no useful bounds (a stroke none at all,
// a line's width reaches beyond them), so they repaint the whole window.
void repaintWithoutLastShape(HWND pictureWindow) {
    if (app.lastKind == ToolFreehand || app.lastKind == ToolLine) {
        InvalidateRect(pictureWindow, nullptr, TRUE);
        return;
    }
    const LogicalRect& b = app.lastBounds;
    const POINT topLeft = toClient({b.left, b.top});
    const POINT bottomRight = toClient({b.right, b.bottom});
    const RECT area{topLeft.x - 2, topLeft.y - 2, bottomRight.x + 2, bottomRight.y + 2};
    InvalidateRect(pictureWindow, &area, TRUE);
}

// Undo and redo of a change are shown in the depth-picture view, whichever
// view was on screen, so that the user sees what came back.
void showChangedPicture(HWND pictureWindow) {
    SendMessage(GetParent(pictureWindow), WM_COMMAND, ViewDepthPicture, 0);
}

}  // namespace

// The shape leaves the picture but not its description, so that a move or
// resize can draw it again. A move or resize is one change with the drawing
// that follows, even when there was no shape to take off.
void undoLastShape(HWND pictureWindow) {
    noteLastShapeRemoved(app.editMode == EditMove || app.editMode == EditResize);
    discardLastShape();
    repaintWithoutLastShape(pictureWindow);
    UpdateWindow(pictureWindow);
}

void undoPictureChange(HWND pictureWindow) {
    if (undoChange()) showChangedPicture(pictureWindow);
}

void redoPictureChange(HWND pictureWindow) {
    if (redoChange()) showChangedPicture(pictureWindow);
}

void startMoveOrResize(HDC screen) {
    drawShapeOutline(screen, {app.lastBounds, app.lastVertices});
}

void endMoveOrResize(HWND pictureWindow) {
    app.editMode = EditNone;
    SendMessage(GetParent(pictureWindow), WM_RBUTTONDOWN, 0, 0);
}

void repeatLastShape(EditMode mode) {
    const Direction d = repeatDirection(mode);
    LogicalRect& b = app.lastBounds;
    const int shiftX = (b.right - b.left) * d.dx, shiftY = (b.bottom - b.top) * d.dy;
    if (app.currentTool == ToolPolygon || app.currentTool == ToolOtherPolygon) {
        const int count = std::clamp<int>(app.lastVertexCount, 0, kMaxVertices);
        for (int k = 0; k < count; ++k) {
            app.lastVertices[k].x = static_cast<std::int16_t>(app.lastVertices[k].x + shiftX);
            app.lastVertices[k].y = static_cast<std::int16_t>(app.lastVertices[k].y + shiftY);
        }
        return;
    }
    b = {static_cast<std::int16_t>(b.left + shiftX), static_cast<std::int16_t>(b.top + shiftY),
         static_cast<std::int16_t>(b.right + shiftX), static_cast<std::int16_t>(b.bottom + shiftY)};
}
