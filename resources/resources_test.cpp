// What ties the resources together: the keys shown in the menu are the keys
// that work, and the pictures are what the window system expects.
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// The label after the tab, as the accelerator table should spell it.
std::string keyLabel(const AcceleratorEntry& entry) {
    if (entry.key == VK_DELETE) return "Del";
    if (entry.key >= VK_F1 && entry.key < VK_F1 + 12)
        return "F" + std::to_string(entry.key - VK_F1 + 1);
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

TEST(Resources, IconIs32By32InAtMost16OpaqueColours) {
    IconResource icon = programResources().icons.at("Ivexolw");
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.pixels.size(), 32u * 32u);
    std::set<std::uint32_t> colours(icon.pixels.begin(), icon.pixels.end());
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GT(colours.size(), 2u);
    for (std::uint32_t c : colours) EXPECT_EQ(c >> 24, 0xFFu);
}

// The item's name as a reader looks for it: without its mnemonic, dots, key
// label and padding.
std::string itemName(std::string text) {
    text = text.substr(0, text.find('\t'));
    if (std::size_t m = text.find("(&"); m != std::string::npos) text.erase(m, 4);
    for (const char* pad : {"...", " ", "　"})
        for (std::size_t p; (p = text.find(pad)) != std::string::npos;)
            text.erase(p, std::strlen(pad));
    return text;
}

TEST(Resources, HelpPageExplainsEveryMenuCommand) {
    std::ifstream file(VEXOLT_SOURCE_DIR "/data/help/vexolw.html");
    ASSERT_TRUE(file) << "the help page is missing";
    std::stringstream page;
    page << file.rdbuf();
    for (const MenuPopupTemplate& popup : programResources().menus.at("Mvexolw").popups)
        for (const MenuItemTemplate& item : popup.items)
            EXPECT_NE(page.str().find(itemName(item.text)), std::string::npos) << item.text;
}

}  // namespace
