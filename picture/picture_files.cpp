// Opening and saving depth pictures and stereograms.
#include "picture/picture_files.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/depth_rendering.h"
#include "engine/dib.h"
#include "engine/file_messages.h"
#include "engine/gif_file.h"
#include "engine/palette_rotation.h"
#include "engine/png_file.h"
#include "engine/replacement_file.h"
#include "engine/stdio_file.h"
#include "images/depth_image.h"
#include "images/image_file.h"
#include "picture/depth_picture.h"
#include "picture/picture_history.h"
#include "platform/gdi.h"
#include "platform/gdi/wmf_file.h"
#include "platform/kernel.h"
#include "platform/kernel/whole_file.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "program/failure_messages.h"
#include "program/recent_pictures.h"
#include "resources/command_ids.h"
#include "settings/palettes.h"

namespace {

constexpr char kWrongFormat[] = "ファイル形式が違います。";
constexpr char kNotSixteenColors[] = "１６色画像ファイルではありません。\n３Ｄを作成できません。";
constexpr char kOverwrite[] = "同名のファイルがあります。\n上書きしますか？";
constexpr char kReadInPart[] = "図形の一部しか読み込めませんでした。";
constexpr char kNoMemory[] = "３Ｄ用のメモリが確保できません。";
constexpr char kMemoryCaption[] = "VEXOLW for Windows";

constexpr std::uint16_t kUnitsPerInch = 96;

std::string fileName() {
    return app.fileName.data();
}

void report(HWND window, const char* text, const std::string& caption) {
    MessageBox(window, text, caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The picture shown is now the file's, as opened or saved: no change to ask
// about, and the file first among the recent pictures.
void notePictureIsTheFile() {
    notePictureSaved();
    noteRecentPicture(fileName());
}

// --- Opening -------------------------------------------------------------------

void clearLastShapeData() {
    app.lastVertices = {};
    app.lastVertexCount = 0;
    app.lastBounds = {};
}

// Places the picture window below the tool strip with a client area of
// exactly width x height, whatever its border takes.
void fitPictureWindow(HWND window, int width, int height) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    MoveWindow(window, 0, app.stripHeight, width + frameWidth, height + frameHeight, TRUE);
}

// The bitmap becomes one record filling the logical space; the window takes
// the bitmap's size and the depth picture is shown in its colours.
void openBmpPicture(HWND window) {
    const PackedDib& dib = *app.depthDib;
    SendMessage(GetParent(window), WM_COMMAND, ViewDepthPicture, 0);
    if (dibBitCount(dib) != 4) report(window, kNotSixteenColors, fileName());
    InvalidateRect(window, nullptr, TRUE);
    noteWholePictureReplaced();
    resetPicture();
    if (app.depthPalette) DeleteObject(app.depthPalette);
    app.depthPalette = makeLogicalPalette(dib, 0, app.colorCount);
    if (!app.depthPalette) reportNoPaletteAndQuit(window);
    fitPictureWindow(window, dibWidth(dib), dibHeight(dib));
    drawDibOverLogicalSpace(app.basePicture, dib);
    app.depthDib.reset();
    notePictureIsTheFile();
}

// The metafile of a WMF file, the placeable header taken off; null after the
// failure's message.
HMETAFILE loadMetafile(HWND window) {
    // A file larger than any metafile taken is none; one that cannot be
    // read whole (a folder, a device, a read error, no memory for it) is a
    // file that cannot be opened.
    std::vector<std::uint8_t> bytes;
    const WholeFile read = readWholeFile(fileName(), kMetafileLimit, bytes);
    if (read != WholeFile::Read) {
        if (read == WholeFile::TooLarge) {
            report(window, kWrongFormat, fileName());
        } else {
            reportCannotOpen(window, fileName());
        }
        return nullptr;
    }
    const std::optional<std::size_t> start = gdi::wmfMetafileStart(bytes.data(), bytes.size());
    if (!start) {
        report(window, kWrongFormat, fileName());
        return nullptr;
    }
    // The metafile starts with the type word; it is taken in memory, so that
    // no scratch file can be left behind.
    HMETAFILE metafile =
        SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - *start), bytes.data() + *start);
    // A file that says it is a metafile but is none is refused, and the
    // picture on screen stays, rather than being emptied without a word.
    if (!metafile) report(window, kWrongFormat, fileName());
    return metafile;
}

// The file's records are copied unchanged into the base recording. The
// window's size and the depth palette stay as they are. Records up to one
// that cannot be played are kept, and the user is told the rest is missing.
void openWmfPicture(HWND window) {
    HMETAFILE metafile = loadMetafile(window);
    if (!metafile) return;
    noteWholePictureReplaced();
    resetPicture();
    const bool whole = PlayMetaFile(app.basePicture, metafile);
    DeleteMetaFile(metafile);
    notePictureIsTheFile();
    SendMessage(GetParent(window), WM_COMMAND, ViewDepthPicture, 0);
    if (!whole) report(window, kReadInPart, fileName());
}

// --- Saving --------------------------------------------------------------------

// True when the file does not exist yet or the user agrees to replace it.
bool mayWrite(HWND window) {
    if (!openFile(fileName(), "rb")) return true;
    return MessageBox(window, kOverwrite, fileName().c_str(), MB_OKCANCEL) != IDCANCEL;
}

