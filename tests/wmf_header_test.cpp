// The program's open command and the command-line tool take and refuse the
// same WMF files: one rule tells a placeable file and the metafile's type.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/tests/program_fixture.h"
#include "tests/support/temp_folder.h"
#include "tools/depth_input.h"

namespace {

namespace pt = platform_testing;
using Bytes = std::string;

constexpr char kWrongFormat[] = "ファイル形式が違います。";
constexpr WPARAM kOpenCommand = 11;

// A saved picture: the placeable header with the whole key, then a metafile
// of type 1.
Bytes savedPicture() {
    std::ifstream in(VEXOLT_SOURCE_DIR "/data/samples/domes.wmf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes withBytes(Bytes file, std::size_t at, const Bytes& bytes) {
    return file.replace(at, bytes.size(), bytes);
}

struct HeaderVariant {
    const char* why;
    Bytes (*make)(const Bytes& saved);
    bool opens;
};

const HeaderVariant kVariants[] = {
    {"placeable, as saved", [](const Bytes& s) { return s; }, true},
    {"plain", [](const Bytes& s) { return s.substr(22); }, true},
    // The first two bytes alone tell a placeable file; the rest of its
    // header is skipped unread.
    {"placeable, the key's high half zero",
     [](const Bytes& s) { return withBytes(s, 2, Bytes(2, '\0')); }, true},
    {"placeable, the rest of the header spoilt",
     [](const Bytes& s) { return withBytes(s, 2, Bytes(20, '\xEE')); }, true},
    {"the key's high half without its low half",
     [](const Bytes& s) { return withBytes(s, 0, Bytes(2, '\0')); }, false},
    {"plain, type 2", [](const Bytes& s) { return withBytes(s.substr(22), 0, "\x02"); }, false},
    {"placeable, type 2", [](const Bytes& s) { return withBytes(s, 22, "\x02"); }, false},
    {"placeable, a metafile header of 8 words",
     [](const Bytes& s) { return withBytes(s, 24, "\x08"); }, false},
    {"placeable header and a type word, nothing else",
     [](const Bytes& s) { return s.substr(0, 24); }, false},
    {"the placeable header cut short", [](const Bytes& s) { return s.substr(0, 12); }, false},
    {"no bytes", [](const Bytes&) { return Bytes(); }, false},
};

class WmfHeaders : public ProgramTest {
  protected:
    // What the open command made of the file: opened, or refused with the
    // message for a file of the wrong kind.
    static std::optional<bool> programOpens(const std::string& path) {
        pt::clearRecordedMessageBoxes();
        pt::setFileChooserResponder(
            [path](const pt::FileChooserCall&) { return std::optional<std::string>(path); });
        SendMessage(app.mainWindow, WM_COMMAND, kOpenCommand, 0);
        pt::settle();
        pt::setFileChooserResponder(nullptr);
        if (boxes().empty()) return true;
        if (boxes().size() == 1 && boxes()[0].text == kWrongFormat) return false;
        return std::nullopt;
    }
    static bool toolOpens(const std::string& path) {
        std::string why;
        return loadDepthBitmap(path, std::nullopt, {}, &why) != nullptr;
    }

    TempFolder folder;
};

TEST_F(WmfHeaders, TheProgramAndTheToolOpenTheSameFiles) {
    const Bytes saved = savedPicture();
    ASSERT_GT(saved.size(), 40u);
    run({[&] {
        for (const HeaderVariant& v : kVariants) {
            SCOPED_TRACE(v.why);
            const std::string path = folder.file("variant.wmf");
            std::ofstream(path, std::ios::binary) << v.make(saved);
            EXPECT_EQ(programOpens(path), v.opens) << "the program";
            EXPECT_EQ(toolOpens(path), v.opens) << "the tool";
        }
    }});
}

}  // namespace
