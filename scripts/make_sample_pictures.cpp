// Draws the sample depth pictures of data/samples with the editor itself:
// the mouse drags and clicks in the picture window, the text dialog is
// answered by typing, and the WMF save command writes each file. After a
// change of the editor that changes what it records, make them again and
// commit the files that changed:
//
//   cmake --build build --target make_sample_pictures
//   build/scripts/make_sample_pictures data/samples
//
// It runs the program in this process on Qt's offscreen platform, so it
// needs no display. The exit status is 1 when the program showed a message
// box or a file was not written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/win_main.h"
#include "picture/drawing_test_support.h"
#include "platform/testing.h"
#include "program/app_state.h"
#include "resources/resources.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform_testing;

constexpr WPARAM kNewPicture = 10;
constexpr WPARAM kSaveWmf = 13;

// The settings of the shapes that follow.
pt::Step use(Tool tool, int edge, int center, SolidProfile profile = ProfileBowl, int donut = 0) {
    return [=] {
        app.currentTool = tool;
        app.edgeLevel = static_cast<std::int16_t>(edge);
        app.centerLevel = static_cast<std::int16_t>(center);
        app.profile = profile;
        app.donutWidth = static_cast<std::int16_t>(donut);
    };
}

// A polygon of the clicked vertices, closed on its first one.
Steps polygon(std::vector<POINT> vertices) {
    const POINT first = vertices.front();
    Steps steps{[first] {
                    pt::mouseMove(app.pictureWindow, first.x, first.y);
                    pt::mouseDown(app.pictureWindow, first.x, first.y);
                },
                [first] { pt::mouseUp(app.pictureWindow, first.x, first.y); }};
    for (std::size_t i = 1; i < vertices.size(); ++i) steps.push_back(clickAt(vertices[i]));
    steps.push_back(clickAt({first.x + 1, first.y + 1}));
    return steps;
}

// A new picture of the shapes, saved as path.
Steps picture(const fs::path& path, const std::vector<Steps>& shapes) {
    Steps steps{[] { SendMessage(app.mainWindow, WM_COMMAND, kNewPicture, 0); }};
    for (const Steps& shape : shapes) steps = then(steps, shape);
    steps.push_back([path] {
        pt::setFileChooserResponder([path](const pt::FileChooserCall&) {
            return std::optional<std::string>(path.string());
        });
        SendMessage(app.mainWindow, WM_COMMAND, kSaveWmf, 0);
        pt::settle();
        pt::setFileChooserResponder(nullptr);
    });
    return steps;
}

// The text dialog gets a word typed through the input method and one typed
// on the keyboard.
void answerTextDialog(HWND, const std::string&) {
    pt::commitInputMethodText("立体");
    pt::typeText("3D");
    pt::settle();
    pt::pressKey(VK_RETURN);
}

const char* const kSamples[] = {"face.wmf", "text.wmf", "domes.wmf", "ring.wmf"};

Steps drawSamples(const fs::path& folder) {
    const Steps face = picture(folder / "face.wmf", {{use(ToolEllipse, 1, 7)},
                                                     drag({120, 40}, {520, 460}),
                                                     {use(ToolEllipse, 8, 11)},
                                                     drag({220, 170}, {290, 230}),
                                                     drag({350, 170}, {420, 230}),
                                                     {use(ToolPolygon, 8, 12, ProfilePyramid)},
                                                     polygon({{320, 220}, {290, 310}, {350, 310}}),
                                                     {use(ToolHorizontalRidge, 8, 11)},
                                                     drag({250, 350}, {390, 390})});
    const Steps text = picture(folder / "text.wmf", {{use(ToolRectangle, 2, 2)},
                                                     drag({40, 60}, {600, 420}),
                                                     {use(ToolText, 12, 12)},
                                                     drag({80, 140}, {560, 340})});
    const Steps domes = picture(folder / "domes.wmf", {{use(ToolEllipse, 1, 5)},
                                                       drag({80, 40}, {560, 440}),
                                                       {use(ToolEllipse, 6, 10)},
                                                       drag({180, 120}, {460, 360}),
                                                       {use(ToolEllipse, 11, 15)},
                                                       drag({250, 180}, {390, 300})});
    const Steps ring = picture(folder / "ring.wmf", {{use(ToolEllipse, 1, 15, ProfileBowl, 6)},
                                                     drag({100, 40}, {540, 440})});
    // Drawn at another size, every shape would land elsewhere: nothing is
    // saved then.
    const Steps fit{[] {
        if (fitPictureWindowToLogicalSpace()) return;
        std::fputs("the picture window could not be made 640 x 480\n", stderr);
        std::exit(1);
    }};
    return then(then(fit, then(face, text)), then(domes, ring));
}

bool everySampleWritten(const fs::path& folder) {
    bool all = true;
    for (const char* name : kSamples) {
        std::error_code error;
        if (fs::file_size(folder / name, error) == 0 || error) {
            std::fprintf(stderr, "%s was not written\n", (folder / name).c_str());
            all = false;
        }
    }
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_sample_pictures FOLDER (data/samples)\n", stderr);
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program's saves go on its recent-files list: not the user's.
    std::string config = (fs::temp_directory_path() / "vexolt-samples-XXXXXX").string();
    if (!mkdtemp(config.data())) return 1;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    pt::setMessageBoxResponder([](const pt::MessageBoxCall&) { return IDOK; });
    pt::setDialogResponder(answerTextDialog);
    for (const char* name : kSamples) fs::remove(folder / name);
    pt::runProgram(WinMain, programResources(), drawSamples(folder));
    for (const pt::MessageBoxCall& box : pt::recordedMessageBoxes())
        std::fprintf(stderr, "message box: %s (%s)\n", box.text.c_str(), box.caption.c_str());
    fs::remove_all(config);
    return everySampleWritten(folder) && pt::recordedMessageBoxes().empty() ? 0 : 1;
}
