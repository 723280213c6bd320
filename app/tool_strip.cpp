#include "app/tool_strip.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "picture/depth_picture.h"
#include "picture/drawing_settings_dialogs.h"
#include "platform/encoding/code_page.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/command_ids.h"

namespace {

constexpr int kColumns = 32;
constexpr int kRows = 2;
constexpr int kCellUnits = 100;  // every cell is 100 x 100 logical units
constexpr int kFirstColorColumn = 7;
constexpr int kLastColorColumn = 22;
constexpr int kLineWidthStep = 3;
constexpr int kMaxLineWidth = 50;
constexpr char kStripFace[] = "ＭＳ ゴシック";

struct Cell {
    int column;
    int row;
};

bool isToolColumn(int column) {
    return column <= 3;
}
bool isTextCell(Cell cell) {
    return cell.column == 4 && cell.row == 0;
}
bool isPreviewColumn(int column) {
    return column == 5 || column == 6;
}
bool isColorColumn(int column) {
    return column >= kFirstColorColumn && column <= kLastColorColumn;
}
bool isArrowColumn(int column) {
    return column == 23 || column == 24;
}
bool isOtherPolygonCell(Cell cell) {
    return cell.column == 2 && cell.row == 1;
}

// Before the first WM_SIZE, and in a client area narrower than 32 or lower
// than 22 pixels, a cell has no width or height: the strip then covers no
// pixel, so no click is in it (and nothing is divided by 0).
std::optional<Cell> hitTest(int x, int y) {
    if (app.stripCellWidth <= 0 || app.stripCellHeight <= 0 || x < 0 || y < 0) return {};
    Cell cell{x / app.stripCellWidth, y / app.stripCellHeight};
    if (cell.row >= kRows || cell.column >= kColumns) return {};
    return cell;
}

RECT toolStripRect() {
    return {0, 0, kColumns * app.stripCellWidth, kRows * app.stripCellHeight};
}

void repaintStrip(HWND mainWindow) {
    RECT strip = toolStripRect();
    InvalidateRect(mainWindow, &strip, TRUE);
}

// The colour cells and markers cover what was there: no erase needed.
void repaintColors(HWND mainWindow) {
    RECT strip = toolStripRect();
    InvalidateRect(mainWindow, &strip, FALSE);
}

// Row x 4 + column, except that the other-polygon cell stands where the
// text tool's code would be.
Tool toolOfCell(Cell cell) {
    if (isOtherPolygonCell(cell)) return ToolOtherPolygon;
    return static_cast<Tool>(cell.row * 4 + cell.column);
}

void chooseTool(HWND mainWindow, Tool tool) {
    app.currentTool = tool;
    app.editMode = EditNone;
    repaintStrip(mainWindow);
}

void changeLineWidth(HWND mainWindow, int step) {
    app.lineWidth = static_cast<std::int16_t>(std::clamp(app.lineWidth + step, 0, kMaxLineWidth));
    repaintStrip(mainWindow);
}

// The picture window's drawing interaction places the copy of the last
// shape when it gets a press and a release at (0, 0) with a repeat pending.
// A freehand stroke has no bounds to repeat from.
void repeatLastShape(Cell cell) {
    if (app.lastKind == ToolFreehand || app.currentTool == ToolFreehand) return;
    app.editMode = static_cast<EditMode>(3 * cell.row + cell.column - 21);
    SendMessage(app.pictureWindow, WM_LBUTTONDOWN, 0, 0);
    SendMessage(app.pictureWindow, WM_LBUTTONUP, 0, 0);
    app.editMode = EditNone;
}

std::int16_t levelOfColumn(int column) {
    return static_cast<std::int16_t>(column - kFirstColorColumn);
}

void leftClick(HWND mainWindow, Cell cell) {
    if (isToolColumn(cell.column)) {
        chooseTool(mainWindow, toolOfCell(cell));
    } else if (isTextCell(cell)) {
        chooseTool(mainWindow, ToolText);
    } else if (isPreviewColumn(cell.column)) {
        changeLineWidth(mainWindow, kLineWidthStep);
    } else if (isColorColumn(cell.column)) {
        app.edgeLevel = levelOfColumn(cell.column);
        repaintColors(mainWindow);
    } else if (isArrowColumn(cell.column)) {
        repeatLastShape(cell);
    }
}

void doubleClick(HWND mainWindow, Cell cell) {
    if (isToolColumn(cell.column)) {
        if (isOtherPolygonCell(cell)) {
            chooseOtherPolygon(mainWindow);
        } else {
            editDrawingSettings(mainWindow);
        }
        repaintStrip(mainWindow);
    } else if (isTextCell(cell)) {
        SendMessage(app.pictureWindow, WM_COMMAND, PicChooseFont, 0);
        repaintStrip(mainWindow);
    } else if (isColorColumn(cell.column)) {
        app.edgeLevel = app.centerLevel = levelOfColumn(cell.column);
        repaintColors(mainWindow);
    }
}

void rightClick(HWND mainWindow, Cell cell) {
    if (cell.column == 0 && cell.row == 0) {
        repaintStrip(mainWindow);
    } else if (isPreviewColumn(cell.column)) {
        changeLineWidth(mainWindow, -kLineWidthStep);
    } else if (isColorColumn(cell.column)) {
        app.centerLevel = levelOfColumn(cell.column);
        repaintColors(mainWindow);
    }
}

// ---------------------------------------------------------------------------
// Painting, in the strip's logical units.

std::vector<POINT> hexagon(int scale, int dx, int dy) {
    std::vector<POINT> points;
    for (POINT p : AppState::hexagonIcon) points.push_back({scale * p.x + dx, scale * p.y + dy});
    return points;
}

// The template scaled into a size x size square at (left, top). A template
// that lies on one vertical or horizontal line has a width or height of 0;
// it is scaled as if that extent were 1, so it is drawn as the line it is.
std::vector<POINT> templatePolygon(int left, int top, int size) {
    const PolygonTemplate& shape = app.polygonTemplate;
    std::int32_t width = std::max<std::int32_t>(shape.templateWidth, 1);
    std::int32_t height = std::max<std::int32_t>(shape.templateHeight, 1);
    int count = std::clamp<int>(shape.templateVertexCount, 0, kMaxVertices);
    std::vector<POINT> points;
    for (int i = 0; i < count; ++i) {
        POINT v = shape.templateVertices[i];
        points.push_back({left + size * v.x / width, top + size * v.y / height});
    }
    return points;
}

void polygon(HDC dc, const std::vector<POINT>& points) {
    Polygon(dc, points.data(), static_cast<int>(points.size()));
}

void polyline(HDC dc, const std::vector<POINT>& points) {
    Polyline(dc, points.data(), static_cast<int>(points.size()));
}

// The glyph of the text tool, in the bytes of textFont's character set.
std::string textGlyph() {
    if (app.textFont.lfCharSet == SHIFTJIS_CHARSET) return utf8ToShiftJis("字").value_or("A");
    return "A";
}

// Draws the glyph at (x, y) in textFont, sized to height x width units.
// The size is left in textFont, as every font made from it sets its own.
void drawGlyph(HDC dc, int x, int y, int height, int width, COLORREF color) {
    app.textFont.lfHeight = static_cast<std::int16_t>(height);
    app.textFont.lfWidth = static_cast<std::int16_t>(width);
    HGDIOBJ font = CreateFontIndirect(&app.textFont);
    SelectObject(dc, font);
    SetTextColor(dc, color);
    std::string glyph = textGlyph();
    TextOut(dc, x, y, glyph.data(), static_cast<int>(glyph.size()));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

// The cell shows the glyph in the strip's own face, whatever the chosen one.
void paintTextCell(HDC dc) {
    char chosenFace[LF_FACESIZE];
    std::memcpy(chosenFace, app.textFont.lfFaceName, LF_FACESIZE);
    std::memcpy(app.textFont.lfFaceName, kStripFace, sizeof kStripFace);
    drawGlyph(dc, 400, 0, 100, 50, levelColor(15));
    std::memcpy(app.textFont.lfFaceName, chosenFace, LF_FACESIZE);
}

void previewOuterLayer(HDC dc) {
    switch (app.currentTool) {
        case ToolEllipse: Ellipse(dc, 520, 20, 670, 170); break;
        case ToolRectangle:
        case ToolHorizontalRidge:
        case ToolVerticalRidge: Rectangle(dc, 520, 20, 670, 170); break;
        case ToolPolygon: polygon(dc, hexagon(15, 520, 20)); break;
        case ToolText: drawGlyph(dc, 500, 0, 200, 100, levelColor(app.edgeLevel)); break;
        case ToolOtherPolygon: polygon(dc, templatePolygon(520, 20, 150)); break;
        default: break;
    }
}

void previewInnerLayer(HDC dc) {
    switch (app.currentTool) {
        case ToolEllipse: Ellipse(dc, 560, 60, 630, 130); break;
        case ToolRectangle: Rectangle(dc, 560, 60, 630, 130); break;
        case ToolHorizontalRidge: Rectangle(dc, 520, 60, 670, 130); break;
        case ToolVerticalRidge: Rectangle(dc, 560, 20, 630, 170); break;
        case ToolPolygon: polygon(dc, hexagon(7, 560, 60)); break;
        case ToolOtherPolygon: polygon(dc, templatePolygon(560, 60, 70)); break;
        default: break;
    }
}

void previewLineLayer(HDC dc) {
    if (app.currentTool == ToolLine) {
        MoveTo(dc, 520, 20);
        LineTo(dc, 670, 170);
    } else if (app.currentTool == ToolFreehand) {
        polyline(dc, {{540, 20}, {630, 130}, {610, 180}, {590, 180}, {570, 130}, {660, 20}});
    }
}

// A solid as its outline level around its centre level, or a line in the
// current width, each in the chosen levels' colours.
void paintPreview(HDC dc) {
    HGDIOBJ outerPen = CreatePen(PS_SOLID, 1, levelColor(app.edgeLevel));
    HGDIOBJ outerBrush = CreateSolidBrush(levelColor(app.edgeLevel));
    HGDIOBJ oldPen = SelectObject(dc, outerPen);
    HGDIOBJ oldBrush = SelectObject(dc, outerBrush);
    previewOuterLayer(dc);

    HGDIOBJ innerPen = CreatePen(PS_SOLID, 1, levelColor(app.centerLevel));
    HGDIOBJ innerBrush = CreateSolidBrush(levelColor(app.centerLevel));
    SelectObject(dc, innerPen);
    SelectObject(dc, innerBrush);
    DeleteObject(outerPen);
    DeleteObject(outerBrush);
    previewInnerLayer(dc);

    HGDIOBJ linePen = CreatePen(PS_SOLID, app.lineWidth, levelColor(app.edgeLevel));
    SelectObject(dc, linePen);
    DeleteObject(innerPen);
    previewLineLayer(dc);

    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(innerBrush);
    DeleteObject(linePen);
}

void paintToolIcons(HDC dc) {
    Ellipse(dc, 0, 0, 90, 90);
    Ellipse(dc, 20, 20, 70, 70);
    Rectangle(dc, 100, 0, 190, 90);
    Rectangle(dc, 120, 20, 170, 70);
    Rectangle(dc, 200, 0, 290, 90);
    Rectangle(dc, 200, 20, 290, 70);
    MoveTo(dc, 300, 0);
    LineTo(dc, 390, 90);
    polygon(dc, hexagon(9, 0, 100));
    polygon(dc, hexagon(5, 20, 120));
    Rectangle(dc, 100, 100, 190, 190);
    Rectangle(dc, 120, 100, 170, 190);
    polygon(dc, templatePolygon(200, 100, 90));
    polyline(dc, {{320, 110}, {370, 160}, {360, 190}, {340, 190}, {330, 160}, {380, 110}});
}

void paintArrows(HDC dc) {
    polygon(dc,
            {{2300, 40}, {2350, 40}, {2350, 10}, {2390, 50}, {2350, 90}, {2350, 60}, {2300, 60}});
    polygon(dc, {{2300, 150},
                 {2340, 110},
                 {2340, 140},
                 {2390, 140},
                 {2390, 160},
                 {2340, 160},
                 {2340, 190}});
    polygon(dc,
            {{2450, 0}, {2490, 40}, {2460, 40}, {2460, 90}, {2440, 90}, {2440, 40}, {2410, 40}});
    polygon(dc, {{2440, 100},
                 {2460, 100},
                 {2460, 150},
                 {2490, 150},
                 {2450, 190},
                 {2410, 150},
                 {2440, 150}});
}

// The 16 levels' colours, a marker at the top of the edge level's cell and
// one at the bottom of the centre level's.
void paintColorCells(HDC dc) {
    for (int level = 0; level < 16; ++level) {
        HGDIOBJ brush = CreateSolidBrush(levelColor(level));
        HGDIOBJ old = SelectObject(dc, brush);
        int left = kFirstColorColumn * kCellUnits + kCellUnits * level;
        Rectangle(dc, left, 0, left + 90, 190);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    int edge = kFirstColorColumn * kCellUnits + kCellUnits * app.edgeLevel;
    int center = kFirstColorColumn * kCellUnits + kCellUnits * app.centerLevel;
    Rectangle(dc, edge + 10, 10, edge + 80, 40);
    Rectangle(dc, center + 10, 150, center + 80, 180);
}

}  // namespace

// A strip of no width or height (see hitTest) has nothing to paint.
void paintToolStrip(HWND mainWindow, HDC dc) {
    if (app.stripCellWidth <= 0 || app.stripCellHeight <= 0) return;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, kColumns * kCellUnits, kRows * kCellUnits);
    SetViewportExt(dc, kColumns * app.stripCellWidth, kRows * app.stripCellHeight);
    paintTextCell(dc);
    paintPreview(dc);
    paintToolIcons(dc);
    paintArrows(dc);
    paintColorCells(dc);
}

void clickToolStrip(HWND mainWindow, int x, int y, bool isDoubleClick) {
    std::optional<Cell> cell = hitTest(x, y);
    if (!cell) return;
    if (isDoubleClick) {
        doubleClick(mainWindow, *cell);
    } else {
        leftClick(mainWindow, *cell);
    }
}

void rightClickToolStrip(HWND mainWindow, int x, int y) {
    if (std::optional<Cell> cell = hitTest(x, y)) rightClick(mainWindow, *cell);
}
