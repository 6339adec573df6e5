// The data set editor's rules without its window: what the controls show for
// a data set, the save button, adding and removing names, and what saving,
// loading and OK take from the controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/scan_frequency_table.h"
#include "scankill/data_set_editor.h"

namespace qr::test {
namespace {

using Names = std::vector<std::string>;

ScanKillEngine ActiveDataSet(const std::string& name, std::int32_t frequency, std::uint8_t startupType,
                             const Names& names) {
    ScanKillEngine active(name);
    active.frequency = frequency;
    active.startupType = startupType;
    for (const std::string& processName : names) active.scanKillList.Add(processName);
    return active;
}

TEST(DataSetEditorControls, OpeningShowsTheActiveDataSet) {
    const struct {
        std::int32_t frequency;
        std::uint8_t startupType;
        std::string name;
        int frequencyIndex;
        int startupIndex;
        std::string nameField;
    } cases[] = {
        {60, 0, "Games", 23, 0, "Games"},
        {61, 1, "Undefined", 23, 1, ""},  // not in the table: "1 Min."
        {1, 0, "undefined", 0, 0, "undefined"},
        {55, 0, "a", 22, 0, "a"},
        {64800, 1, "b", 54, 1, "b"},
        {86400, 0, "c", 55, 0, "c"},
        {0, 0, "d", 23, 0, "d"},
    };
    for (const auto& c : cases) {
        const DataSetEditor editor(ActiveDataSet(c.name, c.frequency, c.startupType, {}));
        EXPECT_EQ(editor.FrequencyIndex(), c.frequencyIndex) << c.frequency;
        EXPECT_EQ(ScanFrequencyTable()[static_cast<std::size_t>(editor.FrequencyIndex())].text,
                  std::string(ScanFrequencyTable()[static_cast<std::size_t>(c.frequencyIndex)].text));
        EXPECT_EQ(editor.StartupIndex(), c.startupIndex) << c.name;
        EXPECT_EQ(editor.NameField(), c.nameField);
    }
}

TEST(DataSetEditorControls, SaveButtonNeedsANameAndAListedProcess) {
    const struct {
        int listed;
        std::string nameField;
        bool enabled;
    } cases[] = {
        {0, "Games", false}, {1, "", false},         {1, "Undefined", false}, {3, "Undefined", false},
        {1, "Games", true},  {1, "undefined", true}, {1024, " ", false},
        {1, " \t  ", false}, {1, " Games ", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveButtonEnabled(c.listed, c.nameField), c.enabled) << c.listed << " '" << c.nameField << "'";
}

TEST(DataSetEditorControls, TheStartupTypeListMeansAutomaticOnlyAtIndexOne) {
    EXPECT_EQ(std::string(kStartupTypeTexts[0]), "Start Scan and Kill  Manually");
    EXPECT_EQ(std::string(kStartupTypeTexts[1]), "Start Scan and Kill Automatically");
    for (auto [index, type] : {std::pair{-1, 0}, {0, 0}, {1, 1}, {2, 0}})
        EXPECT_EQ(StartupTypeOfIndex(index), type) << index;
}

TEST(DataSetEditorControls, ABrowsedFileAddsItsFileName) {
    const struct {
        std::string path;
        char separator;
        std::string suffix;
        std::string name;
    } cases[] = {
        {"/opt/tools/foo", '/', "", "foo"},
        {"/opt/my tools/a.b.exe", '/', "", "a.b.exe"},
        {"/opt/tools/NotePad.EXE", '/', "", "NotePad.EXE"},
        {"plain", '/', "", "plain"},
        {"/usr/bin/", '/', "", ""},
        {"C:\\Tools\\foo.exe", '\\', ".exe", "foo.exe"},
        {"C:\\Tools\\foo", '\\', ".exe", "foo.exe"},
        {"C:\\Tools\\foo.com", '\\', ".exe", "foo.com"},
    };
    for (const auto& c : cases) EXPECT_EQ(BrowsedProcessName(c.path, c.separator, c.suffix), c.name) << c.path;
}

TEST(DataSetEditorNames, NamesAreAddedOnceExactlyAndRemovedInPlace) {
    const ScanKillEngine active = ActiveDataSet("Games", 60, 0, {"a.exe"});
    DataSetEditor editor(active);
    EXPECT_FALSE(editor.AddNames({"notepad.exe", "b.exe", "notepad.exe"}));
    EXPECT_FALSE(editor.AddNames({"notepad.exe", "NotePad.exe"}));
    EXPECT_EQ(editor.names(), (Names{"a.exe", "notepad.exe", "b.exe", "NotePad.exe"}));

    editor.RemoveNames({"notepad.exe", "missing.exe"});
    EXPECT_EQ(editor.names(), (Names{"a.exe", "b.exe", "NotePad.exe"}));
    editor.RemoveAllNames();
    EXPECT_TRUE(editor.names().empty());

    // The active data set is a different object: nothing reached it.
    EXPECT_EQ(active.scanKillList.names(), (Names{"a.exe"}));
}

TEST(DataSetEditorNames, AFullListRefusesNewNamesAndSaysSo) {
    DataSetEditor editor(ScanKillEngine{});
    Names many;
    for (std::size_t i = 0; i < kMaxScanKillNames; ++i) many.push_back("p" + std::to_string(i));
    ASSERT_FALSE(editor.AddNames(many));
    EXPECT_FALSE(editor.AddNames({"p7"})) << "a listed name is no refusal";

    const auto refused = editor.AddNames({"p3", "extra.exe", "more.exe"});
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->text.find("extra.exe"), std::string::npos) << refused->text;
    EXPECT_FALSE(refused->logged);
    EXPECT_EQ(editor.names().size(), kMaxScanKillNames);
    EXPECT_EQ(editor.names().back(), "p1023");
}

TEST(DataSetEditorSave, TheRequestTakesTheControlsAndKnowsStoredNames) {
    const struct {
        std::string nameField;
        Names stored;
        bool alreadyStored;
    } cases[] = {
        {"Games", {"Apps", "Games"}, true},
        {"games", {"Games"}, false},
        {"Games", {"There is No Data to Show ..."}, false},
        {"", {"Undefined"}, true},  // an empty field is compared as "Undefined"
        {"Games", {}, false},       // no database: every save is new
    };
    for (const auto& c : cases) {
        DataSetEditor editor(ActiveDataSet("Old", 60, 0, {"x.exe"}));
        const SaveRequest request = editor.PrepareSave({c.nameField, 24, 1, {"b.exe", "a.exe"}}, c.stored);
        EXPECT_EQ(request.alreadyStored, c.alreadyStored) << c.nameField;
        EXPECT_EQ(request.dataSet.name, c.nameField);
        EXPECT_EQ(request.dataSet.frequency, 120);
        EXPECT_EQ(request.dataSet.startupType, 1);
        EXPECT_EQ(request.dataSet.processNames, (Names{"b.exe", "a.exe"}));
        EXPECT_EQ(editor.names(), (Names{"b.exe", "a.exe"})) << "the copy follows the controls";
    }
}

TEST(DataSetEditorLoad, ALoadedDataSetStartsManually) {
    DataSetEditor editor(ActiveDataSet("Old", 60, 1, {"x.exe"}));
    ScanKillDataSet stored;
    stored.name = "Games";
    stored.frequency = 3600;
    stored.startupType = 1;
    stored.processNames = {"a.exe", "b.exe"};
    EXPECT_EQ(editor.TakeLoaded(stored), 0);
    EXPECT_EQ(editor.NameField(), "Games");
    EXPECT_EQ(editor.FrequencyIndex(), 42);  // "1 Hour"
    EXPECT_EQ(editor.StartupIndex(), 0);
    EXPECT_EQ(editor.names(), (Names{"a.exe", "b.exe"}));
}

// Past the list's limit names are left out and counted; a name stored twice
// (by other hands) is listed once and is not counted as left out.
TEST(DataSetEditorLoad, NamesPastTheLimitAreCounted) {
    DataSetEditor editor(ActiveDataSet("Old", 60, 0, {}));
    ScanKillDataSet stored;
    stored.name = "Big";
    stored.processNames = {"twice.exe", "twice.exe"};
    for (int i = 0; i < 1100; ++i) stored.processNames.push_back("p" + std::to_string(10000 + i));
    stored.processNames.push_back("twice.exe");
    EXPECT_EQ(editor.TakeLoaded(stored), 1101 - 1024);
    ASSERT_EQ(editor.names().size(), 1024u);
    EXPECT_EQ(editor.names().back(), "p11022");
}

TEST(DataSetEditorActivation, OkHandsOverTheControlsAsTheyAre) {
    const struct {
        EditorControls controls;
        std::int32_t frequency;
        std::uint8_t startupType;
    } cases[] = {
        {{"Games", 55, 1, {"a.exe", "b.exe"}}, 86400, 1},
        {{"", -1, -1, {}}, 60, 0},  // nothing selected, nothing listed: handed over unchecked
        {{"Undefined", 0, 0, {"c.exe"}}, 1, 0},
    };
    for (const auto& c : cases) {
        DataSetEditor editor(ActiveDataSet("Old", 300, 1, {"x.exe"}));
        const ScanKillEngine& chosen = editor.TakeForActivation(c.controls);
        EXPECT_EQ(chosen.dataSetName, c.controls.nameField);
        EXPECT_EQ(chosen.frequency, c.frequency);
        EXPECT_EQ(chosen.startupType, c.startupType);
        EXPECT_EQ(chosen.scanKillList.names(), c.controls.scanListNames);
    }
}

}  // namespace
}  // namespace qr::test
