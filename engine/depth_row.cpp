#include "engine/depth_row.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/generation_parameters.h"
#include "engine/pixel_rows.h"

PartnerRow::PartnerRow(int width, int sourceWidth)
    : width(width),
      sourceWidth(std::max(sourceWidth, 0)),
      firstColumn(this->sourceWidth + 1),
      depth(width),
      partner(width),
      targetDepth(width),
      sourceDepth(width) {
    shifts.reserve(std::max(width, 1));
    runs.slots.resize(width);
    for (int p = 1; p <= this->sourceWidth; ++p) firstColumn[p] = p * width / this->sourceWidth;
}

bool depthBitmapCovers(const PackedDib& depth, int ws, int hs) {
    if (ws <= 0 || hs <= 0 || dibHeaderSize(depth) < kCoreHeaderSize) return false;
    const std::uint64_t rows = static_cast<std::uint64_t>(dibRowBytes(ws, 4)) * hs;
    return dibBitsOffset(depth) + rows <= depth.size();
}

const std::uint8_t* depthBitmapRow(const PackedDib& depth, int ws, int s) {
    return dibBits(depth) + static_cast<std::size_t>(s) * dibRowBytes(ws, 4);
}

namespace {

// Which lane of a word of lanes `bits` wide that holds a bit of difference
// comes first in memory.
int firstDifferentLane(std::uint64_t difference, int bits) {
    const bool little = std::endian::native == std::endian::little;
    return (little ? std::countr_zero(difference) : std::countl_zero(difference)) / bits;
}

// The first pixel from p on that does not hold v, p - 1 holding it. Bytes
// whose two pixels both hold v are passed whole, eight at a time where the
// row has them.
int endOfValue(const std::uint8_t* source, int p, int sourceWidth, int v) {
    if (p & 1) {
        if (p == sourceWidth || nibbleAt(source, p) != v) return p;
        ++p;
    }
    const int pair = v * 0x11;
    const std::uint64_t pairs = 0x0101010101010101u * static_cast<std::uint64_t>(pair);
    for (std::uint64_t w; p + 16 <= sourceWidth; p += 16) {
        std::memcpy(&w, source + (p >> 1), sizeof w);
        if (w != pairs) {
            p += 2 * firstDifferentLane(w ^ pairs, 8);
            break;
        }
    }
    while (p + 1 < sourceWidth && source[p >> 1] == pair) p += 2;
    return p < sourceWidth && nibbleAt(source, p) == v ? p + 1 : p;
}

// Pixels of equal value are spread as one run, so that the column where a
// pixel starts is looked up only where the value changes, and once: a run
// starts where the one before ended. Pixels that show no column give no
// run.
void spreadShifts(PartnerRow& row, const std::uint8_t* source, int m) {
    const int sourceWidth = row.sourceWidth, width = row.width;
    const int* firstColumn = row.firstColumn.data();
    row.shifts.clear();
    if (sourceWidth == 0) row.shifts.push_back(ShiftRun{0, width, 0});
    for (int p0 = 0, first = 0; p0 < sourceWidth;) {
        const int v = nibbleAt(source, p0);
        const int p1 = endOfValue(source, p0 + 1, sourceWidth, v);
        const int end = firstColumn[p1];
        if (first < end) row.shifts.push_back(ShiftRun{first, end, m * (15 - v)});
        p0 = p1;
        first = end;
    }
}

void shiftsFromDepth(PartnerRow& row) {
    const int* depth = row.depth.data();
    row.shifts.clear();
    for (int x0 = 0; x0 < row.width;) {
        int x1 = x0 + 1;
        while (x1 < row.width && depth[x1] == depth[x0]) ++x1;
        row.shifts.push_back(ShiftRun{x0, x1, depth[x0]});
        x0 = x1;
    }
}

}  // namespace

void spreadDepthRow(PartnerRow& row, const std::uint8_t* source, int m) {
    spreadShifts(row, source, m);
    for (const ShiftRun& r : row.shifts)
        std::fill(row.depth.begin() + r.first, row.depth.begin() + r.end, r.shift);
}

