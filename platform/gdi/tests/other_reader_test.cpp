// A metafile written here opens in another reader: libwmf's wmf2svg (Debian
// libwmf-bin, with gsfonts) turns it into SVG with the same shapes. Skipped
// where wmf2svg is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/gdi.h"
#include "tests/support/temp_folder.h"

namespace {

// The space before the name keeps "x" from matching inside "rx" or "cx". A missing attribute gives
// -1, which is far from each size expected below.
double attribute(const std::string& element, const char* name) {
    std::smatch m;
    std::regex pattern(std::string(" ") + name + "=\"([-0-9.]+)\"");
    return std::regex_search(element, m, pattern) ? std::stod(m[1]) : -1;
}

// Returns the first such element, from its opening bracket up to "/>", or an empty string when
// there is none.
std::string element(const std::string& svg, const char* tag) {
    std::size_t at = svg.find(std::string("<") + tag + " ");
    return at == std::string::npos ? std::string() : svg.substr(at, svg.find("/>", at) - at);
}

TEST(OtherReader, Wmf2svgShowsTheSameShapes) {
    if (std::system("command -v wmf2svg > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    }
    const TempFolder folder;
    const std::string wmf = folder.file("reader.wmf"), svgPath = folder.file("reader.svg");
    HDC rec = CreateMetaFile(nullptr);
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0)), brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(rec, pen);
    SelectObject(rec, brush);
    Rectangle(rec, 40, 40, 240, 160);
    // The centre is at x = (300 + 580) / 2 = 440, which is 400 to the right of the rectangle's
    // left edge at 40.
    Ellipse(rec, 300, 40, 580, 200);
    POINT triangle[] = {{80, 440}, {200, 240}, {320, 440}};
    Polygon(rec, triangle, 3);
    HMETAFILE metafile = CloseMetaFile(rec);
    std::string bytes(GetMetaFileBitsEx(metafile, 0, nullptr), '\0');
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    // Pen and brush are still selected into the recording when it is closed, so they are deleted
    // only after that.
    DeleteMetaFile(metafile);
    DeleteObject(pen);
    DeleteObject(brush);
    std::ofstream(wmf, std::ios::binary) << bytes;

    // The quotes keep a folder name with spaces as one argument for the shell.
    std::string command = "wmf2svg -o '" + svgPath + "' '" + wmf + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(svgPath);
    std::stringstream text;
    text << in.rdbuf();
    std::string svg = text.str();
    std::string rect = element(svg, "rect"), ellipse = element(svg, "ellipse");
    ASSERT_FALSE(rect.empty()) << svg;
    ASSERT_FALSE(ellipse.empty()) << svg;
    EXPECT_NE(svg.find("<polygon"), std::string::npos) << svg;
    // From the corners recorded above: 240 - 40 = 200 and 160 - 40 = 120, with 1 allowed for
    // rounding.
    EXPECT_NEAR(attribute(rect, "width"), 200, 1);
    EXPECT_NEAR(attribute(rect, "height"), 120, 1);
    // SVG gives radii, half the recorded box: (580 - 300) / 2 = 140 and (200 - 40) / 2 = 80.
    EXPECT_NEAR(attribute(ellipse, "rx"), 140, 1);
    EXPECT_NEAR(attribute(ellipse, "ry"), 80, 1);
    // The reader puts the picture's top-left at its origin: the ellipse
    // keeps its place relative to the rectangle.
    EXPECT_NEAR(attribute(ellipse, "cx") - attribute(rect, "x"), 400, 1);
}

}  // namespace
