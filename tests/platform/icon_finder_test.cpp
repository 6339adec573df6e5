// Icon lookup through desktop entries and icon themes, on a fixture tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linux/desktop_entry.h"
#include "platform/linux/desktop_icon_finder.h"
#include "test_support.h"

namespace qr::platform::linux_impl {
namespace {

TEST(DesktopEntryParser, ReadsTheMainGroupOnly) {
    DesktopEntry entry = parseDesktopEntry(
        "# comment\n"
        "[Desktop Entry]\n"
        "Name=Editor\n"
        "Exec=\"/opt/My Editor/bin/editor\" --new-window %U\n"
        "TryExec = editor\n"
        "Icon=editor-icon\n"
        "Icon[de]=editor-de\n"
        "StartupWMClass=EditorMain\n"
        "[Desktop Action New]\n"
        "Exec=/other/program\n"
        "Icon=other\n");
    EXPECT_EQ(entry.execProgram, "/opt/My Editor/bin/editor");
    EXPECT_EQ(entry.tryExec, "editor");
    EXPECT_EQ(entry.icon, "editor-icon");
    EXPECT_EQ(entry.startupWmClass, "EditorMain");
    EXPECT_FALSE(entry.hidden);
    EXPECT_TRUE(parseDesktopEntry("[Desktop Entry]\nHidden=true\n").hidden);
}

TEST(DesktopEntryParser, FirstExecWord) {
    struct Case {
        const char* exec;
        const char* word;
    } cases[] = {
        {"gedit %U", "gedit"},
        {"  /usr/bin/vim -p", "/usr/bin/vim"},
        {"\"/opt/a b/c\" x", "/opt/a b/c"},
        {"\"/opt/q\\\"uote\"", "/opt/q\"uote"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(firstExecWord(c.exec), c.word) << c.exec;
}

// Two data folders (the user's first) with desktop entries, a hicolor theme
// and a pixmaps folder.
class IconFinder : public ::testing::Test {
protected:
    IconFinder() {
        dir.write("home/applications/override.desktop", "[Desktop Entry]\nExec=tool\nIcon=user-tool\n");
        dir.write("home/icons/hicolor/32x32/apps/user-tool.png", "png");
        dir.write("sys/applications/override.desktop", "[Desktop Entry]\nExec=tool\nIcon=system-tool\n");
        dir.write("sys/applications/full.desktop", "[Desktop Entry]\nExec=/opt/full/run --x\nIcon=full\n");
        dir.write("sys/applications/base.desktop", "[Desktop Entry]\nExec=basename-only %f\nIcon=base\n");
        dir.write("sys/applications/try.desktop", "[Desktop Entry]\nExec=sh -c x\nTryExec=/usr/bin/tried\nIcon=tried\n");
        dir.write("sys/applications/wm.desktop", "[Desktop Entry]\nExec=launcher\nStartupWMClass=WmProgram\nIcon=wm\n");
        dir.write("sys/applications/abs.desktop",
                  "[Desktop Entry]\nExec=absolute\nIcon=" + dir.path() + "/sys/pixmaps/abs.xpm\n");
        dir.write("sys/applications/gone.desktop", "[Desktop Entry]\nExec=gone\nIcon=gone-icon\n");
        dir.write("sys/applications/hidden.desktop", "[Desktop Entry]\nExec=hidden\nIcon=full\nHidden=true\n");
        dir.write("sys/applications/vendor/sub.desktop", "[Desktop Entry]\nExec=in-sub\nIcon=base\n");
        dir.write("sys/icons/hicolor/48x48/apps/full.png", "png");
        dir.write("sys/icons/hicolor/32x32/apps/full.png", "png");
        dir.write("sys/icons/hicolor/16x16/apps/full.png", "png");
        dir.write("sys/icons/hicolor/scalable/apps/full.svg", "svg");
        dir.write("sys/icons/hicolor/scalable/apps/base.svg", "svg");
        dir.write("sys/icons/hicolor/64x64/apps/wm.png", "png");
        dir.write("sys/icons/hicolor/16x16/apps/wm.png", "png");
        dir.write("sys/icons/Other/32x32/apps/wm.png", "png");
        dir.write("sys/icons/hicolor/32x32/apps/system-tool.png", "png");
        dir.write("sys/pixmaps/tried.xpm", "xpm");
        dir.write("sys/pixmaps/abs.xpm", "xpm");
    }
    std::string at(const std::string& relative) const { return dir.path() + "/" + relative; }

    test::TempDir dir;
    DesktopIconFinder finder{{dir.path() + "/home", dir.path() + "/sys"}, {}};
};

TEST_F(IconFinder, FindsTheEntryAndTheBestImage) {
    struct Case {
        std::string executable;
        std::string icon;
    } cases[] = {
        {"/opt/full/run", at("sys/icons/hicolor/32x32/apps/full.png")},       // full Exec path, 32x32 first
        {"/usr/local/bin/basename-only", at("sys/icons/hicolor/scalable/apps/base.svg")},  // Exec basename
        {"/usr/bin/tried", at("sys/pixmaps/tried.xpm")},                       // TryExec, pixmaps
        {"/usr/bin/wmprogram", at("sys/icons/Other/32x32/apps/wm.png")},       // StartupWMClass, 32x32 of any theme
        {"/usr/bin/absolute", at("sys/pixmaps/abs.xpm")},                      // Icon given as a path
        {"/usr/bin/tool", at("home/icons/hicolor/32x32/apps/user-tool.png")},  // the user's entry wins
        {"/usr/bin/in-sub", at("sys/icons/hicolor/scalable/apps/base.svg")},   // entries in subfolders
        {"/usr/bin/gone", ""},                                                 // icon file missing
        {"/usr/bin/hidden", ""},                                               // Hidden entry
        {"/usr/bin/unknown", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(finder.find(c.executable), c.icon) << c.executable;
}

TEST_F(IconFinder, AnswersAreKeptPerExecutable) {
    std::string first = finder.find("/opt/full/run");
    ASSERT_FALSE(first.empty());
    std::filesystem::remove(first);
    EXPECT_EQ(finder.find("/opt/full/run"), first);
}

}  // namespace
}  // namespace qr::platform::linux_impl
