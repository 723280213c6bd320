#include "engine/depth_row.h"

#include <algorithm>
#include <cstring>

#include "engine/generation_parameters.h"
#include "engine/pixel_rows.h"

PartnerRow::PartnerRow(int width, int sourceWidth)
    : width(width),
      sourceWidth(std::max(sourceWidth, 0)),
      depth(width),
      partner(width),
      targetDepth(width),
      sourceDepth(width),
      link(width) {
    shifts.reserve(std::max(width, 1));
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

// The first pixel from p on that does not hold v, p - 1 holding it. Bytes
// whose two pixels both hold v are passed whole.
int endOfValue(const std::uint8_t* source, int p, int sourceWidth, int v) {
    if (p & 1) {
        if (p == sourceWidth || nibbleAt(source, p) != v) return p;
        ++p;
    }
    const int pair = v * 0x11;
    while (p + 1 < sourceWidth && source[p >> 1] == pair) p += 2;
    return p < sourceWidth && nibbleAt(source, p) == v ? p + 1 : p;
}

// Pixels of equal value are spread as one run, so that the column where a
// pixel starts is worked out only where the value changes, and once: a run
// starts where the one before ended. Pixels that show no column give no
// run.
void spreadShifts(PartnerRow& row, const std::uint8_t* source, int m) {
    const int sourceWidth = row.sourceWidth, width = row.width;
    row.shifts.clear();
    if (sourceWidth == 0) row.shifts.push_back(ShiftRun{0, width, 0});
    for (int p0 = 0, first = 0; p0 < sourceWidth;) {
        const int v = nibbleAt(source, p0);
        const int p1 = endOfValue(source, p0 + 1, sourceWidth, v);
        const int end = p1 * width / sourceWidth;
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
          link(row.link.data()) {}

    const int width;
    const ShiftRun* const shifts;
    const std::size_t shiftCount;
    int* const partner;
    int* const targetDepth;
    int* const sourceDepth;
    int* const link;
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

// All ones when shift d is nearer than anything linked to target t or from
// source f yet, and both are now taken at d; 0 when not. Stored either way
// and chosen by mask, not by a branch: which columns are claimed follows
// the picture, not a pattern the processor could learn.
int nearer(const LinkArrays& a, int t, int f, int d) {
    const int mask = -static_cast<int>((a.sourceDepth[f] < d) & (a.targetDepth[t] < d));
    a.sourceDepth[f] = masked(mask, d, a.sourceDepth[f]);
    a.targetDepth[t] = masked(mask, d, a.targetDepth[t]);
    return mask;
}

// Calls linkRun(x0, x1, d) for each run of equal shift d, left to right.
template <typename LinkRun>
void forEachRun(const LinkArrays& a, LinkRun&& linkRun) {
    for (std::size_t i = 0; i < a.shiftCount; ++i)
        linkRun(a.shifts[i].first, a.shifts[i].end, a.shifts[i].shift);
}

// Column t is to repeat column f. The link is stored at the target and is
// its partner (a link to column 0 counting as none): the first claim on a
// target holds unless a nearer one comes, and a claim from before column 0
// takes the target without one.
void findParallelPartners(const LinkArrays& a, int h) {
    forEachRun(a, [&](int x0, int x1, int d) {
        const Run r = runOf(x0, x1, h - (d - d / 2), d / 2 - h, a.width);
        for (int x = r.first; x < r.inRow; ++x) {
            a.partner[x + r.toTarget] = 0;
            a.targetDepth[x + r.toTarget] = d;
        }
        for (int x = r.inRow; x < r.pastRow; ++x) {
            const int t = x + r.toTarget, f = x + r.toSource;
            a.partner[t] = masked(nearer(a, t, f, d), f, a.partner[t]);
        }
    });
}

// Here the link is stored at the source: a later claim on the same source
// replaces an earlier one, and a target linked from several sources takes
// the rightmost.
void findCrossPartners(const LinkArrays& a, int h) {
    std::fill(a.link, a.link + a.width, 0);
    forEachRun(a, [&](int x0, int x1, int d) {
        const Run r = runOf(x0, x1, (d - d / 2) + h, -d / 2 - h, a.width);
        for (int x = r.first; x < r.inRow; ++x) a.targetDepth[x + r.toTarget] = d;
        for (int x = r.inRow; x < r.pastRow; ++x) {
            const int t = x + r.toTarget, f = x + r.toSource;
            a.link[f] = masked(nearer(a, t, f, d), t, a.link[f]);
        }
    });
    for (int c = 0; c < a.width; ++c) {
        if (a.link[c] > 0) a.partner[a.link[c]] = c;
    }
}

void linkShifts(PartnerRow& row, int viewingMethod, int stereoBase) {
    const LinkArrays arrays(row);
    std::fill(arrays.targetDepth, arrays.targetDepth + row.width, -1);
    std::fill(arrays.sourceDepth, arrays.sourceDepth + row.width, -1);
    std::fill(arrays.partner, arrays.partner + row.width, 0);
    const int h = stereoBase / 2;
    if (viewingMethod == kViewCross) {
        findCrossPartners(arrays, h);
    } else {
        findParallelPartners(arrays, h);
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
    return row.partner;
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
        if (p[x] != 0)
            while (x + n < width && p[x + n] == p[x] + n) ++n;
        out[count++] = {x, n, p[x]};
        x += n;
    }
    runs.count = count;
}
