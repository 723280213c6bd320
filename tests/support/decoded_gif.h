// A GIF file as giflib decodes it, for tests that look at what a viewer
// would show: every frame with its place, its colour indices, the colour
// table it is shown through and its delay.
#pragma once

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DecodedFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // rows from the top
    // The table the frame is shown through: its own, else the screen's.
    std::vector<std::array<std::uint8_t, 3>> colours;
    int delay = 0;  // hundredths of a second
};

struct DecodedGif {
    int width = 0, height = 0;
    bool loopsForEver = false;
    std::vector<DecodedFrame> frames;
};

inline std::vector<std::array<std::uint8_t, 3>> decodedColours(const ColorMapObject* map) {
    std::vector<std::array<std::uint8_t, 3>> colours;
    if (!map) return colours;
    for (int i = 0; i < map->ColorCount; ++i)
        colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return colours;
}

// The NETSCAPE2.0 block with a loop count of 0.
inline bool loopsForEver(const SavedImage& image) {
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& name = image.ExtensionBlocks[i];
        const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
        if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(name.Bytes), 11) == "NETSCAPE2.0" &&
            data.ByteCount == 3 && data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0)
            return true;
    }
    return false;
}

// Nothing when giflib refuses the file.
inline std::optional<DecodedGif> decodeGif(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return std::nullopt;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        return std::nullopt;
    }
    DecodedGif decoded;
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        DecodedFrame frame;
        frame.left = d.Left, frame.top = d.Top, frame.width = d.Width, frame.height = d.Height;
        frame.indices.assign(image.RasterBits, image.RasterBits + d.Width * d.Height);
        frame.colours = decodedColours(d.ColorMap ? d.ColorMap : gif->SColorMap);
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) frame.delay = control.DelayTime;
        decoded.loopsForEver = decoded.loopsForEver || loopsForEver(image);
        decoded.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &error);
    return decoded;
}
