// Recordings: what they write, that replaying them is exact, and that
// malformed metafiles stop cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/tests/test_bitmap.h"
#include "platform/gdi/tests/test_metafile.h"
#include "platform/gdi/wmf_file.h"
#include "tests/support/temp_folder.h"

using gdi_testing::TestBitmap;
using gdi_testing::Words;

namespace {

// A depth-picture-like drawing: nested solids, a wide line, a polygon,
// with pens and brushes made and deleted between the steps.
void drawScene(HDC dc) {
    // Each level insets both shapes, so later ones paint inside earlier ones: the ellipse spans x
    // 40 to 300 at level 0 and 100 to 240 at level 3. The order of drawing therefore shows in the
    // result.
    for (int level = 0; level < 4; ++level) {
        COLORREF c = RGB(level * 60, 255 - level * 60, 128);
        HGDIOBJ pen = CreatePen(PS_SOLID, 1, c), brush = CreateSolidBrush(c);
        HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
        Ellipse(dc, 40 + level * 20, 30 + level * 15, 300 - level * 20, 200 - level * 15);
        Rectangle(dc, 350 + level * 10, 50 + level * 10, 600 - level * 10, 400 - level * 10);
        // The previous pen and brush go back before the deletes, because GDI does not delete an
        // object that is still selected into a context.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    HGDIOBJ wide = CreatePen(PS_SOLID, 12, RGB(0, 0, 128));
    HGDIOBJ old = SelectObject(dc, wide);
    MoveTo(dc, 20, 460);
    LineTo(dc, 620, 300);
    POINT tri[] = {{100, 300}, {50, 450}, {250, 420}};
    Polygon(dc, tri, 3);
    SelectObject(dc, old);
    DeleteObject(wide);
}

// A white 160 x 120 bitmap through the 640 x 480 mapping.
struct Render {
    // The mode is set before the extents, since GDI ignores extents in its fixed-scale modes. 640
    // / 160 and 480 / 120 both give 4 logical units a pixel, so pixel (10, 10) shows logical (40,
    // 40); the pixel checks below rely on that.
    Render() : bitmap(160, 120) {
        SetMapMode(bitmap.dc(), MM_ANISOTROPIC);
        SetWindowExt(bitmap.dc(), 640, 480);
        SetViewportExt(bitmap.dc(), 160, 120);
    }
    TestBitmap bitmap;
    std::string art() const { return bitmap.art(); }
};

// Plays onto a fresh white bitmap each time, so two results can be compared without traces of an
// earlier playback. A failed playback is reported, but the picture is still returned.
std::string render(HMETAFILE mf) {
    Render r;
    EXPECT_TRUE(PlayMetaFile(r.bitmap.dc(), mf));
    return r.art();
}

// The same scene goes once straight to a bitmap and once through a recording. The recording must
// hold its own account of the pens and brushes, as drawScene has deleted them by the time it is
// played.
TEST(Recording, ReplaysExactlyWhatWasDrawnDirectly) {
    Render direct;
    drawScene(direct.bitmap.dc());
    HDC rec = CreateMetaFile(nullptr);
    drawScene(rec);
    HMETAFILE mf = CloseMetaFile(rec);
    ASSERT_NE(mf, nullptr);
    EXPECT_EQ(render(mf), direct.art());
    DeleteMetaFile(mf);
}

TEST(Recording, ReplaySaveReopenReplayGivesTheIdenticalBitmap) {
    HDC rec = CreateMetaFile(nullptr);
    drawScene(rec);
    HMETAFILE memory = CloseMetaFile(rec);
    std::string first = render(memory);

    // Replayed into a new recording, as every paint does, that one into a
    // third, whose bytes are written to a file as the program saves them.
    HDC again = CreateMetaFile(nullptr);
    PlayMetaFile(again, memory);
    HMETAFILE rerecorded = CloseMetaFile(again);
    HDC third = CreateMetaFile(nullptr);
    PlayMetaFile(third, rerecorded);
    HMETAFILE closed = CloseMetaFile(third);
    ASSERT_NE(closed, nullptr);
    // The call with no buffer only returns the size, which the second call then needs in full to
    // copy anything.
    std::vector<std::uint8_t> bytes(GetMetaFileBitsEx(closed, 0, nullptr));
    ASSERT_EQ(GetMetaFileBitsEx(closed, static_cast<UINT>(bytes.size()), bytes.data()),
              bytes.size());
    const TempFolder folder;
    const std::string path = folder.file("roundtrip.wmf");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before GetMetaFile opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    HMETAFILE reopened = GetMetaFile(path.c_str());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(render(reopened), first);
    // Equal bytes are a stricter check than equal bitmaps: at a quarter of the scale, small
    // differences in coordinates could vanish.
    EXPECT_EQ(gdi::findMetafile(reopened)->bytes, gdi::findMetafile(closed)->bytes);
    HMETAFILE fromBytes = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(render(fromBytes), first);
    for (HMETAFILE m : {memory, rerecorded, closed, reopened, fromBytes}) DeleteMetaFile(m);
}

// Playing two recordings into a third must give the same picture as playing them one after the
// other onto a bitmap. The shapes overlap, so a wrong order would show.
TEST(Recording, PlayingIntoARecordingAppends) {
    HDC a = CreateMetaFile(nullptr);
    SelectObject(a, GetStockObject(BLACK_BRUSH));
    Rectangle(a, 0, 0, 320, 240);
    HMETAFILE first = CloseMetaFile(a);
    HDC b = CreateMetaFile(nullptr);
    SelectObject(b, GetStockObject(GRAY_BRUSH));
    Ellipse(b, 200, 200, 640, 480);
    HMETAFILE second = CloseMetaFile(b);

    HDC both = CreateMetaFile(nullptr);
    PlayMetaFile(both, first);
    PlayMetaFile(both, second);
    HMETAFILE joined = CloseMetaFile(both);
    Render r;
    PlayMetaFile(r.bitmap.dc(), first);
    PlayMetaFile(r.bitmap.dc(), second);
    EXPECT_EQ(render(joined), r.art());
    for (HMETAFILE m : {first, second, joined}) DeleteMetaFile(m);
}

TEST(Recording, ForeignMappingDoesNotMoveWhatFollows) {
    // A metafile that sets its own window, appended to a recording and
    // followed by a shape of ours: ours stays in our mapping.
    HDC foreign = CreateMetaFile(nullptr);
    SetMapMode(foreign, MM_ANISOTROPIC);
    SetWindowOrg(foreign, 0, 0);
    // Ten times the window of Render: the rectangle of 3200 x 2400 below covers half of each side,
    // pixels 0 to 80 by 0 to 60.
    SetWindowExt(foreign, 6400, 4800);
    SelectObject(foreign, GetStockObject(BLACK_BRUSH));
    Rectangle(foreign, 0, 0, 3200, 2400);
    HMETAFILE f = CloseMetaFile(foreign);

    HDC picture = CreateMetaFile(nullptr);
    PlayMetaFile(picture, f);
    SelectObject(picture, GetStockObject(GRAY_BRUSH));
    // In our mapping this fills pixels 80 to 160 by 60 to 120. Had the foreign window stayed in
    // force, it would shrink to about 8 to 16 by 6 to 12, leaving (100, 80) white and covering
    // (10, 10) in gray.
    Rectangle(picture, 320, 240, 640, 480);
    HMETAFILE p = CloseMetaFile(picture);
    Render r;
    PlayMetaFile(r.bitmap.dc(), p);
    EXPECT_EQ(r.bitmap.at(10, 10), 0u);                    // foreign, quarter size
    EXPECT_EQ(r.bitmap.at(100, 80), RGB(128, 128, 128));   // ours, full scale
    EXPECT_EQ(GetMapMode(r.bitmap.dc()), MM_ANISOTROPIC);  // our context as it was
    // Replayed again and again, the wrapping does not nest deeper. (The
    // first copy may gain the deletion of objects the original left alive.)
    auto rerecord = [](HMETAFILE from) {
        HDC copy = CreateMetaFile(nullptr);
        PlayMetaFile(copy, from);
        return CloseMetaFile(copy);
    };
    // The comparison starts at the second copy, since the first may differ from its source; from
    // there on another pass must change no byte.
    HMETAFILE p2 = rerecord(p), p3 = rerecord(p2);
    EXPECT_EQ(gdi::findMetafile(p3)->bytes, gdi::findMetafile(p2)->bytes);
    EXPECT_EQ(render(p3), r.art());
    for (HMETAFILE m : {f, p, p2, p3}) DeleteMetaFile(m);
}

// Each turn makes, selects, uses and deletes one pen. If deletion did not give the slot back, the
// object count in the header would grow with the 500 turns instead of staying at two.
TEST(Recording, DeletedObjectsFreeTheirPlaceInTheTable) {
    HDC rec = CreateMetaFile(nullptr);
    for (int i = 0; i < 500; ++i) {
        HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(i, 0, 0));
        HGDIOBJ old = SelectObject(rec, pen);
        LineTo(rec, i, i);
        SelectObject(rec, old);
        DeleteObject(pen);
    }
    HMETAFILE mf = CloseMetaFile(rec);
    const auto& bytes = gdi::findMetafile(mf)->bytes;
    // Header: type 1, 9 words, version 0x300, objects at offset 10.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 1);
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 9);
    EXPECT_EQ(bytes[4] | bytes[5] << 8, 0x300);
    EXPECT_EQ(bytes[10] | bytes[11] << 8, 2);  // the stock pen and one of ours
    // The file's size is stored as 32 bits, low byte first, and counts 16-bit words, hence the
    // doubling before it is compared with the bytes.
    std::uint32_t words = bytes[6] | bytes[7] << 8 | bytes[8] << 16 | bytes[9] << 24;
    EXPECT_EQ(words * 2, bytes.size());
    DeleteMetaFile(mf);
}