namespace {

// The arrays of one row, held apart from the row so that storing into one
// is not taken for a change of the width or of another array.
struct LinkArrays {
    explicit LinkArrays(PartnerRow& row)
        : width(row.width),
          shifts(row.shifts.data()),
          shiftCount(row.shifts.size()),
          partner(row.partner.data()),
          targetDepth(row.targetDepth.data()),
          sourceDepth(row.sourceDepth.data()),
          runs(row.runs.slots.data()) {}

    const int width;
    const ShiftRun* const shifts;
    const std::size_t shiftCount;
    int* const partner;
    std::int16_t* const targetDepth;
    std::int16_t* const sourceDepth;
    PartnerRun* const runs;
};

// A run of columns x0 .. x1 - 1 of one shift, in which column x claims
// target x + toTarget to repeat source x + toSource. Within a run the
// targets differ and so do the sources, so no column of it reads what
// another wrote: the run is cut where its targets and sources leave the
// row instead of every column being tested.
struct Run {
    int toTarget, toSource;
    int first;    // from here the target lies in the row
    int inRow;    // from here the source does too
    int pastRow;  // from here the source lies beyond the row, or the target
};

Run runOf(int x0, int x1, int toTarget, int toSource, int width) {
    const int first = std::max(x0, -toTarget),
              end = std::max(first, std::min(x1, width - toTarget));
    const int inRow = std::clamp(-toSource, first, end);
    return Run{toTarget, toSource, first, inRow, std::clamp(width - toSource, inRow, end)};
}

// a where mask is all ones, b where it is 0.
int masked(int mask, int a, int b) {
    return (a & mask) | (b & ~mask);
}

// The claims of a run whose sources lie before column 0 take their targets
// unopposed. The others take target and source where shift d is nearer
// than anything linked to either yet, chosen by a mask rather than a
// branch: which columns are claimed follows the picture, not a pattern the
// processor could learn.
void claimRun(const LinkArrays& a, const Run& r, std::int16_t d) {
    std::fill(a.targetDepth + r.first + r.toTarget, a.targetDepth + r.inRow + r.toTarget, d);
    for (int x = r.inRow; x < r.pastRow; ++x) {
        const int t = x + r.toTarget, f = x + r.toSource;
        const int nearer = -((a.sourceDepth[f] < d) & (a.targetDepth[t] < d));
        a.sourceDepth[f] = static_cast<std::int16_t>(masked(nearer, d, a.sourceDepth[f]));
        a.targetDepth[t] = static_cast<std::int16_t>(masked(nearer, d, a.targetDepth[t]));
    }
}

// Claims for each run of equal shift, left to right; a run of shift d
// claims targets 2h - d columns to the right of its sources in parallel
// viewing, 2h + d in cross viewing. Shifts are taken in 16 bits, as the
// arrays hold them (a depth multiplier gives at most 15 x 10), so the
// partners worked out from those arrays are those of the claims made.
void claimAll(const LinkArrays& a, int h, bool cross) {
    for (std::size_t i = 0; i < a.shiftCount; ++i) {
        const ShiftRun& s = a.shifts[i];
        const auto d = static_cast<std::int16_t>(s.shift);
        const int toTarget = cross ? (d - d / 2) + h : h - (d - d / 2);
        claimRun(
            a, runOf(s.first, s.end, toTarget, toTarget - (cross ? 2 * h + d : 2 * h - d), a.width),
            d);
    }
}

// The first column from t on whose last claim was not of shift d, four
// columns compared at a time, as one word.
int endOfDepth(const std::int16_t* depth, int t, int width, std::int16_t d) {
    const std::uint64_t four = 0x0001000100010001u * static_cast<std::uint16_t>(d);
    for (std::uint64_t w; t + 4 <= width; t += 4) {
        std::memcpy(&w, depth + t, sizeof w);
        if (w != four) return t + firstDifferentLane(w ^ four, 16);
    }
    while (t < width && depth[t] == d) ++t;
    return t;
}

// A target's partner is the source of the last claim it took, 2h - d to
// its left for a claim of shift d: the first claim on a target holds
// unless a nearer one comes, and a claim from before column 0 leaves it
// without one (as does a link to column 0). So the partners run on as
// long as the shift of that claim stays the same, and the runs are made
// from those stretches of targets, with the partners, without a look at
// every partner.
int parallelPartners(const LinkArrays& a, int h) {
    const std::int16_t* depth = a.targetDepth;
    PartnerRun* runs = a.runs;
    int count = 0;
    for (int t0 = 0, width = a.width; t0 < width;) {
        const std::int16_t d = depth[t0];
        const int t1 = endOfDepth(depth, t0 + 1, width, d);
        // Partners t - 2h + d from the first target at which that is 1.
        const int linked = d < 0 ? t1 : std::clamp(2 * h - d + 1, t0, t1);
        if (t0 < linked) {
            if (count > 0 && runs[count - 1].p == 0) {
                runs[count - 1].n += linked - t0;
            } else {
                runs[count++] = PartnerRun{t0, linked - t0, 0};
            }
        }
        if (linked < t1) runs[count++] = PartnerRun{linked, t1 - linked, linked + d - 2 * h};
        t0 = t1;
    }
    return count;
}

// The link is kept at the source: a later claim on the same source
// replaces an earlier one, and a target linked from several sources takes
// the rightmost.
void crossPartners(const LinkArrays& a, int h) {
    std::fill(a.partner, a.partner + a.width, 0);
    for (int f = 0; f < a.width; ++f) {
        const int t = f + 2 * h + a.sourceDepth[f];
        if (a.sourceDepth[f] >= 0 && t > 0) a.partner[t] = f;
    }
}

// Before the first claim every column holds -1, below shift 0, the
// farthest a claim can take a column with.
void linkShifts(PartnerRow& row, int viewingMethod, int stereoBase) {
    const LinkArrays arrays(row);
    std::fill(arrays.targetDepth, arrays.targetDepth + row.width, -1);
    std::fill(arrays.sourceDepth, arrays.sourceDepth + row.width, -1);
    const int h = stereoBase / 2;
    const bool cross = viewingMethod == kViewCross;
    claimAll(arrays, h, cross);
    if (cross) {
        crossPartners(arrays, h);
        findPartnerRuns(row.partner, row.runs);
    } else {
        row.runs.count = parallelPartners(arrays, h);
    }
}

}  // namespace

