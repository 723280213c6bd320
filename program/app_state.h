// The one application state of a running instance: every window and dialog
// reads and writes these values directly. Created before the main window and
// living until the message loop ends.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/dib.h"
#include "engine/generation_parameters.h"
#include "engine/random.h"
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/types.h"
#include "resources/command_ids.h"

enum Tool : std::int16_t {
    ToolEllipse = 0,
    ToolRectangle = 1,
    ToolHorizontalRidge = 2,
    ToolLine = 3,
    ToolPolygon = 4,
    ToolVerticalRidge = 5,
    ToolText = 6,
    ToolFreehand = 7,
    ToolMoveResize = 8,
    ToolOtherPolygon = 10,
};

enum EditMode : std::int16_t {
    EditNone = 0,
    EditMove = 1,
    EditRepeatRight = 2,
    EditRepeatUp = 3,
    EditResize = 4,
    EditRepeatLeft = 5,
    EditRepeatDown = 6,
};

enum SolidProfile : std::int16_t { ProfileBowl = 0, ProfilePyramid = 1 };

// The picture window's palette-animation timer.
constexpr UINT ANIMATION_TIMER = 1;

constexpr int kLogicalWidth = 640;
constexpr int kLogicalHeight = 480;
constexpr int kMaxVertices = 100;
constexpr int kTextBufferBytes = 100;
constexpr std::size_t kMaxPathBytes = 4096;  // at most 99 Shift-JIS bytes and a NUL

struct LogicalRect {
    std::int16_t left, top, right, bottom;
};

struct LogicalPoint {
    std::int16_t x, y;
};

// The shape placed by the other-polygon tool; points relative to its top left.
struct PolygonTemplate {
    std::array<POINT, kMaxVertices> templateVertices{};
    std::int16_t templateVertexCount = 0;
    std::int16_t templateWidth = 0;
    std::int16_t templateHeight = 0;
    std::int16_t templateChoice = 0;
};

// One change of the depth picture in the undo history
// (picture/picture_history.h).
struct PictureChange {
    std::size_t place = 0;         // where it begins in basePicture's records
    HMETAFILE replaced = nullptr;  // what it replaced there; null for nothing
    std::size_t replacedBytes = 0;
    unsigned id = 0;
};

struct PictureHistory {
    std::deque<PictureChange> undoable;   // the latest last
    std::vector<PictureChange> redoable;  // the next to redo last
    unsigned lastId = 0;                  // ids given so far
    unsigned floorId = 0;                 // the picture before the oldest change kept
    unsigned savedId = 0;                 // the picture last opened, saved or made new
};

enum class StereogramKind : std::int16_t { Filter, Texture };

// What a filter stereogram's random pattern is drawn from: the calendar
// second (the skip) and the generator's state as the generation starts.
struct StereogramClock {
    std::time_t now = 0;
    RandomState random = initialRandomState();
};

// The live preview window: its own stereogram, made again whenever the depth
// picture has changed, always from the clock taken when it opened.
struct PreviewState {
    HWND window = nullptr;
    RECT place{};  // where it was when it closed last; empty before
    StereogramClock clock;
    DibPtr stereogram;
    HPALETTE palette = nullptr;
    std::int16_t colorCount = 0;
    bool stale = false;  // the depth picture changed since the stereogram was made
    std::chrono::milliseconds makingTime{0};  // what the last stereogram took to make
};

struct AppState {
    // Windows, menu and view.
    HINSTANCE instance = nullptr;
    HMENU mainMenu = nullptr;
    HWND mainWindow = nullptr;
    HWND pictureWindow = nullptr;
    HWND fullScreenWindow = nullptr;
    ViewMode viewMode = ViewDepthPicture;

    // Layout, in device pixels.
    std::int16_t stripCellWidth = 0;
    std::int16_t stripCellHeight = 0;
    std::int16_t stripHeight = 0;
    std::int16_t pictureClientWidth = 0;
    std::int16_t pictureClientHeight = 0;
    std::int16_t fullScreenWidth = 0;
    std::int16_t fullScreenHeight = 0;

    // The depth picture: two recordings in the 640 x 480 logical space.
    HDC basePicture = nullptr;
    HDC lastShapePicture = nullptr;
    DibPtr depthDib;
    HPALETTE depthPalette = nullptr;
    std::array<COLORREF, 16> depthColors{};

    // The stereogram.
    DibPtr stereogramDib;
    HPALETTE stereogramPalette = nullptr;
    DibPtr textureDib;
    std::int16_t colorCount = 0;
    // How the last one was made, so that the preview makes its own alike.
    StereogramKind lastStereogramKind = StereogramKind::Filter;
    std::optional<StereogramClock> lastStereogramClock;

    // The live preview.
    PreviewState preview;

    // Files and paths.
    std::string settingsPath;
    std::string recentFilesPath;           // the list of program/recent_pictures.h
    std::vector<std::string> recentFiles;  // as the File menu shows them
    std::string helpCommand;
    std::string textureFolder = "texture";  // where the texture chooser starts
    // The file dialogs' buffer: room for any Linux path, not the old 260 bytes.
    std::array<char, kMaxPathBytes> fileName{};
    std::array<char, 512> fileTitle{};
    OPENFILENAME fileDialog{};

    // Text tool.
    LOGFONT textFont{};
    CHOOSEFONT fontDialog{};

    // Palette animation.
    std::int16_t animationRunning = 0;
    std::int16_t rotationSpeed = 100;
    std::int16_t rotationInterval = 0;
    std::int16_t extraSteps = 0;
    std::int16_t rotationPhase = 0;
    std::int16_t timerInterval = 0;

    // Editor: drawing settings.
    Tool currentTool = ToolEllipse;
    EditMode editMode = EditNone;
    std::int16_t edgeLevel = 1;
    std::int16_t centerLevel = 15;
    std::int16_t lineWidth = 12;
    SolidProfile profile = ProfileBowl;
    std::int16_t donutWidth = 0;
    std::int16_t showSize = 0;
    std::int16_t showGrid = 0;
    PolygonTemplate polygonTemplate;

    // Editor: the most recent shape.
    Tool lastKind = ToolEllipse;
    LogicalRect lastBounds{};
    std::array<LogicalPoint, kMaxVertices> lastVertices{};
    std::int16_t lastVertexCount = 0;
    std::string textBuffer;  // Shift-JIS bytes are counted, UTF-8 is kept

    // Editor: the undo history.
    PictureHistory history;

    // Generation.
    GenerationParameters generation;

    // Tool-strip constant.
    static constexpr std::array<POINT, 6> hexagonIcon = {
        {{5, 0}, {10, 3}, {10, 7}, {5, 10}, {0, 7}, {0, 3}}};
};

// The state of this instance.
extern AppState app;
