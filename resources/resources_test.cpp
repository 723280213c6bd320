// What ties the resources together: the keys shown in the menu are the keys
// that work, each dialog has the controls its procedure answers to, and the
// pictures are what the window system expects.
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

// The label after the tab, as the accelerator table should spell it.
std::string keyLabel(const AcceleratorEntry& entry) {
    std::string modifiers;
    if (entry.flags & FCONTROL) modifiers += "Ctrl+";
    if (entry.flags & FSHIFT) modifiers += "Shift+";
    if (entry.key == VK_DELETE) return modifiers + "Del";
    if (entry.key >= VK_F1 && entry.key < VK_F1 + 12)
        return modifiers + "F" + std::to_string(entry.key - VK_F1 + 1);
    return modifiers + std::string(1, char(entry.key));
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
    // A command may have a second key (redo: Ctrl+Shift+Z besides Ctrl+Y);
    // its item shows one of them.
    std::set<UINT> withoutItem;
    std::map<UINT, std::set<std::string>> keysOfItem;
    for (const AcceleratorEntry& entry : keys) {
        EXPECT_EQ(entry.flags & (FVIRTKEY | FNOINVERT), FVIRTKEY | FNOINVERT) << entry.id;
        if (!labelOfItem.count(entry.id)) {
            withoutItem.insert(entry.id);
            continue;
        }
        keysOfItem[entry.id].insert(keyLabel(entry));
    }
    EXPECT_EQ(withoutItem, std::set<UINT>{CmdShowPaletteNumber});
    for (const auto& [id, label] : labelOfItem) {
        if (label.empty())
            EXPECT_TRUE(keysOfItem[id].empty()) << "command " << id << " shows no key";
        else
            EXPECT_TRUE(keysOfItem[id].count(label)) << "no key " << label << " for " << id;
    }
}

// A key given twice would run only the first command of the table.
TEST(Resources, NoTwoCommandsShareAKey) {
    std::map<std::pair<BYTE, WORD>, UINT> commandOfKey;
    for (const AcceleratorEntry& entry : programResources().accelerators.at("VXLACCELERATOR")) {
        auto [it, added] = commandOfKey.emplace(std::pair{entry.flags, entry.key}, entry.id);
        EXPECT_TRUE(added) << "key " << entry.key << ": " << it->second << " and " << entry.id;
    }
}

TEST(Resources, MenuAndKeysCarryEveryCommandOfTheMainWindowAndNoOther) {
    const ResourceTable& table = programResources();
    std::set<UINT> carried;
    for (const MenuPopupTemplate& popup : table.menus.at("Mvexolw").popups)
        for (const MenuItemTemplate& item : popup.items) carried.insert(item.id);
    for (const AcceleratorEntry& entry : table.accelerators.at("VXLACCELERATOR"))
        carried.insert(entry.id);
    EXPECT_EQ(carried,
              std::set<UINT>(std::begin(kMainWindowCommands), std::end(kMainWindowCommands)));
}

struct DialogIds {
    const char* templateName;
    std::span<const IdRun> controls;
    std::span<const IdRun> commandsWithoutControl = {};
};

const DialogIds kDialogIds[] = {
    {"Dabout", dabout::kControls},
    {"Dtxt", dtxt::kControls},
    {"Dsakuzu", dsakuzu::kControls},
    {"Dsonota", dsonota::kControls},
    {"Dmake", dmake::kControls},
    {"Dmat", dmat::kControls, dmat::kCommandsWithoutControl},
    {"Dconf", dconf::kControls, dconf::kCommandsWithoutControl},
    {"Danim", danim::kControls},
};

std::multiset<int> idsOf(std::span<const IdRun> runs) {
    std::multiset<int> ids;
    for (const IdRun& run : runs)
        for (int id = run.first; id <= run.last; ++id) ids.insert(id);
    return ids;
}

// Labels and frames that nothing addresses carry -1.
std::multiset<int> controlIdsOf(const DialogTemplate& dialog) {
    std::multiset<int> ids;
    for (const DialogControlTemplate& control : dialog.controls)
        if (control.id != -1) ids.insert(control.id);
    return ids;
}

