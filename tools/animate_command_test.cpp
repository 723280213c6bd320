// vexolw-render animate, run as a user would: the GIF holds the filter
// stereogram's pixels in every frame, through the tables the animation rule
// gives at the filter's speed (worked out here from the stereogram's own
// table), for one full turn unless --frames says otherwise.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/pixel_rows.h"
#include "tests/support/decoded_gif.h"
#include "tests/support/temp_folder.h"
#include "tools/tool_runs.h"

namespace fs = std::filesystem;

namespace {

using Colours = std::vector<std::array<std::uint8_t, 3>>;

// The parameter line's filter does not animate (speed 0); "flowing" runs at
// 99, two steps a tick, with the 64-colour rainbow (palette number 2).
const char* const kSettings =
    "0,0,0,0,0,100,0,0,1,2,4,2,1,10,1,20,50,1,800,600,          \r\n"
    "0,0,0,0,0,100,0,0,1,2,4,2,1,10,1,20,50,1,800,600,\r\n"
    "2,VGA,640,480,\r\n"
    "3,flowing,0,99,1,2,4,2,1,10,1,20,50,2,\r\n"
    "4,grey,2,14,0,0,0,255,255,255,\r\n"
    "4,rainbow,4,20,255,0,0,0,255,0,0,0,255,255,0,255,\r\n";

// The stereogram's indices, top row first.
std::vector<std::uint8_t> indicesOf(const PackedDib& dib) {
    const int w = dibWidth(dib), h = dibHeight(dib), bits = dibBitCount(dib);
    std::vector<std::uint8_t> indices;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            indices.push_back(std::uint8_t(
                pixelAt(dibBits(dib) + std::size_t(y) * dibRowBytes(w, bits), bits, x)));
    return indices;
}

// The table tick t (from 1) shows at s steps a tick from phase 0: after k
// steps entry i has the colour of entry (i + k - 1) mod n, n being all the
// stereogram's entries; padded with black to 2^bits.
Colours tickTable(const PackedDib& dib, int t, int s) {
    const int n = static_cast<int>(dibColorEntries(dib));
    const std::uint8_t* table = dibColorTable(dib);
    Colours colours(std::size_t(1) << dibBitCount(dib), {0, 0, 0});
    for (int i = 0; i < n; ++i) {
        const std::uint8_t* e = table + 4 * ((i + t * s - 1) % n);
        colours[i] = {e[2], e[1], e[0]};
    }
    return colours;
}

class AnimateCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(dir_ / "vexolw.cfg", std::ios::binary) << kSettings;
        fs::copy_file(fs::path(VEXOLT_SOURCE_DIR) / "data/samples/domes.bmp", dir_ / "depth.bmp");
    }
    // The same stereogram, as the filter command writes it and animated.
    std::vector<std::string> args(const std::string& command, const std::string& out,
                                  std::vector<std::string> more = {}) const {
        std::vector<std::string> a = {command,  "--depth", "depth.bmp", "--out", out,
                                      "--size", "61x23",   "--clock",   "7"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // The GIF of args is the stereogram of the filter command in `frames`
    // frames, tick after tick at s steps a tick, each shown for delay.
    // framesOption is given to animate alone.
    void expectAnimation(const std::vector<std::string>& more, int frames, int s, int delay,
                         const std::vector<std::string>& framesOption = {}) {
        ASSERT_EQ(runTool(args("filter", "still.bmp", more), dir_).status, 0);
        std::vector<std::string> animated = more;
        animated.insert(animated.end(), framesOption.begin(), framesOption.end());
        const ToolRun run = runTool(args("animate", "moving.gif", animated), dir_);
        ASSERT_EQ(run.status, 0) << run.output;
        DibPtr still = readBmpFile((dir_ / "still.bmp").string());
        ASSERT_TRUE(still);
        const std::optional<DecodedGif> gif = decodeGif((dir_ / "moving.gif").string());
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->width, 61);
        EXPECT_EQ(gif->height, 23);
        EXPECT_TRUE(gif->loopsForEver);
        ASSERT_EQ(gif->frames.size(), std::size_t(frames));
        for (int f = 0; f < frames; ++f) {
            SCOPED_TRACE(f);
            EXPECT_EQ(gif->frames[f].width, 61);
            EXPECT_EQ(gif->frames[f].height, 23);
            EXPECT_EQ(gif->frames[f].indices, indicesOf(*still));
            EXPECT_EQ(gif->frames[f].colours, tickTable(*still, f + 1, s));
            EXPECT_EQ(gif->frames[f].delay, delay);
        }
    }

    TempFolder folder_;
    const fs::path& dir_ = folder_.path();
};

TEST_F(AnimateCommand, FramesAreTheTicksOfTheFiltersAnimation) {
    {
        SCOPED_TRACE("speed 99: two steps a tick over 64 colours, a full turn in 32 ticks");
        expectAnimation({"--filter", "flowing"}, 32, 2, 6);
    }
    {
        SCOPED_TRACE("a filter that does not animate runs at the start speed 100");
        expectAnimation({"--palette", "rainbow"}, 64, 1, 6);
    }
    {
        SCOPED_TRACE("--frames");
        expectAnimation({"--filter", "flowing"}, 3, 2, 6, {"--frames", "3"});
    }
}

TEST_F(AnimateCommand, StandardOutputGetsTheSameFile) {
    ASSERT_EQ(runTool(args("animate", "file.gif", {"--frames", "2"}), dir_).status, 0);
    const ToolRun run = runToolForOutput(args("animate", "-", {"--frames", "2"}), dir_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, slurp(dir_ / "file.gif"));
    EXPECT_FALSE(fs::exists(dir_ / "-"));
}

TEST_F(AnimateCommand, ErrorsAreOneLine) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string firstLine;
    };
    const Case cases[] = {
        {args("animate", "a.png"), 2,
         "vexolw-render: animate writes a GIF file: --out must end in .gif (see vexolw-render "
         "--help)"},
        {args("animate", "none/a.gif"), 1,
         "vexolw-render: cannot write none/a.gif: No such file or directory"},
        {args("animate", "a.gif", {"--frames", "0"}), 2,
         "vexolw-render: bad value for --frames: 0 (see vexolw-render --help)"},
        {args("filter", "a.bmp", {"--frames", "2"}), 2,
         "vexolw-render: --frames does not apply to filter (see vexolw-render --help)"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.args, dir_);
        EXPECT_EQ(run.status, c.status) << c.firstLine;
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')), c.firstLine);
    }
    EXPECT_FALSE(fs::exists(dir_ / "a.png"));
    EXPECT_FALSE(fs::exists(dir_ / "a.gif"));
}

}  // namespace
