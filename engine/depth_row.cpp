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
      targets(width),
      sources(width),
      freshTargets(static_cast<std::size_t>(width) + 2),
      freshSources(static_cast<std::size_t>(width) + 2) {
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

Stretches::Stretches(int width) : items(static_cast<std::size_t>(width) + 3) {
    clear();
}

void Stretches::clear() {
    count = 0;
    front = 0;
    closeList();
}

// Column front starts the one stretch of columns without a claim, which
// runs on past every column (so a walk needs no test for the end).
void Stretches::closeList() {
    items[count] = Stretch{front, -1};
    items[count + 1] = Stretch{kPastEveryColumn, -1};
}

// The stretch that holds column p: the last one if p lies at or past
// front. Changes come near front, so the search starts there.
int Stretches::at(int p) const {
    int k = count;
    while (items[k].begin > p) --k;
    return k;
}

// Equal neighbours are one stretch.
void Stretches::append(int begin, int shift) {
    if (count > 0 && items[count - 1].shift == shift) return;
    items[count++] = Stretch{begin, shift};
}

// Columns from p on take the stretches of fresh (the first one beginning
// at p) up to column newFront.
void Stretches::replaceFrom(int p, const std::vector<Stretch>& fresh, int n, int newFront) {
    const int k = at(p);
    if (k == count) {
        if (p > front) append(front, -1);
    } else {
        count = items[k].begin == p ? k : k + 1;
    }
    for (int i = 0; i < n; ++i) append(fresh[i].begin, fresh[i].shift);
    front = newFront;
    closeList();
}

// The stretches end at column p, which stretch k holds.
void Stretches::cut(int k, int p) {
    if (k == count) return;
    count = items[k].begin == p ? k : k + 1;
    front = p;
    closeList();
}

// Columns begin .. end - 1, all at or past front, take shift.
void Stretches::extend(int begin, int end, int shift) {
    if (begin > front) append(front, -1);
    append(begin, shift);
    front = end;
    closeList();
}

namespace {

// After a change up to column p, the stretches from stretch k on as they
// were past p.
int keepPast(const Stretches& s, int k, int p, std::vector<Stretch>& fresh, int n) {
    for (; k < s.count; ++k) fresh[n++] = Stretch{std::max(s.items[k].begin, p), s.items[k].shift};
    return n;
}

// A run of columns x0 .. x1 - 1 of one shift, in which column x claims
// target x + toTarget to repeat source x + toSource. Within a run the
// targets differ and so do the sources, so no column of it reads what
// another wrote: the run is cut where its targets and sources leave the
// row, and claims the columns between as a whole.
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

// Targets a .. b - 1 take shift d whatever they held.
void claimUnopposed(PartnerRow& row, int a, int b, int d) {
    if (a >= b) return;
    Stretches& targets = row.targets;
    std::vector<Stretch>& fresh = row.freshTargets;
    fresh[0] = Stretch{a, d};
    const int n = keepPast(targets, targets.at(b), b, fresh, 1);
    targets.replaceFrom(a, fresh, n, std::max(targets.front, b));
}

// Columns x0 .. x1 - 1 of a run of shift d take target and source where d
// is nearer than what either holds, the run's targets offset tt from its
// columns and its sources ts. The stretches of targets and of sources are
// walked side by side.
void claimAmongClaims(PartnerRow& row, int x0, int x1, int tt, int ts, int d) {
    Stretches &targets = row.targets, &sources = row.sources;
    std::vector<Stretch>&freshTargets = row.freshTargets, &freshSources = row.freshSources;
    int kt = targets.at(x0 + tt), ks = sources.at(x0 + ts), n = 0;
    for (int x = x0; x < x1; ++n) {
        const int targetEnd = targets.items[kt + 1].begin - tt,
                  sourceEnd = sources.items[ks + 1].begin - ts;
        const int vt = targets.items[kt].shift, vs = sources.items[ks].shift;
        const bool nearer = vt < d && vs < d;
        freshTargets[n] = Stretch{x + tt, nearer ? d : vt};
        freshSources[n] = Stretch{x + ts, nearer ? d : vs};
        x = std::min({x1, targetEnd, sourceEnd});
        if (x == targetEnd) ++kt;
        if (x == sourceEnd) ++ks;
    }
    const int nt = keepPast(targets, kt, x1 + tt, freshTargets, n),
              ns = keepPast(sources, ks, x1 + ts, freshSources, n);
    targets.replaceFrom(x0 + tt, freshTargets, nt, std::max(targets.front, x1 + tt));
    sources.replaceFrom(x0 + ts, freshSources, ns, std::max(sources.front, x1 + ts));
}

// The claims of a run's columns whose sources lie in the row. Where both
// target and source lie past what earlier runs claimed, every column
// takes them (unless d is below -1, the shift of no claim), as a whole.
// Only a run's first few columns, where a change of shift made it meet
// earlier claims, need more: mostly they meet one stretch of targets and
// one of sources, and are claimed, or not, all together.
void claimLinked(PartnerRow& row, const Run& r, int d) {
    const int x0 = r.inRow, n = r.pastRow - r.inRow, tt = r.toTarget, ts = r.toSource;
    const int a = x0 + tt, c = x0 + ts;
    if (n <= 0) return;
    Stretches &targets = row.targets, &sources = row.sources;
    int met = std::max({targets.front - a, sources.front - c, 0});
    if (met >= n) {
        claimAmongClaims(row, x0, x0 + n, tt, ts, d);
        return;
    }
    if (met > 0) {
        const int kt = targets.at(a), ks = sources.at(c);
        if (targets.items[kt + 1].begin < a + met || sources.items[ks + 1].begin < c + met) {
            claimAmongClaims(row, x0, x0 + met, tt, ts, d);
        } else if (targets.items[kt].shift < d && sources.items[ks].shift < d) {
            targets.cut(kt, a);
            sources.cut(ks, c);
            met = 0;
        }
    }
    if (d >= 0) {
        targets.extend(a + met, a + n, d);
        sources.extend(c + met, c + n, d);
    }
}

// Claims for each run of equal shift, left to right; a run of shift d
// claims targets 2h - d columns to the right of its sources in parallel
// viewing, 2h + d in cross viewing. A run whose sources lie before column
// 0 takes its targets unopposed. Shifts are taken in 16 bits (a depth
// multiplier gives at most 15 x 10), as every column by column search
// before held them.
void claimAll(PartnerRow& row, int h, bool cross) {
    row.targets.clear();
    row.sources.clear();
    for (const ShiftRun& s : row.shifts) {
        const auto d = static_cast<std::int16_t>(s.shift);
        const int toTarget = cross ? (d - d / 2) + h : h - (d - d / 2);
        const Run r =
            runOf(s.first, s.end, toTarget, toTarget - (cross ? 2 * h + d : 2 * h - d), row.width);
        claimUnopposed(row, r.first + toTarget, r.inRow + toTarget, d);
        claimLinked(row, r, d);
    }
}

// A target's partner is the source of the last claim it took, 2h - d to
// its left for a claim of shift d: the first claim on a target holds
// unless a nearer one comes, and a claim from before column 0 leaves it
// without one (as does a link to column 0). So the partners run on over
// each stretch of targets, and the runs are made from the stretches.
int parallelPartners(PartnerRow& row, int h) {
    const Stretches& targets = row.targets;
    PartnerRun* runs = row.runs.slots.data();
    int count = 0;
    for (int k = 0; k <= targets.count; ++k) {
        const int d = targets.items[k].shift, t0 = targets.items[k].begin,
                  t1 = std::min(targets.items[k + 1].begin, row.width);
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
    }
    return count;
}

// The link is kept at the source: a later claim on the same source
// replaces an earlier one, and a target linked from several sources takes
// the rightmost.
void crossPartners(PartnerRow& row, int h) {
    std::vector<int>& partner = row.partner;
    std::fill(partner.begin(), partner.end(), 0);
    const Stretches& sources = row.sources;
    for (int k = 0; k < sources.count; ++k) {
        const int d = sources.items[k].shift;
        for (int f = sources.items[k].begin; d >= 0 && f < sources.items[k + 1].begin; ++f) {
            const int t = f + 2 * h + d;
            if (t > 0) partner[t] = f;
        }
    }
    findPartnerRuns(partner, row.runs);
}

void linkShifts(PartnerRow& row, int viewingMethod, int stereoBase) {
    const int h = stereoBase / 2;
    const bool cross = viewingMethod == kViewCross;
    claimAll(row, h, cross);
    if (cross) {
        crossPartners(row, h);
    } else {
        row.runs.count = parallelPartners(row, h);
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
