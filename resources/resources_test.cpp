// What ties the resources together: the keys shown in the menu are the keys
// that work, and the pictures are what the window system expects.
#include <gtest/gtest.h>

#include <set>

#include "resources/resources.h"

namespace {

// The label after the tab, as the accelerator table should spell it.
std::string keyLabel(const AcceleratorEntry& entry) {
    if (entry.key == VK_DELETE) return "Del";
    if (entry.key >= VK_F1 && entry.key < VK_F1 + 12) return "F" + std::to_string(entry.key - VK_F1 + 1);
    return std::string(1, char(entry.key));
}

TEST(Resources, EveryKeyLabelOfTheMenuIsItsAcceleratorAndOnlyCtrlSHasNoItem) {
    const ResourceTable& table = programResources();
    const std::vector<AcceleratorEntry>& keys = table.accelerators.at("VXLACCELERATOR");
    std::map<UINT, std::string> labelOfItem;
    for (const MenuPopupTemplate& popup : table.menus.at("Mvexolw").popups)
        for (const MenuItemTemplate& item : popup.items) {
            std::size_t tab = item.text.find('\t');
            labelOfItem[item.id] = tab == std::string::npos ? "" : item.text.substr(tab + 1);
        }
    std::set<UINT> withoutItem;
    for (const AcceleratorEntry& entry : keys) {
        EXPECT_EQ(entry.flags & (FVIRTKEY | FNOINVERT), FVIRTKEY | FNOINVERT) << entry.id;
        if (!labelOfItem.count(entry.id)) {
            withoutItem.insert(entry.id);
            continue;
        }
        EXPECT_EQ(labelOfItem[entry.id], keyLabel(entry)) << "command " << entry.id;
        labelOfItem.erase(entry.id);
    }
    EXPECT_EQ(withoutItem, std::set<UINT>{130});
    for (const auto& [id, label] : labelOfItem) EXPECT_EQ(label, "") << "no key for " << id;
}

TEST(Resources, IconIs32By32InAtMost16OpaqueColoursAndAboutControlsFitTheDialog) {
    IconResource icon = programResources().icons.at("Ivexolw");
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.pixels.size(), 32u * 32u);
    std::set<std::uint32_t> colours(icon.pixels.begin(), icon.pixels.end());
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GT(colours.size(), 2u);
    for (std::uint32_t c : colours) EXPECT_EQ(c >> 24, 0xFFu);

    const DialogTemplate& about = programResources().dialogs.at("Dabout");
    for (const DialogControlTemplate& control : about.controls) {
        EXPECT_LE(control.x + control.cx, about.cx) << control.text;
        EXPECT_LE(control.y + control.cy, about.cy) << control.text;
    }
}

}  // namespace
