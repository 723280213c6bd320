#include "picture/drag_loop.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "picture/depth_picture.h"
#include "picture/edit_operations.h"
#include "picture/picture_history.h"
#include "picture/preview_window.h"
#include "picture/solid_shapes.h"
#include "picture/text_tool.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace {

constexpr const char* kNoTextAreaMessage =
    "文字記入エリアが指定されていません！\n四角を作画する要領で、最初に文字記入エリアを決めて下さい"
    "。";
constexpr const char* kNoTextAreaCaption = "文字入力エラー";

// A release this close to the first vertex (in both directions) closes a
// polygon.
constexpr int kCloseDistance = 5;
// A text area must be wider than this.
constexpr int kNarrowestTextArea = 10;
// Where the size display writes, in client pixels.
constexpr RECT kSizeDisplayArea{0, 0, 128, 28};

// One run of the loop.
struct Drag {
    HWND window = nullptr;
    HDC screen = nullptr;
    LogicalPoint anchor{};   // the press, the last vertex or point, or the grab
    LogicalPoint current{};  // where the latest mouse message was
    LogicalPoint first{};    // a polygon's first vertex
    // Polygon vertices or freehand points.
    std::array<LogicalPoint, kMaxVertices> points{};
    int count = 0;
    bool closed = false;
    bool grabbed = false;
    ShapeObjects objects{};
    HGDIOBJ screenPen = nullptr;
    HGDIOBJ screenBrush = nullptr;
};

// The drag that runs now, for the preview to draw its shape; null between
// drags.
const Drag* runningDrag = nullptr;

bool isRepeatMode(EditMode mode) {
    return mode == EditRepeatRight || mode == EditRepeatUp || mode == EditRepeatLeft ||
           mode == EditRepeatDown;
}

bool isPolygonTool(Tool tool) {
    return tool == ToolPolygon || tool == ToolOtherPolygon;
}

// The tools whose band is the displaced outline of the most recent shape.
bool followsOutline(Tool tool) {
    return tool == ToolMoveResize || tool == ToolOtherPolygon;
}

int validCount(int count) {
    return std::clamp(count, 0, kMaxVertices);
}

LogicalPoint positionOf(LPARAM lParam) {
    return toLogical(static_cast<std::int16_t>(GET_X_LPARAM(lParam)),
                     static_cast<std::int16_t>(GET_Y_LPARAM(lParam)));
}

int penWidth() {
    const bool movesLine =
        (app.editMode == EditMove || app.editMode == EditResize) && app.lastKind == ToolLine;
    const bool drawsLine = app.currentTool == ToolLine || app.currentTool == ToolFreehand;
    return drawsLine || movesLine ? app.lineWidth : 1;
}

std::array<POINT, kMaxVertices> asPoints(const LogicalPoint* points, int count) {
    std::array<POINT, kMaxVertices> result{};
    for (int k = 0; k < count; ++k) result[k] = {points[k].x, points[k].y};
    return result;
}

void drawLine(HDC dc, LogicalPoint from, LogicalPoint to) {
    MoveTo(dc, from.x, from.y);
    LineTo(dc, to.x, to.y);
}

void drawPolyline(HDC dc, const Drag& d) {
    Polyline(dc, asPoints(d.points.data(), d.count).data(), d.count);
}

void putInOrder(LogicalPoint& from, LogicalPoint& to) {
    if (to.x < from.x) std::swap(from.x, to.x);
    if (to.y < from.y) std::swap(from.y, to.y);
}

// Until the user grabs the shape that is being moved, it stays put.
DisplacedShape displacedNow(const Drag& d) {
    return displaceShape(d.anchor, d.grabbed ? d.current : d.anchor, app.editMode);
}

// The rubber band for the present anchor and current point. Drawn in
// R2_NOT, so drawing it again erases it.
void drawBand(const Drag& d) {
    const LogicalPoint a = d.anchor, b = d.current;
    switch (app.currentTool) {
        case ToolEllipse: Ellipse(d.screen, a.x, a.y, b.x, b.y); break;
        case ToolRectangle:
        case ToolHorizontalRidge:
        case ToolVerticalRidge:
        case ToolText: Rectangle(d.screen, a.x, a.y, b.x, b.y); break;
        case ToolLine:
        case ToolPolygon: drawLine(d.screen, a, b); break;
        case ToolMoveResize:
        case ToolOtherPolygon:
            if (d.grabbed || app.currentTool == ToolMoveResize)
                drawShapeOutline(d.screen, displacedNow(d));
            break;
        default: break;
    }
}