// The program writes its files itself; a recording never makes one.
TEST(Recording, RecordingsAreKeptInMemoryOnly) {
    const TempFolder folder;
    const std::string path = folder.file("never.wmf");
    EXPECT_EQ(CreateMetaFile(path.c_str()), nullptr);
    // The refused CreateMetaFile must not have left a file behind, so opening the same path fails
    // too.
    EXPECT_EQ(GetMetaFile(path.c_str()), nullptr);
    EXPECT_FALSE(PlayMetaFile(nullptr, nullptr));
}

TEST(Recording, BitsAreGivenOnlyWholeAndOnlyForAMetafile) {
    HDC rec = CreateMetaFile(nullptr);
    Rectangle(rec, 0, 0, 10, 10);
    HMETAFILE mf = CloseMetaFile(rec);
    const UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    // 18 bytes are the 9 words of the header alone; a recording with a rectangle in it must be
    // longer.
    ASSERT_GT(size, 18u);
    // One byte more than needed, all filled with a marker. A metafile starts with the byte 1, so a
    // marker still at the front proves that nothing was copied, and one at the end that the copy
    // stopped at the metafile's size.
    std::vector<std::uint8_t> bytes(size + 1, 0xEE);
    EXPECT_EQ(GetMetaFileBitsEx(mf, size - 1, bytes.data()), 0u);
    EXPECT_EQ(bytes[0], 0xEE);  // nothing copied into a buffer too small
    EXPECT_EQ(GetMetaFileBitsEx(mf, size + 1, bytes.data()), size);
    EXPECT_EQ(bytes[size], 0xEE);
    EXPECT_EQ(GetMetaFileBitsEx(nullptr, size, bytes.data()), 0u);
    EXPECT_EQ(SetMetaFileBitsEx(size, nullptr), nullptr);
    EXPECT_EQ(SetMetaFileBitsEx(10, bytes.data()), nullptr);  // shorter than a header
    DeleteMetaFile(mf);
}

