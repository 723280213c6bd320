#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/alignment_marks.h"
#include "engine/depth_row.h"
#include "engine/progress.h"
#include "engine/stereogram.h"

namespace {

// The filter's values for one generation, with what can be worked out once.
struct Filter {
    std::int16_t weight1, weight2, weight3, weight4, weight5;
    std::int16_t divisor;
    std::int16_t increment;
    std::int16_t randomRange;  // nextRandom(randomness + 10) / 10 is the random term
    int colorCount;
};

Filter filterOf(const GenerationParameters& p, int colorCount) {
    return Filter{
        p.weight1,
        p.weight2,
        p.weight3,
        p.weight4,
        p.weight5,
        // Only a parameter set that bypassed the dialog can hold 0 here; it
        // gets the dialog's correction rather than a division by zero.
        correctedDivisor(p.divisor),
        p.increment,
        static_cast<std::int16_t>(p.randomness + 10),
        colorCount,
    };
}

// The colours of the row being made and of the row made before, each with
// cells from column -2 to column W + 8. In the previous row columns -2, -1
// stand for W - 2, W - 1 and columns W, W + 1 for 0, 1, so the filter wraps
// around the row; until the first row is made they hold random seeds.
struct FilterRows {
    static constexpr int kLeftCells = 2, kRightCells = 9;

    explicit FilterRows(int width)
        : width(width),
          currentCells(width + kLeftCells + kRightCells),
          previousCells(width + kLeftCells + kRightCells) {}

    std::int16_t* current() { return currentCells.data() + kLeftCells; }
    const std::int16_t* previous() const { return previousCells.data() + kLeftCells; }