void showDragSize(const Drag& d) {
    if (app.showSize != 1) return;
    LogicalPoint from = d.anchor;
    switch (app.currentTool) {
        case ToolPolygon: from = d.first; break;
        case ToolEllipse:
        case ToolRectangle:
        case ToolHorizontalRidge:
        case ToolVerticalRidge:
        case ToolText:
        case ToolLine: break;
        default: return;
    }
    char text[32];
    const int length = wsprintf(text, "(%d,%d)   ", d.current.x - from.x, d.current.y - from.y);
    TextOut(d.screen, 0, 0, text, length);
}

// The stroke is drawn on the screen as it goes and recorded in runs of at
// most 100 points; each new run starts with the last point of the one
// before, so that the recorded stroke has no gaps.
void extendStroke(Drag& d) {
    drawLine(d.screen, d.anchor, d.current);
    if (d.count < kMaxVertices) {
        d.points[d.count++] = d.current;
    } else {
        drawPolyline(d.screen, d);
        drawPolyline(app.lastShapePicture, d);
        d.points[0] = d.anchor;
        d.points[1] = d.current;
        d.count = 2;
    }
    d.anchor = d.current;
}

// The tools whose release ends the shape without asking for more: a polygon
// waits for its next vertex, text for its words, and a long freehand stroke
// has runs recorded already.
bool endsOnRelease(Tool tool) {
    return tool != ToolPolygon && tool != ToolText && tool != ToolFreehand;
}

void onMouseMove(Drag& d, LPARAM lParam) {
    if (isRepeatMode(app.editMode)) return;
    if (app.currentTool == ToolFreehand) {
        d.current = positionOf(lParam);
        extendStroke(d);
        return;
    }
    const bool bandShown = !followsOutline(app.currentTool) || d.grabbed;
    if (bandShown) drawBand(d);
    d.current = positionOf(lParam);
    if (!bandShown) return;
    drawBand(d);
    showDragSize(d);
    if (endsOnRelease(app.currentTool)) remakePreviewDuringDrag();
}

void onButtonDown(Drag& d, LPARAM lParam) {
    if (app.currentTool != ToolMoveResize) return;
    d.grabbed = true;
    d.anchor = d.current = positionOf(lParam);
}

void closePolygon(Drag& d) {
    d.closed = true;
    Polygon(d.screen, asPoints(d.points.data(), d.count).data(), d.count);
}

bool appendVertex(Drag& d) {
    if (d.count == kMaxVertices) return false;
    d.points[d.count++] = d.current;
    d.anchor = d.current;
    return true;
}

// A polygon holds 100 vertices: the click that would add a 101st closes it
// instead, as if the user had come back to the first vertex.
void takeVertex(Drag& d) {
    const bool onFirst = std::abs(d.current.x - d.first.x) < kCloseDistance &&
                         std::abs(d.current.y - d.first.y) < kCloseDistance;
    if (onFirst) {
        // The release of the very first click must not close it.
        if (d.count >= 2 || app.editMode != EditNone) closePolygon(d);
        return;
    }
    if (!appendVertex(d) && !d.closed) closePolygon(d);
}

// A repeat places its text beside the last one, so it has an area even
// though nothing was dragged.
void askForTextInBand(const Drag& d) {
    if (std::abs(d.current.x - d.anchor.x) <= kNarrowestTextArea && app.editMode == EditNone) {
        MessageBox(d.window, kNoTextAreaMessage, kNoTextAreaCaption, MB_ICONEXCLAMATION);
        app.textBuffer.clear();
        return;
    }
    askForText(d.window);
}

// Returns whether the drag ends with this release.
bool onButtonUp(Drag& d) {
    switch (app.currentTool) {
        case ToolEllipse:
        case ToolRectangle:
        case ToolHorizontalRidge:
        case ToolVerticalRidge:
        case ToolMoveResize:
        case ToolOtherPolygon: drawBand(d); break;
        case ToolLine:
            if (app.editMode == EditNone) drawBand(d);
            break;
        case ToolPolygon: takeVertex(d); break;
        case ToolText:
            drawBand(d);
            askForTextInBand(d);
            break;
        default: break;
    }
    return app.currentTool != ToolPolygon || d.closed;
}