void findPartners(PartnerRow& row, int viewingMethod, int stereoBase) {
    shiftsFromDepth(row);
    linkShifts(row, viewingMethod, stereoBase);
}

void buildPartners(PartnerRow& row, const DepthSource& source, int s) {
    spreadShifts(row, depthBitmapRow(*source.bitmap, source.ws, s), source.m);
    linkShifts(row, source.viewingMethod, source.stereoBase);
}

bool sameSourceRows(const DepthSource& source, int a, int b) {
    if (a < 0 || b < 0) return false;
    return std::memcmp(depthBitmapRow(*source.bitmap, source.ws, a),
                       depthBitmapRow(*source.bitmap, source.ws, b),
                       static_cast<std::size_t>(dibRowBytes(source.ws, 4))) == 0;
}

std::vector<int> columnPartners(const DepthSource& source, int s, int width) {
    PartnerRow row(width, source.ws);
    buildPartners(row, source, s);
    return partnersOfRuns(row.runs, width);
}

int firstOutputRow(int s, int h, int hs) {
    return s * h / hs;
}

int sourceRowOf(int y, int h, int hs) {
    return ((y + 1) * hs + h - 1) / h - 1;
}

void findPartnerRuns(const std::vector<int>& partner, PartnerRuns& runs) {
    const int width = static_cast<int>(partner.size());
    if (runs.slots.size() < static_cast<std::size_t>(width))
        runs.slots.resize(static_cast<std::size_t>(width));
    PartnerRun* out = runs.slots.data();
    const int* p = partner.data();
    int count = 0;
    for (int x = 0; x < width;) {
        int n = 1;
        if (p[x] != 0) {
            while (x + n < width && p[x + n] == p[x] + n) ++n;
        } else {
            while (x + n < width && p[x + n] == 0) ++n;
        }
        out[count++] = {x, n, p[x]};
        x += n;
    }
    runs.count = count;
}

std::vector<int> partnersOfRuns(const PartnerRuns& runs, int width) {
    std::vector<int> partner(width);
    for (const PartnerRun& run : runs) {
        if (run.p == 0) continue;
        for (int i = 0; i < run.n; ++i) partner[run.x + i] = run.p + i;
    }
    return partner;
}
