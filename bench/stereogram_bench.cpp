// Generation of a 1600 x 1200 stereogram from a 640 x 480 depth bitmap, in
// nanoseconds per output pixel, each beside a floor: a loop that does only
// the bare per-pixel work of its generator over the same number of pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/dib.h"
#include "engine/pixel_rows.h"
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

void BM_FilterStereogram(benchmark::State& state) {
    const DibPtr depth = depthPicture();
    std::int16_t colorCount = static_cast<std::int16_t>(state.range(0));
    FilterSetup setup;
    setup.params = filterParameters();
    setup.colorCount = &colorCount;
    setup.fillPalette = [&](PackedDib& dib) {
        if (colorCount <= 16) return;
        dibPut16(dib, kBitCountField, 8);
        dibPut32(dib, kColorsUsedField, colorCount);
    };
    RandomState random = initialRandomState();
    setup.random = &random;
    for (auto _ : state) {
        DibPtr out =
            makeFilterStereogram(setup, *depth, kDepthWidth, kDepthHeight, kWidth, kHeight);
        benchmark::DoNotOptimize(out->data());
    }
    perPixel(state);
}
BENCHMARK(BM_FilterStereogram)->Arg(200)->Arg(16)->Unit(benchmark::kMillisecond);

// Every pixel through the five weights of the row below, the divisor and a
// cheap random term, folded into the palette.
void BM_FilterFloor(benchmark::State& state) {
    const int colorCount = static_cast<int>(state.range(0));
    const GenerationParameters p = filterParameters();
    volatile int divisorSource = p.divisor;
    const int divisor = divisorSource;
    std::vector<std::int16_t> previous(kWidth + 4, 1), current(kWidth + 4, 0);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    std::uint32_t seed = 12345;
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            const std::int16_t* b = previous.data() + 2;
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int q = static_cast<int>(seed >> 30);
                const int sum = static_cast<std::int16_t>(
                    p.weight1 * b[x - 2] + p.weight2 * b[x - 1] + p.weight3 * b[x] +
                    p.weight4 * b[x + 1] + p.weight5 * b[x + 2]);
                int c = q + sum / divisor + p.increment;
                if (c > colorCount - 1) c = 0;
                current[x + 2] = static_cast<std::int16_t>(c);
            }
            writeRow(out.data() + y * kWidth, colorCount > 16 ? 8 : 4, current.data() + 2, kWidth);
            previous.swap(current);
        }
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

void BM_TextureStereogram(benchmark::State& state) {
    const DibPtr depth = depthPicture();
    const DibPtr tile = texture(static_cast<int>(state.range(0)));
    TextureSetup setup;
    setup.texture = tile.get();
    setup.params.textureStereoBase = 100;
    setup.params.textureAdjust = 1;
    setup.params.depthAndMarks = 11;
    for (auto _ : state) {
        DibPtr out =
            makeTextureStereogram(setup, *depth, kDepthWidth, kDepthHeight, kWidth, kHeight);
        benchmark::DoNotOptimize(out->data());
    }
    perPixel(state);
}
BENCHMARK(BM_TextureStereogram)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

// Every pixel copied from a precomputed column of the texture row.
void BM_TextureFloor(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const DibPtr tile = texture(bits);
    std::vector<int> column(kWidth);
    for (int x = 0; x < kWidth; ++x) column[x] = (x * 13) % 100;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            const std::uint8_t* source = dibBits(*tile) + (y % 100) * dibRowBytes(100, bits);
            std::uint8_t* row = out.data() + y * kWidth;
            if (bits == 8) {
                for (int x = 0; x < kWidth; ++x) row[x] = source[column[x]];
            } else {
                for (int x = 0; x < kWidth; x += 2) {
                    row[x / 2] = static_cast<std::uint8_t>((nibbleAt(source, column[x]) << 4) |
                                                           nibbleAt(source, column[x + 1]));
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
    perPixel(state);
}
BENCHMARK(BM_TextureFloor)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
