// The control ids of the program's dialogs, one namespace per template,
// named after it. The template places the controls under these names, the
// dialog procedure handles them and the tests press them.
//
// Each namespace lists its ids once more in kControls, which the resources
// test holds against the template, control by control, so that a procedure
// never waits for an id its dialog cannot send. Ids a procedure handles that
// no control sends are in kCommandsWithoutControl.
#pragma once

#include "platform/user.h"

// The ids first to last; a single id is a run of one.
struct IdRun {
    constexpr IdRun(int id) : first(id), last(id) {}
    constexpr IdRun(int from, int to) : first(from), last(to) {}
    int first, last;
};

// The controls Dmake and Dmat have in common, each dialog with its own ids.
struct SharedControlIds {
    int screenSizeList;
    int parallel, cross;        // the viewing-method pair
    int shallow, middle, deep;  // the depth group, in order
    int marks;                  // the alignment-mark check box
};

// The version dialog.
namespace dabout {
enum : int { Notice = 104, OkButton = 410 };
inline constexpr IdRun kControls[] = {Notice, OkButton};
}  // namespace dabout

// The text tool's text.
namespace dtxt {
enum : int { TextEdit = 211 };
inline constexpr IdRun kControls[] = {TextEdit};
}  // namespace dtxt

// The drawing settings.
namespace dsakuzu {
enum : int {
    BowlButton = 400,
    PyramidButton = 401,
    ShowSizeBox = 402,
    OkButton = 403,
    LineWidthBar = 404,
    LineWidthText = 405,
    ShowGridBox = 406,
    DonutWidthBar = 408,
    DonutWidthText = 409,
};
inline constexpr IdRun kControls[] = {BowlButton,  PyramidButton, ShowSizeBox,
                                      OkButton,    LineWidthBar,  LineWidthText,
                                      ShowGridBox, DonutWidthBar, DonutWidthText};
}  // namespace dsakuzu

// The other-polygon template; its buttons are the dialog's OK and Cancel.
namespace dsonota {
enum : int { PolygonList = 407 };
inline constexpr IdRun kControls[] = {PolygonList, IDOK, IDCANCEL};
}  // namespace dsonota

// The filter stereogram settings.
namespace dmake {
enum : int {
    ScreenSizeList = 101,
    ParallelButton = 102,
    CrossButton = 103,
    PaletteList = 104,
    StereoBaseBar = 105,
    StereoBaseText = 106,
    FilterList = 107,
    // The boxes of the generation parameters 6 to 16, in their order.
    BaseColorBox = 108,
    AnimationBox = 109,
    FirstWeightBox = 110,
    LastWeightBox = 114,
    DivisorBox = 115,
    IncrementBox = 116,
    RandomnessBox = 117,
    LeadInRowsBox = 118,
    ExecuteButton = 119,
    CancelButton = 120,
    ColorChangeButton = 121,
    MarksBox = 122,
    ShallowButton = 127,
    MiddleButton = 128,
    DeepButton = 129,
    ResetButton = 212,
};
inline constexpr SharedControlIds kShared{
    ScreenSizeList, ParallelButton, CrossButton, ShallowButton, MiddleButton, DeepButton, MarksBox};
inline constexpr IdRun kControls[] = {
    ScreenSizeList, ParallelButton, CrossButton,       PaletteList,
    StereoBaseBar,  StereoBaseText, FilterList,        {BaseColorBox, LeadInRowsBox},
    ExecuteButton,  CancelButton,   ColorChangeButton, MarksBox,
    ShallowButton,  MiddleButton,   DeepButton,        ResetButton};
}  // namespace dmake

// The texture stereogram settings.
namespace dmat {
enum : int {
    ScreenSizeList = 500,
    ParallelButton = 501,
    CrossButton = 502,
    MarksBox = 503,
    FileNameText = 504,
    WidthText = 505,
    HeightText = 506,
    StereoBaseBox = 507,
    ChooseButton = 508,
    AdjustBox = 509,
    ColorsText = 510,
    Preview = 511,
    ExecuteButton = 512,
    CancelButton = 513,
    ShallowButton = 516,
    MiddleButton = 517,
    DeepButton = 518,
    // Commands the dialog sends itself.
    ShowTexture = 514,
    ClearTexture = 515,
};
inline constexpr SharedControlIds kShared{
    ScreenSizeList, ParallelButton, CrossButton, ShallowButton, MiddleButton, DeepButton, MarksBox};
inline constexpr IdRun kControls[] = {
    ScreenSizeList, ParallelButton, CrossButton,   MarksBox,     FileNameText, WidthText,
    HeightText,     StereoBaseBox,  ChooseButton,  AdjustBox,    ColorsText,   Preview,
    ExecuteButton,  CancelButton,   ShallowButton, MiddleButton, DeepButton};
inline constexpr IdRun kCommandsWithoutControl[] = {ShowTexture, ClearTexture};
}  // namespace dmat

// The settings file editor.
namespace dconf {
enum : int {
    // The palette half.
    PaletteList = 300,
    FirstColorBox = 301,  // red, green, blue of colour 1, then of colour 2, ...
    LastColorBox = 348,   // ... blue of colour 16
    AddPaletteButton = 349,
    OverwritePaletteButton = 350,
    DeletePaletteButton = 351,
    ChooseColorsButton = 372,
    SpecifiedBox = 373,
    InterpolationBox = 374,
    TotalBox = 375,
    // The filter half; its boxes show the generation parameters 6 to 16, in
    // their order.
    FilterList = 352,
    BaseColorBox = 353,
    AnimationBox = 354,
    FirstWeightBox = 355,
    LastWeightBox = 359,
    DivisorBox = 360,
    IncrementBox = 361,
    RandomnessBox = 362,
    LeadInRowsBox = 363,
    FilterPaletteList = 364,
    AddFilterButton = 365,
    OverwriteFilterButton = 366,
    DeleteFilterButton = 367,
    CloseButton = 376,
    // Commands that reload a half's lists from the file.
    ReloadPalettes = 369,
    ReloadFilterPaletteList = 370,
    ReloadFilters = 371,
};
inline constexpr IdRun kControls[] = {PaletteList,
                                      {FirstColorBox, LastColorBox},
                                      AddPaletteButton,
                                      OverwritePaletteButton,
                                      DeletePaletteButton,
                                      ChooseColorsButton,
                                      SpecifiedBox,
                                      InterpolationBox,
                                      TotalBox,
                                      FilterList,
                                      {BaseColorBox, LeadInRowsBox},
                                      FilterPaletteList,
                                      AddFilterButton,
                                      OverwriteFilterButton,
                                      DeleteFilterButton,
                                      CloseButton};
inline constexpr IdRun kCommandsWithoutControl[] = {ReloadPalettes, ReloadFilterPaletteList,
                                                    ReloadFilters};
}  // namespace dconf

// The palette animation.
namespace danim {
enum : int {
    SpeedBar = 520,
    SpeedNumber = 521,
    ColorCountBox = 523,
    StartButton = 524,
    StopButton = 525,
};
inline constexpr IdRun kControls[] = {SpeedBar, SpeedNumber, ColorCountBox, StartButton,
                                      StopButton};
}  // namespace danim