// A right-button release or a double click closes a polygon at the pointer.
bool onClosingClick(Drag& d) {
    if (app.currentTool == ToolPolygon) {
        appendVertex(d);
        closePolygon(d);
    }
    return onButtonUp(d);
}

// Returns whether the drag has ended.
bool onMouseMessage(Drag& d, const MSG& message) {
    switch (message.message) {
        case WM_MOUSEMOVE: onMouseMove(d, message.lParam); return false;
        case WM_LBUTTONDOWN: onButtonDown(d, message.lParam); return false;
        case WM_LBUTTONUP: return onButtonUp(d);
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONUP: return onClosingClick(d);
        default: return false;
    }
}

// The template is placed with its top-left corner at the press and its
// bottom-right corner as the anchor, so that the pointer drags that corner.
void placeTemplate(Drag& d) {
    const PolygonTemplate& t = app.polygonTemplate;
    const LogicalPoint s = d.anchor;
    const int count = validCount(t.templateVertexCount);
    for (int k = 0; k < count; ++k)
        app.lastVertices[k] = {static_cast<std::int16_t>(t.templateVertices[k].x + s.x),
                               static_cast<std::int16_t>(t.templateVertices[k].y + s.y)};
    const auto right = static_cast<std::int16_t>(s.x + t.templateWidth);
    const auto bottom = static_cast<std::int16_t>(s.y + t.templateHeight);
    app.lastBounds = {s.x, s.y, right, bottom};
    d.anchor = {right, bottom};
    app.lastVertexCount = static_cast<std::int16_t>(count);
    app.lastKind = ToolOtherPolygon;
    d.grabbed = true;
}

void startTool(Drag& d) {
    SetROP2(d.screen, app.currentTool == ToolFreehand ? R2_COPYPEN : R2_NOT);
    switch (app.currentTool) {
        case ToolPolygon:
        case ToolFreehand:
            d.points[0] = d.anchor;
            d.count = 1;
            break;
        case ToolMoveResize: startMoveOrResize(d.screen); break;
        case ToolOtherPolygon:
            if (app.editMode == EditNone) placeTemplate(d);
            break;
        default: break;
    }
}

ShapeObjects makeShapeObjects() {
    const COLORREF color = levelColor(app.edgeLevel);
    return {CreatePen(PS_SOLID, penWidth(), color), CreateSolidBrush(color)};
}

void startDrag(Drag& d, std::int16_t x, std::int16_t y) {
    SetCapture(d.window);
    d.screen = GetDC(d.window);
    setPictureMapping(d.screen, app.pictureClientWidth, app.pictureClientHeight);
    d.anchor = d.current = d.first = toLogical(x, y);
    d.objects = makeShapeObjects();
    d.screenPen = SelectObject(d.screen, d.objects.pen);
    d.screenBrush = SelectObject(d.screen, GetStockObject(NULL_BRUSH));
    SelectObject(app.lastShapePicture, d.objects.pen);
    startTool(d);
}

// The end of a move or resize, or the placing of the template: the shape
// takes the displacement of the final pointer position.
void applyDisplacement(Drag& d) {
    const DisplacedShape shape = displacedNow(d);
    if (isPolygonTool(app.lastKind)) {
        app.lastVertices = shape.vertices;
        d.points = shape.vertices;
        d.count = validCount(app.lastVertexCount);
    } else {
        d.anchor = {shape.bounds.left, shape.bounds.top};
        d.current = {shape.bounds.right, shape.bounds.bottom};
        if (app.lastKind != ToolLine) putInOrder(d.anchor, d.current);
        app.lastBounds = {d.anchor.x, d.anchor.y, d.current.x, d.current.y};
    }
    if (app.currentTool == ToolMoveResize) app.currentTool = app.lastKind;
}

void recordShape(const Drag& d) {
    if (isPolygonTool(app.currentTool))
        std::copy_n(d.points.begin(), d.count, app.lastVertices.begin());
    else
        app.lastBounds = {d.anchor.x, d.anchor.y, d.current.x, d.current.y};
}

