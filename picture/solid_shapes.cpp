#include "picture/solid_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "picture/depth_picture.h"
#include "platform/gdi.h"

namespace {

// One value per level of a solid; at most 16 levels.
using StepTable = std::array<std::int16_t, 16>;

// The part of each half size that a ring's outer slope takes per unit of
// ring width. Kept in single precision: it lies slightly above 0.05, which
// brings the far edges of the hole one unit further in than 0.05 would.
constexpr float kRingShare = 0.05f;

// The levels of one solid: step 0 is edgeLevel, step `steps` is centerLevel.
struct LevelSteps {
    int steps;
    int direction;
    int level(int step) const { return app.edgeLevel + direction * step; }
};

LevelSteps levelSteps() {
    return {std::abs(app.centerLevel - app.edgeLevel), app.centerLevel >= app.edgeLevel ? 1 : -1};
}

std::int16_t truncate16(double value) {
    return static_cast<std::int16_t>(static_cast<int>(value));
}

// Half sizes and step sizes are single-precision values; everything
// computed from them is done in double precision.
float halfOf(int size) {
    return static_cast<float>(size * 0.5);
}

// Distance of steps 0..n from the outline along a side of `size` units:
// straight slopes for the pyramid, a quarter circle for the bowl.
StepTable profileInsets(int size, int n) {
    StepTable insets{};
    const float half = halfOf(size);
    if (app.profile == ProfilePyramid) {
        const float step = half / static_cast<float>(n + 1);
        for (int i = 0; i <= n; ++i) insets[i] = truncate16(static_cast<double>(step) * i);
        return insets;
    }
    const float step = static_cast<float>(size) / static_cast<float>(n + 1);
    const double radius = half;
    for (int i = 0; i <= n; ++i) {
        const double reach = static_cast<double>(step) * i;
        insets[i] = truncate16(radius - std::sqrt(radius * radius - 0.25 * reach * reach));
    }
    return insets;
}

// Each level gets a pen and brush of its own colour in both contexts; the
// ones it replaces are deleted once they are no longer selected.
void useLevel(HDC screen, ShapeObjects& objects, int level) {
    const COLORREF color = levelColor(level);
    const ShapeObjects fresh{CreatePen(PS_SOLID, 1, color), CreateSolidBrush(color)};
    for (HDC dc : {screen, app.lastShapePicture}) {
        SelectObject(dc, fresh.pen);
        SelectObject(dc, fresh.brush);
    }
    DeleteObject(objects.pen);
    DeleteObject(objects.brush);
    objects = fresh;
}

void drawFigure(HDC screen, Tool tool, int left, int top, int right, int bottom) {
    for (HDC dc : {screen, app.lastShapePicture}) {
        if (tool == ToolEllipse)
            Ellipse(dc, left, top, right, bottom);
        else
            Rectangle(dc, left, top, right, bottom);
    }
}

// The hole of a ring mirrors its outer slope about the line at distance
// edge = ringWidth * half * 0.05 from the outline, falling from one level
// below the centre back to edgeLevel and then to the background.
void drawRingHole(HDC screen, ShapeObjects& objects, Tool tool, int x0, int y0, int x1, int y1,
                  const StepTable& insetX, const StepTable& insetY, LevelSteps levels) {
    const int n = levels.steps;
    const double edgeX = app.donutWidth * static_cast<double>(halfOf(x1 - x0)) * kRingShare;
    const double edgeY = app.donutWidth * static_cast<double>(halfOf(y1 - y0)) * kRingShare;
    for (int i = 0; i <= n; ++i) {
        const std::int16_t holeX = truncate16(edgeX - insetX[n - i]);
        const std::int16_t holeY = truncate16(edgeY - insetY[n - i]);
        useLevel(screen, objects, i < n ? levels.level(n - i - 1) : 0);
        int left = truncate16(edgeX + holeX + x0), right = truncate16(x1 - edgeX - holeX);
        int top = truncate16(edgeY + holeY + y0), bottom = truncate16(y1 - edgeY - holeY);
        if (tool == ToolHorizontalRidge) left = x0, right = x1;
        if (tool == ToolVerticalRidge) top = y0, bottom = y1;
        drawFigure(screen, tool, left, top, right, bottom);
    }
}

double integerPart(double value) {
    return static_cast<double>(static_cast<std::int64_t>(value));
}

struct Centre {
    float x, y;
};

// Vertex v of step j of n + 1 levels, moved toward the centre: a straight
// slope for the pyramid, along its own ray on a quarter circle for the bowl.
POINT stepVertex(LogicalPoint v, Centre c, int j, int n) {
    const double dx = v.x - static_cast<double>(c.x), dy = v.y - static_cast<double>(c.y);
    if (app.profile == ProfilePyramid)
        return {truncate16(v.x + j * (c.x - static_cast<double>(v.x)) / (n + 1)),
                truncate16(v.y + j * (c.y - static_cast<double>(v.y)) / (n + 1))};
    double radius = std::sqrt(integerPart(dx * dx + dy * dy));
    if (radius < 1.0f) radius = 1.0f;
    const double reach = j * radius / (n + 1);
    const double shrunk = std::sqrt(integerPart(radius * radius - reach * reach));
    return {truncate16(dx / radius * shrunk + c.x), truncate16(dy / radius * shrunk + c.y)};
}

// The bounding box starts inverted at the logical space's far corners, so
// that an empty polygon leaves it so.
LogicalRect boundingBox(const LogicalPoint* vertices, int count) {
    LogicalRect box{kLogicalWidth, kLogicalHeight, 0, 0};
    for (int k = 0; k < count; ++k) {
        box.left = std::min(box.left, vertices[k].x);
        box.right = std::max(box.right, vertices[k].x);
        box.top = std::min(box.top, vertices[k].y);
        box.bottom = std::max(box.bottom, vertices[k].y);
    }
    return box;
}

}  // namespace

