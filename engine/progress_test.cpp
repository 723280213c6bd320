// What both generators tell of their progress: the program shows it in a
// title, in steps, and gives the title back when they are done.
#include "engine/progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/stereogram.h"
#include "engine/stereogram_fixtures.h"

namespace {

// Every call a generator made, in order; finished as a count of -1.
struct ProgressLog {
    GenerationProgress progress() {
        return {
            .rowsMade =
                [this](int rowsDone, int height) {
                    counts.push_back(rowsDone);
                    heights.push_back(height);
                },
            .finished = [this] { counts.push_back(-1); },
        };
    }
    std::vector<int> counts;
    std::vector<int> heights;
};

enum class Generator { Filter, Texture };

DibPtr generate(Generator generator, const PackedDib& depth, int ws, int hs, int h,
                ProgressLog& log) {
    if (generator == Generator::Filter) {
        static const std::int16_t colorCount = 16;
        RandomState random = initialRandomState();
        FilterSetup setup;
        setup.params.stereoBase = 100;
        setup.params.divisor = 1;
        setup.colorCount = &colorCount;
        setup.random = &random;
        setup.progress = log.progress();
        return makeFilterStereogram(setup, depth, static_cast<std::int16_t>(ws),
                                    static_cast<std::int16_t>(hs), 200,
                                    static_cast<std::int16_t>(h));
    }
    const DibPtr texture = allocDib4(50, 8);
    TextureSetup setup;
    setup.params.textureStereoBase = 50;
    setup.texture = texture.get();
    setup.progress = log.progress();
    return makeTextureStereogram(setup, depth, static_cast<std::int16_t>(ws),
                                 static_cast<std::int16_t>(hs), 200, static_cast<std::int16_t>(h));
}

// One count per source row, growing to the whole height, then the end; the
// filter first tells of 0 rows, once its lead-in rows are made.
TEST(GenerationProgress, EachSourceRowIsToldAndThenTheEnd) {
    struct Case {
        int hs, h;
        const char* why;
    } cases[] = {
        {6, 60, "every source row gives ten rows"},
        {60, 6, "most source rows give none: their count comes again"},
        {7, 7, "row for row"},
    };
    for (const Generator generator : {Generator::Filter, Generator::Texture}) {
        const bool filter = generator == Generator::Filter;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(filter ? "filter: " : "texture: ") + c.why);
            const DibPtr depth = flatDepth(16, c.hs, 3);
            ProgressLog log;
            ASSERT_TRUE(generate(generator, *depth, 16, c.hs, c.h, log));
            ASSERT_EQ(log.counts.size(), static_cast<std::size_t>(c.hs + (filter ? 2 : 1)));
            if (filter) {
                EXPECT_EQ(log.counts.front(), 0);
            }
            EXPECT_EQ(log.counts.back(), -1);
            const std::vector<int> rows(log.counts.begin(), log.counts.end() - 1);
            EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
            EXPECT_EQ(rows.back(), c.h);
            EXPECT_TRUE(std::all_of(log.heights.begin(), log.heights.end(),
                                    [&](int height) { return height == c.h; }));
        }
    }
}

// A depth bitmap smaller than its sides claim is refused before any row: the
// program's title is left as it was.
TEST(GenerationProgress, ARefusedGenerationTellsNothing) {
    const DibPtr depth = flatDepth(16, 4, 3);
    for (const Generator generator : {Generator::Filter, Generator::Texture}) {
        ProgressLog log;
        EXPECT_FALSE(generate(generator, *depth, 16, 1000, 30, log));
        EXPECT_TRUE(log.counts.empty());
    }
}

}  // namespace