// A repeat draws the copy from the shifted description, not from the band.
void takeRepeatedShape(Drag& d) {
    repeatLastShape(app.editMode);
    if (isPolygonTool(app.currentTool)) {
        d.points = app.lastVertices;
        d.count = validCount(app.lastVertexCount);
    } else {
        d.anchor = {app.lastBounds.left, app.lastBounds.top};
        d.current = {app.lastBounds.right, app.lastBounds.bottom};
    }
}

void renderDraggedShape(Drag& d) {
    SetROP2(d.screen, R2_COPYPEN);
    SelectObject(d.screen, d.objects.brush);
    SelectObject(app.lastShapePicture, d.objects.brush);
    const LogicalPoint a = d.anchor, b = d.current;
    switch (app.currentTool) {
        case ToolEllipse:
        case ToolRectangle:
        case ToolHorizontalRidge:
        case ToolVerticalRidge:
            renderShape(d.screen, d.objects, app.currentTool, a.x, a.y, b.x, b.y);
            break;
        case ToolLine:
            drawLine(d.screen, a, b);
            drawLine(app.lastShapePicture, a, b);
            break;
        case ToolPolygon:
        case ToolOtherPolygon: renderShape(d.screen, d.objects, d.points.data(), d.count); break;
        case ToolText: drawTextShape(d.screen, a.x, a.y, b.x, b.y); break;
        case ToolFreehand:
            drawPolyline(d.screen, d);
            drawPolyline(app.lastShapePicture, d);
            break;
        default: break;
    }
}

void releaseDrag(const Drag& d) {
    for (HDC dc : {d.screen, app.lastShapePicture}) {
        SelectObject(dc, d.screenPen);
        SelectObject(dc, d.screenBrush);
    }
    DeleteObject(d.objects.pen);
    DeleteObject(d.objects.brush);
    ReleaseDC(d.window, d.screen);
    ReleaseCapture();
}

// The release at d.current: the shape is drawn on d.screen and into
// lastShapePicture, and the most recent shape describes it.
void finishShape(Drag& d) {
    if (app.currentTool == ToolMoveResize ||
        (app.currentTool == ToolOtherPolygon && app.editMode == EditNone))
        applyDisplacement(d);
    if (app.currentTool != ToolLine) putInOrder(d.anchor, d.current);
    if (app.editMode == EditNone) recordShape(d);
    if (isRepeatMode(app.editMode)) takeRepeatedShape(d);
    renderDraggedShape(d);
    app.lastKind = app.currentTool;
}

void endDrag(Drag& d, LPARAM releasePosition) {
    const bool newShape = app.currentTool != ToolMoveResize;
    d.current = positionOf(releasePosition);
    finishShape(d);
    releaseDrag(d);
    if (newShape) noteShapeDrawn();
    if (app.showSize == 1 && app.editMode == EditNone)
        InvalidateRect(d.window, &kSizeDisplayArea, TRUE);
    if (app.editMode == EditMove || app.editMode == EditResize) endMoveOrResize(d.window);
}

// What a release rewrites of the most recent shape, put back when a release
// was only tried.
class KeptMostRecentShape {
  public:
    KeptMostRecentShape()
        : tool_(app.currentTool),
          kind_(app.lastKind),
          bounds_(app.lastBounds),
          vertices_(app.lastVertices),
          vertexCount_(app.lastVertexCount),
          recording_(app.lastShapePicture),
          font_(app.textFont) {}
    ~KeptMostRecentShape() {
        app.currentTool = tool_;
        app.lastKind = kind_;
        app.lastBounds = bounds_;
        app.lastVertices = vertices_;
        app.lastVertexCount = vertexCount_;
        app.lastShapePicture = recording_;
        app.textFont = font_;
    }
    KeptMostRecentShape(const KeptMostRecentShape&) = delete;
    KeptMostRecentShape& operator=(const KeptMostRecentShape&) = delete;

  private:
    Tool tool_;
    Tool kind_;
    LogicalRect bounds_;
    std::array<LogicalPoint, kMaxVertices> vertices_;
    std::int16_t vertexCount_;
    HDC recording_;
    LOGFONT font_;  // a moved text takes its size from its new place
};

}  // namespace