void renderShape(HDC screen, ShapeObjects& objects, Tool tool, int x0, int y0, int x1, int y1) {
    const LevelSteps levels = levelSteps();
    const int n = levels.steps;
    StepTable insetX = profileInsets(x1 - x0, n);
    StepTable insetY = profileInsets(y1 - y0, n);
    if (tool == ToolHorizontalRidge) insetX.fill(0);
    if (tool == ToolVerticalRidge) insetY.fill(0);
    if (app.donutWidth > 0) {
        for (int i = 0; i <= n; ++i) {
            insetX[i] = static_cast<std::int16_t>(insetX[i] * app.donutWidth / 20);
            insetY[i] = static_cast<std::int16_t>(insetY[i] * app.donutWidth / 20);
        }
    }
    for (int i = 0; i <= n; ++i) {
        useLevel(screen, objects, levels.level(i));
        drawFigure(screen, tool, x0 + insetX[i], y0 + insetY[i], x1 - insetX[i], y1 - insetY[i]);
    }
    if (app.donutWidth > 0)
        drawRingHole(screen, objects, tool, x0, y0, x1, y1, insetX, insetY, levels);
}

void renderShape(HDC screen, ShapeObjects& objects, const LogicalPoint* vertices, int count) {
    count = std::clamp(count, 0, kMaxVertices);
    const LogicalRect box = boundingBox(vertices, count);
    app.lastVertexCount = static_cast<std::int16_t>(count);
    app.lastBounds = box;
    const Centre centre{static_cast<float>((box.left + box.right) * 0.5),
                        static_cast<float>((box.top + box.bottom) * 0.5)};
    const LevelSteps levels = levelSteps();
    std::array<POINT, kMaxVertices> step{};
    for (int j = 0; j <= levels.steps; ++j) {
        for (int k = 0; k < count; ++k) step[k] = stepVertex(vertices[k], centre, j, levels.steps);
        useLevel(screen, objects, levels.level(j));
        Polygon(screen, step.data(), count);
        Polygon(app.lastShapePicture, step.data(), count);
    }
}