// A black rectangle over the top-left quarter, then the bad record, then a
// rectangle over everything that must never be drawn.
Words withBadRecord(std::uint16_t function, std::vector<std::uint16_t> params,
                    std::uint32_t claimed = 0) {
    Words m;
    // Parameters of a record are stored last argument first, so Rectangle(0, 0, 320, 240) becomes
    // {240, 320, 0, 0}.
    m.record(0x02FC, {0, 0, 0, 0});      // black brush, object 0
    m.record(0x012D, {0});               // select it
    m.record(0x041B, {240, 320, 0, 0});  // Rectangle(0, 0, 320, 240)
    // A nonzero claimed size is what the record says of its own length, whatever parameters really
    // follow; the cases use it for lengths too large and too small.
    m.record(function, params, claimed);
    m.record(0x041B, {480, 640, 0, 0});
    return m.eof();
}

// Each case is played twice on fresh bitmaps: through PlayMetaFile for the picture, then through
// playMetafile for the number of the record that stopped it. Pixel (10, 10) lies in the first
// rectangle, and (150, 110), logical (600, 440), only in the last.
TEST(Playback, MalformedRecordsStopPlaybackCleanly) {
    struct Case {
        const char* why;
        Words metafile;
    } cases[] = {
        {"record size past the end", withBadRecord(0x041B, {1, 2}, 0x7FFFFFFF)},
        {"record size below three words", withBadRecord(0x041B, {}, 2)},
        {"polygon count larger than its record", withBadRecord(0x0324, {0xFFFF, 1, 2})},
        {"polypolygon counts past the points", withBadRecord(0x0538, {2, 3, 0xFFFF, 0, 0})},
        {"text count past the record", withBadRecord(0x0521, {500, 0x4141})},
        {"select of an object index out of range", withBadRecord(0x012D, {7})},
        {"delete of an object index out of range", withBadRecord(0x01F0, {0xFFFF})},
        {"rectangle with too few parameters", withBadRecord(0x041B, {1, 2})},
        {"font record without its fields", withBadRecord(0x02FB, {16, 0})},
        {"palette count past the record", withBadRecord(0x00F7, {0x300, 900, 0, 0})},
        {"pen of a style no pen has", withBadRecord(0x02FA, {7, 1, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        HMETAFILE mf = c.metafile.make();
        ASSERT_NE(mf, nullptr) << c.why;
        Render r;
        EXPECT_FALSE(PlayMetaFile(r.bitmap.dc(), mf)) << c.why;
        EXPECT_EQ(r.bitmap.at(10, 10), 0u) << c.why << ": what came before is drawn";
        EXPECT_EQ(r.bitmap.at(150, 110), RGB(255, 255, 255)) << c.why << ": nothing after";
        std::size_t stoppedAt = 0;
        Render again;
        EXPECT_FALSE(gdi::playMetafile(again.bitmap.dc(), mf, &stoppedAt)) << c.why;
        // Brush, select and rectangle are records one to three, so the bad one is number four.
        EXPECT_EQ(stoppedAt, 4u) << c.why << ": the bad record is the fourth";
        DeleteMetaFile(mf);
    }
}

TEST(Playback, TheRecordThatEndsPlaybackIsNumberedFromOne) {
    auto rectangles = [](int count) {
        Words m;
        for (int i = 0; i < count; ++i) m.record(0x041B, {10, 10, 0, 0});
        return m;
    };
    Words cutShort = rectangles(2);
    // A record's size takes two words; with only the first one present, the reader runs out of
    // data before it knows the length.
    cutShort.w.push_back(5);  // two bytes of a third record's size
    struct Case {
        const char* why;
        Words metafile;
        // Zero stands for playback that reached the end, which includes data that simply runs out
        // between two records.
        std::size_t stoppedAt;
    } cases[] = {
        {"played to its end", rectangles(3).eof(), 0},
        {"ending without the end record", rectangles(3), 0},
        {"bad from the first record", rectangles(0).record(0x012D, {9}).eof(), 1},
        {"bad after five good ones", rectangles(5).record(0x0324, {0xFFFF}).eof(), 6},
        {"cut short in the third record", cutShort, 3},
    };
    for (const Case& c : cases) {
        HMETAFILE mf = c.metafile.make();
        ASSERT_NE(mf, nullptr) << c.why;
        Render r;
        // Starts at a value no case expects, so a successful playback has to write the zero
        // itself.
        std::size_t stoppedAt = 99;
        EXPECT_EQ(gdi::playMetafile(r.bitmap.dc(), mf, &stoppedAt), c.stoppedAt == 0) << c.why;
        EXPECT_EQ(stoppedAt, c.stoppedAt) << c.why;
        DeleteMetaFile(mf);
    }
    std::size_t stoppedAt = 99;
    // Zero is also reported here, so the number alone does not mean success; the return value
    // tells the two apart.
    EXPECT_FALSE(gdi::playMetafile(nullptr, nullptr, &stoppedAt));
    EXPECT_EQ(stoppedAt, 0u) << "nothing was played";
}

TEST(Playback, UnknownRecordsAndUndrawableBitmapsAreSkipped) {
    Words m = withBadRecord(0x0626, {1, 2, 3});  // an escape: skipped
    HMETAFILE mf = m.make();
    Render r;
    EXPECT_TRUE(PlayMetaFile(r.bitmap.dc(), mf));
    // Black here means the closing rectangle was drawn, so playback went on past the record it
    // skipped.
    EXPECT_EQ(r.bitmap.at(150, 110), 0u);
    DeleteMetaFile(mf);
}

TEST(Playback, HeadersThatAreNoMetafileAreRefused) {
    Words m;
    m.eof();
    m.w[0] = 3;  // type
    EXPECT_EQ(m.make(), nullptr);
    // The type is made valid again, so that the header size alone is the reason for refusal.
    m.w[0] = 1;
    m.w[1] = 12;  // header size
    EXPECT_EQ(m.make(), nullptr);
    EXPECT_EQ(gdi::metafileFromBytes(m.w.data(), 10), nullptr);  // cut short
}

TEST(WmfFile, PlaceableAndPlainFilesPlayAlike) {
    HDC rec = CreateMetaFile(nullptr);
    drawScene(rec);
    HMETAFILE mf = CloseMetaFile(rec);
    const auto& bytes = gdi::findMetafile(mf)->bytes;
    const TempFolder folder;
    const std::string plain = folder.file("plain.wmf"), placeable = folder.file("placeable.wmf");
    std::ofstream(plain, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::uint8_t header[22] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0,    0x80,
                                     0x02, 0xE0, 0x01, 0x60, 0, 0, 0, 0, 0, 0x11, 0x54};
    // The same metafile follows a 22-byte placeable header, so a difference between the two
    // pictures can only come from how that header is handled.
    std::ofstream out(placeable, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), 22);
    out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // This stream is a named variable and would stay open until the end of the test; closing it
    // puts all bytes in the file before it is read.
    out.close();
    Render a, b;
    EXPECT_TRUE(gdi::playWmfFile(a.bitmap.dc(), plain));
    EXPECT_TRUE(gdi::playWmfFile(b.bitmap.dc(), placeable));
    EXPECT_EQ(a.art(), render(mf));
    EXPECT_EQ(b.art(), a.art());
    // GetMetaFile itself reads plain metafiles only.
    EXPECT_EQ(GetMetaFile(placeable.c_str()), nullptr);
    DeleteMetaFile(mf);
}

TEST(Recording, StretchDIBitsBecomesOneRecordThatFillsTheSpace) {
    // A 2 x 1 8-bit DIB, black and red.
    std::vector<std::uint8_t> dib(40 + 8 + 4);
    BITMAPINFOHEADER h{40, 2, 1, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
    std::memcpy(dib.data(), &h, 40);
    // Colour entries are stored blue, green, red, so offset 2 within the entry is its red.
    dib[40 + 4 + 2] = 255;  // entry 1 red
    dib[49] = 1;
    HDC rec = CreateMetaFile(nullptr);
    StretchDIBits(rec, 0, 0, 640, 480, 0, 0, 2, 1, dib.data() + 48,
                  reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS, SRCCOPY);
    HMETAFILE mf = CloseMetaFile(rec);
    Render r;
    EXPECT_TRUE(PlayMetaFile(r.bitmap.dc(), mf));
    // Two source pixels over 160 columns give 80 each: column 79 is the last black one and 80 the
    // first red one.
    EXPECT_EQ(r.bitmap.at(79, 60), 0u);
    EXPECT_EQ(r.bitmap.at(80, 60), RGB(255, 0, 0));
    EXPECT_EQ(r.bitmap.at(159, 119), RGB(255, 0, 0));
    DeleteMetaFile(mf);
}

}  // namespace

namespace {

// tests/bad holds one malformed metafile per fault (made by
// tests/wmf/make-bad-wmf.py); each is refused or stops where its fault is.
TEST(Playback, EveryMalformedFileFailsCleanly) {
    std::string dir = std::string(VEXOLT_SOURCE_DIR) + "/tests/bad";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".wmf") continue;
        ++files;
        std::string name = entry.path().filename();
        Render r;
        EXPECT_FALSE(gdi::playWmfFile(r.bitmap.dc(), entry.path())) << name;
        // Loaded a second time only to learn which way it failed: null means the file was refused
        // outright, and then the whole bitmap must be white.
        HMETAFILE mf = gdi::loadWmfFile(entry.path());
        if (mf) {
            // It loaded: playback stopped after the rectangle at the start.
            EXPECT_EQ(r.bitmap.at(10, 10), 0u) << name;
            DeleteMetaFile(mf);
        }
        EXPECT_EQ(r.bitmap.at(150, 110), RGB(255, 255, 255)) << name;
    }
    // Without a minimum, an empty folder would let the test pass with nothing checked.
    EXPECT_GE(files, 10);
}

}  // namespace
