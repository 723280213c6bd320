#include "engine/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/pixel_rows.h"
#include "engine/replacement_file.h"

// GIF has no way for a frame to reuse the pixels of the one before: a frame's
// colour table colours only the pixels the frame itself carries, and what lies
// outside it keeps the colours already shown. So every frame carries the whole
// picture, the same indices each time under its rotated table, and covers the
// screen, which makes its disposal irrelevant; the file grows by one
// compressed picture per frame.

namespace {

struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColourMap = std::unique_ptr<ColorMapObject, MapDeleter>;

// The GIF as it is encoded: giflib's output goes to the replacement file,
// whose own failure flag spoils the commit of a short write.
int writeToFile(GifFileType* gif, const GifByteType* bytes, int size) {
    auto* file = static_cast<ReplacementFile*>(gif->UserData);
    return file->write(bytes, static_cast<std::size_t>(size)) ? size : 0;
}

// A table of exactly 2^bits entries, as GIF requires.
ColourMap colourMap(const std::vector<PALETTEENTRY>& table, int bits) {
    const int size = 1 << bits;
    std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
    for (int i = 0; i < std::min<int>(size, static_cast<int>(table.size())); ++i)
        colours[i] = {table[i].peRed, table[i].peGreen, table[i].peBlue};
    return ColourMap(GifMakeMapObject(size, colours.data()));
}

// The DIB's pixels as GIF rows: top-down, one byte per index.
std::vector<GifPixelType> gifRows(const PackedDib& dib) {
    const int width = dibWidth(dib), height = dibHeight(dib), bits = dibBitCount(dib);
    const std::int32_t rowBytes = dibRowBytes(width, bits);
    std::vector<GifPixelType> rows(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            dibBits(dib) + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x)
            rows[static_cast<std::size_t>(y) * width + x] =
                static_cast<GifPixelType>(pixelAt(row, bits, x));
    }
    return rows;
}

// Viewers play the frames again and again.
bool putLoopForEver(GifFileType* gif) {
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                               'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};  // sub-block 1: loop count 0, for ever
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kApplication, kApplication) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType* gif, const PackedDib& dib, std::vector<GifPixelType>& rows,
              const std::vector<PALETTEENTRY>& table, int delay) {
    const int width = dibWidth(dib), height = dibHeight(dib);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    ColourMap map = colourMap(table, dibBitCount(dib));
    if (!map ||
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) !=
            GIF_OK ||
        EGifPutImageDesc(gif, 0, 0, width, height, false, map.get()) != GIF_OK)
        return false;
    for (int y = 0; y < height; ++y)
        if (EGifPutLine(gif, rows.data() + static_cast<std::size_t>(y) * width, width) != GIF_OK)
            return false;
    return true;
}

bool encode(GifFileType* gif, const PackedDib& dib, const FrameColours& frames, int delay) {
    const int bits = dibBitCount(dib);
    ColourMap screenMap = colourMap(frames.front(), bits);
    EGifSetGifVersion(gif, true);
    if (!screenMap ||
        EGifPutScreenDesc(gif, dibWidth(dib), dibHeight(dib), bits, 0, screenMap.get()) != GIF_OK ||
        !putLoopForEver(gif))
        return false;
    std::vector<GifPixelType> rows = gifRows(dib);
    for (const std::vector<PALETTEENTRY>& table : frames)
        if (!putFrame(gif, dib, rows, table, delay)) return false;
    return true;
}

}  // namespace

bool writeAnimatedGif(ReplacementFile& file, const PackedDib& dib, const FrameColours& frames,
                      int frameMs) {
    const int bits = dibBitCount(dib);
    if (frames.empty() || !dibCoversRows(dib) || (bits != 4 && bits != 8) || dibWidth(dib) <= 0 ||
        dibHeight(dib) <= 0)
        return false;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, writeToFile, &error);
    if (!gif) return false;
    const bool encoded = encode(gif, dib, frames, std::max(1, (frameMs + 5) / 10));
    // Closing writes the trailer and frees the encoder whatever happened before.
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    return encoded && closed && file.commit();
}

bool writePaletteAnimationGif(ReplacementFile& file, const PackedDib& dib,
                              const std::vector<PALETTEENTRY>& table,
                              const PaletteAnimation& animation, int ticks) {
    if (ticks == 0) ticks = fullTurnTicks(animation, table.size());
    return writeAnimatedGif(file, dib, animationTicks(table, animation, ticks),
                            tickPeriodMs(animation.speed));
}
