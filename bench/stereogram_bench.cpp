// Generation of a 1600 x 1200 stereogram from a 640 x 480 depth bitmap of
// several levels, in nanoseconds per output pixel, each generator beside
// its floor.
//
// A floor makes the very same picture as its generator (header, colour
// table and rows compared byte for byte before anything is timed, or the
// benchmark fails) with the least work that picture needs once the
// partners of every source row are known: it is handed those partners in
// a table made before timing, so it never finds one, and it does each
// pixel's own work once, writing each output byte once, in place, into a
// block made once where a generator makes one for every picture. No floor
// does more for a pixel than its generator does. Whatever a generator
// needs beyond its floor is finding partners and its bookkeeping, so
// generator / floor is the price of that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/alignment_marks.h"
#include "engine/depth_row.h"
#include "engine/dib.h"
#include "engine/pixel_rows.h"
#include "engine/random.h"
#include "engine/stereogram.h"

namespace {

constexpr int kDepthWidth = 640, kDepthHeight = 480;
constexpr int kWidth = 1600, kHeight = 1200;
constexpr std::size_t kBitCountField = 14, kColorsUsedField = 32;

void perPixel(benchmark::State& state) {
    state.counters["time_per_pixel"] = benchmark::Counter(
        static_cast<double>(kWidth) * kHeight,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A stepped cone and a tilted slab: every level occurs, with edges both
// ways in every row.
DibPtr depthPicture() {
    DibPtr dib = allocDib4(kDepthWidth, kDepthHeight);
    for (int y = 0; y < kDepthHeight; ++y) {
        std::uint8_t* row = dibBits(*dib) + y * dibRowBytes(kDepthWidth, 4);
        for (int x = 0; x < kDepthWidth; ++x) {
            const double r = std::hypot(x - 220.0, y - 240.0);
            int level = r < 200 ? 15 - static_cast<int>(r / 14) : 0;
            if (x > 420 && x < 600 && y > 100 && y < 380) level = (x - 420) / 12;
            setPixel(row, 4, x, 15 - level);
        }
    }
    return dib;
}

DepthSource sourceOf(const PackedDib& depth, const GenerationParameters& p, int stereoBase) {
    return DepthSource{&depth,          kDepthWidth, kDepthHeight, depthMultiplier(p.depthAndMarks),
                       p.viewingMethod, stereoBase};
}

// The partners of every source row, as the generators find them.
std::vector<std::vector<int>> partnerTable(const DepthSource& source) {
    std::vector<std::vector<int>> table;
    for (int s = 0; s < source.hs; ++s) table.push_back(columnPartners(source, s, kWidth));
    return table;
}

// The same header, colour table and rows (past them a new block may hold
// bytes that are written only if a colour change widens its rows).
bool samePictures(const PackedDib& a, const PackedDib& b) {
    const std::uint64_t end = dibEndOfRows(a);
    return a.size() == b.size() && end <= a.size() &&
           std::equal(a.data(), a.data() + end, b.data());
}

GenerationParameters filterParameters() {
    GenerationParameters p{};
    p.stereoBase = 100;
    p.weight1 = 1;
    p.weight2 = 2;
    p.weight3 = 3;
    p.weight4 = 2;
    p.weight5 = 1;
    p.divisor = 9;
    p.increment = 1;
    p.randomness = 30;
    p.leadInRows = 50;
    p.depthAndMarks = 11;
    return p;
}

// A new filter stereogram of colorCount colours, 8 bits above 16.
FilterSetup filterSetup(std::int16_t& colorCount, RandomState& random) {
    FilterSetup setup;
    setup.params = filterParameters();
    setup.colorCount = &colorCount;
    setup.fillPalette = [&colorCount](PackedDib& dib) {
        if (colorCount <= 16) return;
        dibPut16(dib, kBitCountField, 8);
        dibPut32(dib, kColorsUsedField, static_cast<std::uint32_t>(colorCount));
    };
    setup.random = &random;
    return setup;
}

void BM_FilterStereogram(benchmark::State& state) {
    const DibPtr depth = depthPicture();
    std::int16_t colorCount = static_cast<std::int16_t>(state.range(0));
    RandomState random = initialRandomState();
    const FilterSetup setup = filterSetup(colorCount, random);
    for (auto _ : state) {
        DibPtr out =
            makeFilterStereogram(setup, *depth, kDepthWidth, kDepthHeight, kWidth, kHeight);
        benchmark::DoNotOptimize(out->data());
    }
    perPixel(state);
}
BENCHMARK(BM_FilterStereogram)->Arg(200)->Arg(16)->Unit(benchmark::kMillisecond);

// What both generators spend finding partners: every source row of the
// picture spread and its partners found, as a generator does once a
// picture (per output pixel, to set beside the generators).
void BM_PartnerSearch(benchmark::State& state) {
    const DibPtr depth = depthPicture();
    const DepthSource source = sourceOf(*depth, filterParameters(), 100);
    PartnerRow row(kWidth, kDepthWidth);
    for (auto _ : state) {
        for (int s = 0; s < kDepthHeight; ++s) buildPartners(row, source, s);
        benchmark::DoNotOptimize(row.runs.slots.data());
    }
    perPixel(state);
}
BENCHMARK(BM_PartnerSearch)->Unit(benchmark::kMicrosecond);

// The partner runs of every source row.
std::vector<PartnerRuns> runTable(const std::vector<std::vector<int>>& partners) {
    std::vector<PartnerRuns> table(partners.size());
    for (std::size_t s = 0; s < partners.size(); ++s) findPartnerRuns(partners[s], table[s]);
    return table;
}

// The filter generator's work without its partner search. Every row,
// lead-in rows included, decides its columns once, in order: a column
// without a partner draws its random term and filters five cells of the
// row before; a run of repeated columns is copied whole, from this row for
// partners to its left (in pieces, as the generator does), from the
// row before otherwise. Colours are folded into the palette only where
// they can lie outside it: filtered ones, and in the very first row the
// seeds. Each output byte is written once the row is decided. The two
// work rows swap instead of being copied.
class FilterFloor {
  public:
    FilterFloor(const GenerationParameters& p, int colorCount, const DepthSource& source)
        : p_(p),
          colorCount_(colorCount),
          partners_(partnerTable(source)),
          runs_(runTable(partners_)),
          cells_(3 * kRowCells),
          hs_(source.hs) {}

    template <int Bits>
    void make(PackedDib& out, RandomState& random) {
        std::int16_t* current = cells_.data() + kLeft;
        std::int16_t* previous = current + kRowCells;
        std::int16_t* older = previous + kRowCells;  // the current row's seeds, then the row before
        nextRandom(random, 4);                       // the skip of a clock at 0
        // As many seeds as the generator draws, of which the cells of
        // columns -2 to W + 1 are kept.
        for (int i = 0; i < kWidth + 11; ++i) {
            const auto seed = static_cast<std::int16_t>(nextRandom(random, 7));
            const auto seedBefore = static_cast<std::int16_t>(nextRandom(random, 7));
            if (i >= kRowCells) continue;
            older[i - kLeft] = seed;
            previous[i - kLeft] = seedBefore;
        }
        const int rowBytes = dibRowBytes(kWidth, Bits);
        for (int k = 0; k < p_.leadInRows + kHeight; ++k) {
            const int y = k - p_.leadInRows;
            const int s = y < 0 ? 0 : sourceRowOf(y, kHeight, hs_);
            if (k == 0) {
                firstRow(current, previous, older, partners_[s].data(), random);
            } else {
                makeRow(current, previous, older, runs_[s], random);
            }
            if (y >= 0) store<Bits>(current, dibBits(out) + y * rowBytes);
            current[-2] = current[kWidth - 2];
            current[-1] = current[kWidth - 1];
            current[kWidth] = current[0];
            current[kWidth + 1] = current[1];
            std::swap(current, previous);
            older = previous;
        }
        stampAlignmentMarks(out, p_.stereoBase);
    }

  private:
    static constexpr int kLeft = 2, kRowCells = kWidth + 4;

    int filtered(const std::int16_t* b, RandomState& random) const {
        const int q = nextRandom(random, p_.randomness + 10) / 10;
        const auto sum =
            static_cast<std::int16_t>(p_.weight1 * b[-2] + p_.weight2 * b[-1] + p_.weight3 * b[0] +
                                      p_.weight4 * b[1] + p_.weight5 * b[2]);
        return fold(static_cast<std::int16_t>(q + sum / p_.divisor + p_.increment));
    }
    int fold(int c) const {
        if (c > colorCount_ - 1) c = 0;
        if (c < 0) c = colorCount_ - 1;
        return c;
    }

    void firstRow(std::int16_t* current, const std::int16_t* previous, const std::int16_t* older,
                  const int* partner, RandomState& random) const {
        for (int x = 0; x < kWidth; ++x) {
            current[x] = static_cast<std::int16_t>(
                partner[x] == 0 ? filtered(previous + x, random)
                                : fold((partner[x] < x ? current : older)[partner[x]]));
        }
    }

    void makeRow(std::int16_t* current, const std::int16_t* previous, const std::int16_t* older,
                 const PartnerRuns& runs, RandomState& random) const {
        for (const PartnerRun& g : runs) {
            if (g.p == 0) {
                for (int x = g.x; x < g.x + g.n; ++x)
                    current[x] = static_cast<std::int16_t>(filtered(previous + x, random));
            } else if (g.p >= g.x) {
                std::memcpy(current + g.x, older + g.p, sizeof *current * g.n);
            } else {
                repeatFromTheLeft(current, g.x, g.n, g.p);
            }
        }
    }

    // Each output byte written once, a 4-bit one with both its columns (the
    // width is even).
    template <int Bits>
    static void store(const std::int16_t* current, std::uint8_t* out) {
        if constexpr (Bits == 8) {
            for (int x = 0; x < kWidth; ++x) out[x] = static_cast<std::uint8_t>(current[x]);
        } else {
            for (int x = 0; x < kWidth; x += 2)
                out[x / 2] =
                    static_cast<std::uint8_t>((current[x] & 0x0F) << 4 | (current[x + 1] & 0x0F));
        }
    }

    GenerationParameters p_;
    int colorCount_;
    std::vector<std::vector<int>> partners_;
    std::vector<PartnerRuns> runs_;
    std::vector<std::int16_t> cells_;
    int hs_;
};

void BM_FilterFloor(benchmark::State& state) {
    const DibPtr depth = depthPicture();
    std::int16_t colorCount = static_cast<std::int16_t>(state.range(0));
    RandomState random = initialRandomState();
    const FilterSetup setup = filterSetup(colorCount, random);
    const DibPtr made =
        makeFilterStereogram(setup, *depth, kDepthWidth, kDepthHeight, kWidth, kHeight);
    FilterFloor floorRun(setup.params, colorCount, sourceOf(*depth, setup.params, 100));
    PackedDib out(made->size());
    std::copy(made->data(), made->data() + dibBitsOffset(*made), out.data());
    const bool eight = dibBitCount(*made) == 8;
    const auto make = [&](RandomState& r) {
        eight ? floorRun.make<8>(out, r) : floorRun.make<4>(out, r);
    };
    RandomState check = initialRandomState();
    make(check);
    if (!samePictures(out, *made)) {
        state.SkipWithError("the floor does not make the generator's picture");
        return;
    }
    for (auto _ : state) {
        make(random);
        benchmark::DoNotOptimize(out.data());
    }
    perPixel(state);
}
BENCHMARK(BM_FilterFloor)->Arg(200)->Arg(16)->Unit(benchmark::kMillisecond);

DibPtr texture(int bits) {
    DibPtr dib = allocDib4(100, 100);
    dibPut16(*dib, kBitCountField, static_cast<std::uint16_t>(bits));
    for (int y = 0; y < 100; ++y) {
        std::uint8_t* row = dibBits(*dib) + y * dibRowBytes(100, bits);
        for (int x = 0; x < 100; ++x)
            setPixel(row, bits, x, (x * 7 + y * 3) % (bits == 8 ? 256 : 16));
    }
    return dib;
}

TextureSetup textureSetup(const PackedDib& tile) {
    TextureSetup setup;
    setup.texture = &tile;
    setup.params.textureStereoBase = 100;
    setup.params.textureAdjust = 1;
    setup.params.depthAndMarks = 11;
    return setup;
}

void BM_TextureStereogram(benchmark::State& state) {
    const DibPtr depth = depthPicture();
    const DibPtr tile = texture(static_cast<int>(state.range(0)));
    const TextureSetup setup = textureSetup(*tile);
    for (auto _ : state) {
        DibPtr out =
            makeTextureStereogram(setup, *depth, kDepthWidth, kDepthHeight, kWidth, kHeight);
        benchmark::DoNotOptimize(out->data());
    }
    perPixel(state);
}
BENCHMARK(BM_TextureStereogram)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

// The texture column every output column shows for each source row: its
// partner's, or beyond the base that of the column `adjust` to its left,
// or its own tiled column.
std::vector<std::vector<std::uint16_t>> textureColumnTable(const DepthSource& source, int adjust) {
    std::vector<std::vector<std::uint16_t>> table;
    for (const std::vector<int>& partner : partnerTable(source)) {
        std::vector<std::uint16_t> column(kWidth);
        for (int x = 0; x < kWidth; ++x) {
            int from = x;
            if (partner[x] != 0) {
                from = partner[x];
            } else if (x > source.stereoBase && x - adjust >= 0) {
                from = x - adjust;
            }
            column[x] = static_cast<std::uint16_t>(from < x ? column[from] : from % 100);
        }
        table.push_back(std::move(column));
    }
    return table;
}

// The tile's colour indices, one byte each, row by row.
std::vector<std::vector<std::uint8_t>> tileIndices(const PackedDib& tile, int bits) {
    std::vector<std::vector<std::uint8_t>> rows(100, std::vector<std::uint8_t>(100));
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            rows[y][x] = static_cast<std::uint8_t>(
                pixelAt(dibBits(tile) + y * dibRowBytes(100, bits), bits, x));
    }
    return rows;
}

// The texture generator's work without its partner search: the texture
// column of every output column of every source row is handed to it (in
// 16 bits, as the generator holds one row of them: the whole table is read
// from memory once a picture), and the tile's indices one byte each, so
// each output pixel is one texel read and each output byte one write, two
// nibbles packed at once in a 4-bit row (the width is even).
template <int Bits>
void makeTextureFloor(PackedDib& out, const std::vector<std::vector<std::uint8_t>>& tile,
                      const std::vector<std::vector<std::uint16_t>>& columns, int stereoBase) {
    const int rowBytes = dibRowBytes(kWidth, Bits);
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* texels = tile[y % 100].data();
        const std::uint16_t* column = columns[sourceRowOf(y, kHeight, kDepthHeight)].data();
        std::uint8_t* row = dibBits(out) + y * rowBytes;
        if constexpr (Bits == 8) {
            for (int x = 0; x < kWidth; ++x) row[x] = texels[column[x]];
        } else {
            for (int x = 0; x < kWidth; x += 2)
                row[x / 2] =
                    static_cast<std::uint8_t>(texels[column[x]] << 4 | texels[column[x + 1]]);
        }
    }
    stampAlignmentMarks(out, stereoBase);
}

void BM_TextureFloor(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const DibPtr depth = depthPicture();
    const DibPtr tile = texture(bits);
    const TextureSetup setup = textureSetup(*tile);
    const DibPtr made =
        makeTextureStereogram(setup, *depth, kDepthWidth, kDepthHeight, kWidth, kHeight);
    const auto columns = textureColumnTable(sourceOf(*depth, setup.params, 100), 1);
    const auto indices = tileIndices(*tile, bits);
    PackedDib out(made->size());
    std::copy(made->data(), made->data() + dibBitsOffset(*made), out.data());
    const auto make = [&] {
        bits == 8 ? makeTextureFloor<8>(out, indices, columns, 100)
                  : makeTextureFloor<4>(out, indices, columns, 100);
    };
    make();
    if (!samePictures(out, *made)) {
        state.SkipWithError("the floor does not make the generator's picture");
        return;
    }
    for (auto _ : state) {
        make();
        benchmark::DoNotOptimize(out.data());
    }
    perPixel(state);
}
BENCHMARK(BM_TextureFloor)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