// Both ways: a procedure's id missing from its template would never be
// sent, and a template's id missing from the list would be one no name
// stands for. Each id appears once.
TEST(Resources, EachDialogHasExactlyTheControlsItsIdsName) {
    const ResourceTable& table = programResources();
    std::set<std::string> checked;
    for (const DialogIds& dialog : kDialogIds) {
        const std::multiset<int> inTemplate = controlIdsOf(table.dialogs.at(dialog.templateName));
        EXPECT_EQ(inTemplate, idsOf(dialog.controls)) << dialog.templateName;
        for (int id : idsOf(dialog.commandsWithoutControl))
            EXPECT_EQ(inTemplate.count(id), 0u) << dialog.templateName << " command " << id;
        checked.insert(dialog.templateName);
    }
    for (const auto& [name, dialog] : table.dialogs) EXPECT_EQ(checked.count(name), 1u) << name;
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

// The shipped help page; empty when it is missing.
std::string helpPage() {
    std::ifstream file(VEXOLT_SOURCE_DIR "/data/help/vexolw.html");
    std::stringstream page;
    page << file.rdbuf();
    return page.str();
}

TEST(Resources, HelpPageExplainsEveryMenuCommand) {
    const std::string page = helpPage();
    ASSERT_FALSE(page.empty()) << "the help page is missing";
    for (const MenuPopupTemplate& popup : programResources().menus.at("Mvexolw").popups)
        for (const MenuItemTemplate& item : popup.items)
            EXPECT_NE(page.find(itemName(item.text)), std::string::npos) << item.text;
}

using Characters = std::vector<std::string>;  // one UTF-8 character each

// The page's blocks of text (a title, a paragraph, a table cell) as a reader
// sees them: their lines joined, and the tags that only mark words inside a
// sentence (a, b, kbd) dropped.
std::vector<Characters> pageBlocks(const std::string& html) {
    std::vector<Characters> blocks(1);
    std::string tag;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') {
            inTag = true;
            tag.clear();
        } else if (c == '>') {
            inTag = false;
            std::string name = tag.substr(tag.starts_with('/') ? 1 : 0);
            name = name.substr(0, name.find(' '));
            if (name != "a" && name != "b" && name != "kbd") blocks.emplace_back();
        } else if (inTag) {
            tag += c;
        } else if (c == '\n') {
            continue;
        } else if ((static_cast<unsigned char>(c) & 0xC0) == 0x80 && !blocks.back().empty()) {
            blocks.back().back() += c;
        } else {
            blocks.back().emplace_back(1, c);
        }
    }
    return blocks;
}

// A phrase written twice in a row ("中心の中心の") is a slip of the pen; runs
// of fewer than three characters repeat in ordinary words and numbers.
TEST(Resources, HelpPageWritesNoPhraseTwiceInARow) {
    const std::string page = helpPage();
    ASSERT_FALSE(page.empty()) << "the help page is missing";
    for (const Characters& text : pageBlocks(page)) {
        auto phrase = [&text](std::size_t from, std::size_t length) {
            std::string out;
            for (std::size_t i = from; i < from + length; ++i) out += text[i];
            return out;
        };
        for (std::size_t length = 3; length <= 8; ++length)
            for (std::size_t i = 0; i + 2 * length <= text.size(); ++i)
                EXPECT_NE(phrase(i, length), phrase(i + length, length)) << phrase(i, 2 * length);
    }
}

// In the filter group of Dmake every value's label stands on its box's row,
// to the left of it.
TEST(Resources, EveryFilterValueOfDmakeHasItsLabelBesideIt) {
    const DialogTemplate& dmake = programResources().dialogs.at("Dmake");
    auto control = [&dmake](auto matches) {
        for (const DialogControlTemplate& c : dmake.controls)
            if (matches(c)) return c;
        return DialogControlTemplate{};
    };
    const std::pair<const char*, int> labelledBoxes[] = {
        {"回数", 118}, {"基準色", 108}, {"ｱﾆﾒｰｼｮﾝ", 109}, {"重みづけ", 110},
        {"割数", 115}, {"増分", 116},   {"乱数", 117},
    };
    for (const auto& [text, id] : labelledBoxes) {
        const DialogControlTemplate label =
            control([text = text](const DialogControlTemplate& c) { return c.text == text; });
        const DialogControlTemplate box =
            control([id = id](const DialogControlTemplate& c) { return c.id == id; });
        ASSERT_EQ(label.text, text);
        ASSERT_EQ(box.id, id);
        EXPECT_TRUE(label.y < box.y + box.cy && box.y < label.y + label.cy) << text;
        EXPECT_LE(label.x + label.cx, box.x) << text;
    }
}

}  // namespace