    int width;
    std::vector<std::int16_t> currentCells, previousCells;
    // Once a row is made every cell of the current row is inside the
    // palette; the seeds before it need not be.
    bool inPalette = false;
};

std::int16_t wrap16(std::int32_t value) {
    return static_cast<std::int16_t>(value);
}

// Unsigned so that the wrap-around of the 16-bit sum is well defined.
std::int16_t weightedSum(const Filter& f, const std::int16_t* p) {
    const auto term = [](std::int16_t weight, std::int16_t colour) {
        return static_cast<std::uint32_t>(weight) * static_cast<std::uint32_t>(colour);
    };
    return static_cast<std::int16_t>(term(f.weight1, p[-2]) + term(f.weight2, p[-1]) +
                                     term(f.weight3, p[0]) + term(f.weight4, p[1]) +
                                     term(f.weight5, p[2]));
}

// A colour of column x of the row below, through the filter. The quotient
// is taken in 32 bits, so -32768 / -1 gives 32768, which the 16-bit sum
// then wraps to -32768 like any other overflow of the colour. Inline, as
// it is drawn for every column without a partner.
inline int filteredColor(const Filter& f, const std::int16_t* previousAtX, RandomState& random) {
    const int q = nextRandom(random, f.randomRange) / 10;
    const std::int32_t quotient = std::int32_t{weightedSum(f, previousAtX)} / f.divisor;
    return wrap16(q + quotient + f.increment);
}

// A colour beyond either end of the palette jumps to the other end.
int foldIntoPalette(int c, int colorCount) {
    if (c > colorCount - 1) c = 0;
    if (c < 0) c = colorCount - 1;
    return c;
}

// A 4-bit output row from the decided colours, two columns a byte.
void packFourBitRow(const std::int16_t* colors, int width, std::uint8_t* out) {
    for (int x = 0; x + 1 < width; x += 2)
        out[x / 2] = static_cast<std::uint8_t>((colors[x] & 0x0F) << 4 | (colors[x + 1] & 0x0F));
    if (width & 1) out[width / 2] = static_cast<std::uint8_t>((colors[width - 1] & 0x0F) << 4);
}

// Columns x to x + n - 1 repeat their partners p to p + n - 1, one by one
// from the left; a partner not to the left (the column itself, at the
// narrowest sizes) has not been decided yet and gives its colour of the
// row before.
void repeatRun(std::int16_t* current, const std::int16_t* previous, const PartnerRun& run) {
    if (run.p >= run.x) {
        std::copy(previous + run.p, previous + run.p + run.n, current + run.x);
        return;
    }
    repeatFromTheLeft(current, run.x, run.n, run.p);
}

// Decides one row from left to right. A repeated column takes its
// partner's colour as it is now: the new one when the partner lies to the
// left, that of the row before when not (in the very first row, the
// current row's seed). Once every
// cell is inside the palette a repeated colour needs no folding, so runs of
// repeated columns are copied whole. The width and the palette size are
// held in locals, as the drawing of a random number could otherwise be
// taken to change them.
void decideRow(FilterRows& rows, const PartnerRow& partners, const Filter& f, RandomState& random) {
    std::int16_t* current = rows.current();
    const std::int16_t* previous = rows.previous();
    const int colorCount = f.colorCount;
    if (!rows.inPalette) {
        for (const PartnerRun& run : partners.runs) {
            for (int x = run.x, end = run.x + run.n; x < end; ++x) {
                const int c = run.p == 0 ? filteredColor(f, previous + x, random)
                                         : current[run.p + (x - run.x)];
                current[x] = static_cast<std::int16_t>(foldIntoPalette(c, colorCount));
            }
        }
        rows.inPalette = true;
        return;
    }
    for (const PartnerRun& run : partners.runs) {
        if (run.p != 0) {
            repeatRun(current, previous, run);
            continue;
        }
        for (int x = run.x, end = run.x + run.n; x < end; ++x)
            current[x] = static_cast<std::int16_t>(
                foldIntoPalette(filteredColor(f, previous + x, random), colorCount));
    }
}

// The decided row as output pixels: 8-bit a byte a column, 4-bit packed.
template <int Bits>
void makeFilterRow(FilterRows& rows, const PartnerRow& partners, const Filter& f,
                   RandomState& random, std::uint8_t* out) {
    decideRow(rows, partners, f, random);
    const std::int16_t* current = rows.current();
    if constexpr (Bits == 8)
        std::transform(current, current + rows.width, out,
                       [](std::int16_t c) { return static_cast<std::uint8_t>(c); });
    if constexpr (Bits == 4) packFourBitRow(current, rows.width, out);
}

// The rows change places: the row just made becomes the row before, with
// its wrap-around cells; the next row writes every cell of the other
// before it reads one.
void advanceRow(FilterRows& rows) {
    const int w = rows.width;
    std::swap(rows.currentCells, rows.previousCells);
    std::int16_t* previous = rows.previousCells.data() + FilterRows::kLeftCells;
    previous[-2] = previous[w - 2];
    previous[-1] = previous[w - 1];
    previous[w] = previous[0];
    previous[w + 1] = previous[1];
}

void seedRows(FilterRows& rows, RandomState& random) {
    for (std::size_t i = 0; i < rows.currentCells.size(); ++i) {
        rows.currentCells[i] = static_cast<std::int16_t>(nextRandom(random, 7));
        rows.previousCells[i] = static_cast<std::int16_t>(nextRandom(random, 7));
    }
}

// Every generation goes on with the sequence after 1 to 100 draws that
// depend on the clock, so equal settings still give different pictures. The
// absolute value is taken in 32 bits, so a clock of -32768 counts as 32768.
void skipByClock(RandomState& random, std::time_t now) {
    const int r = std::abs(int{static_cast<std::int16_t>(now & 0xFFFF)}) % 100;
    for (int i = 0; i <= r; ++i) nextRandom(random, 4);
}

bool rowsFitBlock(const PackedDib& dib) {
    const int bits = dibBitCount(dib);
    return (bits == 4 || bits == 8) && dibCoversRows(dib);
}

DibPtr makeFilterPicture(const FilterSetup& setup, const PackedDib& depth, std::int16_t ws,
                         std::int16_t hs, std::int16_t w, std::int16_t h) {
    const int width = std::min<int>(w, kMaxStereogramWidth);
    if (!depthBitmapCovers(depth, ws, hs) || !setup.colorCount) return nullptr;
    DibPtr out = allocDib4ForRows(static_cast<std::int16_t>(width), h);
    if (!out) return nullptr;
    if (setup.fillPalette) setup.fillPalette(*out);
    if (!rowsFitBlock(*out) || !zeroPastRows(*out)) return nullptr;
    const GenerationParameters& params = setup.params;
    const int bitCount = dibBitCount(*out), rowBytes = dibRowBytes(width, bitCount);
    const Filter filter = filterOf(params, *setup.colorCount);
    const DepthSource source{.bitmap = &depth,
                             .ws = ws,
                             .hs = hs,
                             .m = depthMultiplier(params.depthAndMarks),
                             .viewingMethod = params.viewingMethod,
                             .stereoBase = params.stereoBase};
    RandomState& random = setup.random ? *setup.random : programRandomState();

    skipByClock(random, setup.now);
    FilterRows rows(width);
    seedRows(rows, random);
    PartnerRow partners(width, ws);

    // Rows made and thrown away before the picture, so that the filter has
    // settled by its bottom row.
    buildPartners(partners, source, 0);
    for (int k = 0; k < params.leadInRows; ++k) {
        makeFilterRow<0>(rows, partners, filter, random, nullptr);
        advanceRow(rows);
    }
    reportRowsMade(setup.progress, 0, h);

    forEachOutputRow(
        partners, source, h, setup.progress, [] {},
        [&](int y) {
            std::uint8_t* row = dibBits(*out) + y * rowBytes;
            clearRowPadding(row, rowBytes);
            if (bitCount == 8) {
                makeFilterRow<8>(rows, partners, filter, random, row);
            } else {
                makeFilterRow<4>(rows, partners, filter, random, row);
            }
            advanceRow(rows);
        });
    reportFinished(setup.progress);

    if (alignmentMarksWanted(params.depthAndMarks)) stampAlignmentMarks(*out, params.stereoBase);
    return out;
}

}  // namespace

// Everything the generation allocates, the palette's work included, is
// allocated before the first row is made: memory refused there ends it
// before any progress is shown.
DibPtr makeFilterStereogram(const FilterSetup& setup, const PackedDib& depth, std::int16_t ws,
                            std::int16_t hs, std::int16_t w, std::int16_t h) {
    try {
        return makeFilterPicture(setup, depth, ws, hs, w, h);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