// The wait cursor for as long as the object lives.
class WaitCursor {
  public:
    WaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) { ShowCursor(TRUE); }
    ~WaitCursor() {
        ShowCursor(FALSE);
        SetCursor(previous_);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    HCURSOR previous_;
};

// True when the file was written.
bool saveBitmap(HWND window, const PackedDib& dib) {
    if (writeBmpFile(fileName(), dib)) return true;
    reportCannotOpen(window, fileName());
    return false;
}

// The depth picture at the client size, the most recent shape included but
// not committed; it stays as the latest rendering in depthDib. A bitmap
// that cannot be made is reported as the create commands report it, since
// refused memory is what stops both.
void saveDepthBitmap(HWND window) {
    app.depthDib = renderDepthBitmap(app.pictureClientWidth, app.pictureClientHeight, [](HDC dc) {
        replayPicture(dc);
        return true;
    });
    if (app.depthDib) {
        // A bitmap of the depth picture opens as that picture again.
        if (saveBitmap(window, *app.depthDib)) notePictureIsTheFile();
    } else {
        MessageBox(window, kNoMemory, kMemoryCaption, MB_OK | MB_ICONEXCLAMATION);
    }
}

// The picture's metafile, header and records, as a file holds it; empty
// when no recording could be made.
std::string pictureMetafile() {
    HDC recording = CreateMetaFile(nullptr);
    replayPicture(recording);
    HMETAFILE closed = CloseMetaFile(recording);
    std::string bytes(GetMetaFileBitsEx(closed, 0, nullptr), '\0');
    GetMetaFileBitsEx(closed, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(closed);
    return bytes;
}

}  // namespace

std::array<std::uint8_t, gdi::kPlaceableHeaderBytes> placeableHeader() {
    const std::uint16_t words[10] = {
        gdi::kPlaceableKey & 0xFFFF,
        gdi::kPlaceableKey >> 16,  // key
        0,                         // metafile handle
        0,
        0,
        kLogicalWidth,
        kLogicalHeight,  // bounding box: left, top, right, bottom
        kUnitsPerInch,   // logical units per inch
        0,
        0,  // reserved
    };
    std::array<std::uint8_t, gdi::kPlaceableHeaderBytes> header{};
    std::uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i) {
        header[2 * i] = static_cast<std::uint8_t>(words[i]);
        header[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
        checksum ^= words[i];
    }
    header[20] = static_cast<std::uint8_t>(checksum);
    header[21] = static_cast<std::uint8_t>(checksum >> 8);
    return header;
}

// A picture of another format (or a BMP of another kind than the reader
// takes) as a 16-colour depth picture made from its brightness, opened as a
// BMP is; nothing when it is no such picture, and then the metafile path
// says so. True when the path was taken.
bool openImagePicture(HWND window) {
    if (imageKindOfFile(fileName()) == ImageKind::None) return false;
    const std::optional<Image> image = readImageFile(fileName(), nullptr);
    if (!image) return false;
    app.depthDib = depthPictureFromImage(*image, {});
    if (app.depthDib) {
        openBmpPicture(window);
    } else {
        MessageBox(window, kNoMemory, kMemoryCaption, MB_OK | MB_ICONEXCLAMATION);
    }
    return true;
}

void openPicture(HWND window) {
    clearLastShapeData();
    app.depthDib = readBmpFile(fileName());
    if (app.depthDib) {
        openBmpPicture(window);
    } else if (!openImagePicture(window)) {
        openWmfPicture(window);
    }
}

void savePictureBmp(HWND window) {
    if (!mayWrite(window)) return;
    if (app.viewMode == ViewStereogram && !app.stereogramDib) return;
    WaitCursor wait;
    if (app.viewMode == ViewDepthPicture) {
        saveDepthBitmap(window);
    } else {
        saveBitmap(window, *app.stereogramDib);
    }
}

void savePictureWmf(HWND window) {
    if (!mayWrite(window)) return;
    ReplacementFile out;
    if (!out.open(fileName())) {
        reportCannotOpen(window, fileName());
        return;
    }
    const std::string metafile = pictureMetafile();
    const auto header = placeableHeader();
    // A write that fails part-way (a full disk) is reported like an output
    // that cannot be opened; the old file stays as it was.
    if (metafile.empty() || !out.write(header.data(), header.size()) ||
        !out.write(metafile.data(), metafile.size()) || !out.commit()) {
        reportCannotOpen(window, fileName());
        return;
    }
    notePictureIsTheFile();
}

void savePicturePng(HWND window) {
    if (!mayWrite(window) || !app.stereogramDib) return;
    WaitCursor wait;
    if (!writePngFile(fileName(), *app.stereogramDib)) reportCannotOpen(window, fileName());
}

// One full turn of the animation at the speed it ran at, going on from the
// phase it had reached.
void savePictureGif(HWND window) {
    if (!mayWrite(window) || !app.stereogramDib) return;
    WaitCursor wait;
    const PackedDib& dib = *app.stereogramDib;
    const PaletteAnimation animation{app.rotationSpeed, app.colorCount, app.rotationPhase};
    ReplacementFile out;
    if (!out.open(fileName()) ||
        !writePaletteAnimationGif(out, dib, logicalPaletteEntries(dib, 0), animation, 0))
        reportCannotOpen(window, fileName());
}