bool dragRunning() {
    return runningDrag != nullptr;
}

// The release is played on a copy of the drag with pen and brush of its own
// (a solid deletes those it replaces), a memory context for the screen and a
// recording of its own for lastShapePicture.
HMETAFILE shapeIfReleasedNow() {
    if (!runningDrag || !endsOnRelease(app.currentTool)) return nullptr;
    const KeptMostRecentShape kept;
    Drag d = *runningDrag;
    d.screen = CreateCompatibleDC(nullptr);
    app.lastShapePicture = CreateMetaFile(nullptr);
    d.objects = makeShapeObjects();
    d.screenPen = SelectObject(d.screen, d.objects.pen);
    d.screenBrush = SelectObject(d.screen, GetStockObject(NULL_BRUSH));
    SelectObject(app.lastShapePicture, d.objects.pen);
    finishShape(d);
    SelectObject(d.screen, d.screenPen);
    SelectObject(d.screen, d.screenBrush);
    HMETAFILE shape = CloseMetaFile(app.lastShapePicture);
    DeleteDC(d.screen);
    DeleteObject(d.objects.pen);
    DeleteObject(d.objects.brush);
    return shape;
}

void runDragLoop(HWND pictureWindow, std::int16_t x, std::int16_t y) {
    if (app.viewMode == ViewStereogram) return;
    if (app.currentTool == ToolMoveResize)
        discardLastShape();
    else
        commitLastShape();
    Drag d;
    d.window = pictureWindow;
    startDrag(d, x, y);
    runningDrag = &d;
    // Only the picture window's mouse messages are taken; the window can
    // still be closed under the loop, which then gives up without drawing.
    MSG message;
    bool ended = false;
    while (!ended && IsWindow(pictureWindow)) {
        if (PeekMessage(&message, pictureWindow, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE))
            ended = onMouseMessage(d, message);
    }
    if (ended)
        endDrag(d, message.lParam);
    else
        releaseDrag(d);
    runningDrag = nullptr;
}

DisplacedShape displaceShape(LogicalPoint p0, LogicalPoint p1, EditMode mode) {
    const LogicalRect b = app.lastBounds;
    const int dx = p1.x - p0.x, dy = p1.y - p0.y;
    const int count = validCount(app.lastVertexCount);
    DisplacedShape shape{b, app.lastVertices};
    auto shifted = [](int value, int by) { return static_cast<std::int16_t>(value + by); };
    shape.bounds.right = shifted(b.right, dx);
    shape.bounds.bottom = shifted(b.bottom, dy);
    const bool translates = mode == EditMove || b.right == b.left || b.bottom == b.top;
    if (mode == EditMove) {
        shape.bounds.left = shifted(b.left, dx);
        shape.bounds.top = shifted(b.top, dy);
    }
    // v' = (v - origin) * (new end - origin) / (old end - origin) + origin,
    // the product in 32 bits, truncating toward zero.
    auto scaled = [](int v, int origin, int oldEnd, int newEnd) {
        return static_cast<std::int16_t>(
            static_cast<std::int32_t>(v - origin) * (newEnd - origin) / (oldEnd - origin) + origin);
    };
    for (int k = 0; k < count; ++k) {
        const LogicalPoint v = app.lastVertices[k];
        shape.vertices[k] = translates
                                ? LogicalPoint{shifted(v.x, dx), shifted(v.y, dy)}
                                : LogicalPoint{scaled(v.x, b.left, b.right, shape.bounds.right),
                                               scaled(v.y, b.top, b.bottom, shape.bounds.bottom)};
    }
    return shape;
}

void drawShapeOutline(HDC dc, const DisplacedShape& shape) {
    const LogicalRect& b = shape.bounds;
    switch (app.lastKind) {
        case ToolEllipse: Ellipse(dc, b.left, b.top, b.right, b.bottom); break;
        case ToolLine: drawLine(dc, {b.left, b.top}, {b.right, b.bottom}); break;
        case ToolPolygon:
        case ToolOtherPolygon: {
            const int count = validCount(app.lastVertexCount);
            Polygon(dc, asPoints(shape.vertices.data(), count).data(), count);
            break;
        }
        default: Rectangle(dc, b.left, b.top, b.right, b.bottom); break;
    }
}
