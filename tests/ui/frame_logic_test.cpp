// The main window's rules that need no window: output line text, the
// placement text and its restore rules, the looks, key tips, web page texts.
#include <gtest/gtest.h>

#include <cerrno>

#include "frame/app_look.h"
#include "app/command_ids.h"
#include "frame/output_line.h"
#include "frame/ribbon_layout.h"
#include "frame/web_pages.h"
#include "frame/window_placement.h"

namespace qr {
namespace {

TEST(FrameOutputLine, FormatsTimestampMonthAndIndent) {
    struct Case {
        OutputTimestamp when;
        std::string text;
        bool indent;
        std::string expected;
    };
    const Case cases[] = {
        {{2021, 1, 1, 0, 0, 5}, "X", false, "01/Jan/2021 00:00:05: X"},
        {{2021, 1, 1, 0, 0, 5}, "X", true, "01/Jan/2021 00:00:05:     X"},
        {{2021, 3, 7, 14, 5, 9}, "Starting Process Enumeration ...", false,
         "07/Mar/2021 14:05:09: Starting Process Enumeration ..."},
        {{1999, 12, 31, 23, 59, 59}, "", false, "31/Dec/1999 23:59:59: "},
        // The text is never read as a format: percent signs stay as they are.
        {{2024, 6, 15, 9, 3, 0}, "100% %s %d", false, "15/Jun/2024 09:03:00: 100% %s %d"},
        // A name cannot break the line or reach the pane as a control sequence.
        {{2024, 6, 15, 9, 3, 0}, "Process a\nb\x1b[2J\tc\\ (Id: 7)", true,
         "15/Jun/2024 09:03:00:     Process a\\nb\\x1b[2J\\tc\\\\ (Id: 7)"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatOutputLine(c.when, c.text, c.indent), c.expected) << c.text;

    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m) EXPECT_STREQ(MonthAbbreviation(m), months[m - 1]);
    EXPECT_STREQ(MonthAbbreviation(0), "???");
    EXPECT_STREQ(MonthAbbreviation(13), "???");
}

TEST(FrameOutputLine, WidestExtentOnlyGrows) {
    WidestExtent extent;
    EXPECT_TRUE(extent.Offer(120));
    EXPECT_FALSE(extent.Offer(80));
    EXPECT_FALSE(extent.Offer(120));
    EXPECT_EQ(extent.widest(), 120);
    EXPECT_TRUE(extent.Offer(300));
    EXPECT_EQ(extent.widest(), 300);
}

TEST(FrameWindowPlacement, ParsesExactlyTenNumbers) {
    const auto example = ParseWindowPlacement("0,1,-1,-1,-1,-1,200,150,1000,750");
    ASSERT_TRUE(example.has_value());
    EXPECT_EQ(example->flags, 0u);
    EXPECT_EQ(example->showCommand, 1u);
    EXPECT_EQ(example->minX, -1);
    EXPECT_EQ(example->left, 200);
    EXPECT_EQ(example->top, 150);
    EXPECT_EQ(example->right, 1000);
    EXPECT_EQ(example->bottom, 750);
    EXPECT_EQ(FormatWindowPlacement(*example), "0,1,-1,-1,-1,-1,200,150,1000,750");

    const char* malformed[] = {
        "",
        "0,1,-1,-1,-1,-1,200,150,1000",        // nine numbers
        "0,1,-1,-1,-1,-1,200,150,1000,750,5",  // eleven
        "0,1,-1,-1,-1,-1,200,150,1000,750,",   // trailing comma
        "text",
        "0,1,-1,-1,-1,-1,200,150,1000,75x",
        "0, 1,-1,-1,-1,-1,200,150,1000,750",
        "-1,1,-1,-1,-1,-1,200,150,1000,750",   // negative flags
        "0,1,-1,-1,-1,-1,200,150,99999999999,750",
        "0,1,-1,-1,-1,-1,200,150,200,750",     // no width
        "0,1,-1,-1,-1,-1,200,750,1000,150",    // upside down
    };
    for (const char* text : malformed) EXPECT_FALSE(ParseWindowPlacement(text).has_value()) << text;
}

TEST(FrameWindowPlacement, MaximizedComesBackMaximizedMinimizedComesBackNormal) {
    const ScreenRect normal{200, 150, 800, 600};
    const WindowPlacement maximized = DescribePlacement(normal, true, false, false);
    EXPECT_EQ(FormatWindowPlacement(maximized), "2,3,-1,-1,-1,-1,200,150,1000,750");
    EXPECT_TRUE(RestoresMaximized(maximized));

    const WindowPlacement minimizedFromNormal = DescribePlacement(normal, false, true, false);
    EXPECT_EQ(FormatWindowPlacement(minimizedFromNormal), "0,2,-1,-1,-1,-1,200,150,1000,750");
    EXPECT_FALSE(RestoresMaximized(minimizedFromNormal));

    const WindowPlacement minimizedFromMaximized = DescribePlacement(normal, true, true, true);
    EXPECT_EQ(minimizedFromMaximized.showCommand, kShowMinimized);
    EXPECT_TRUE(RestoresMaximized(minimizedFromMaximized));

    EXPECT_EQ(FormatWindowPlacement(DescribePlacement(normal, false, false, false)),
              "0,1,-1,-1,-1,-1,200,150,1000,750");
}

TEST(FrameWindowPlacement, OffScreenRectangleComesBackOntoADisplay) {
    const std::vector<ScreenRect> one = {{0, 0, 1280, 1024}};
    const std::vector<ScreenRect> two = {{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    struct Case {
        const char* what;
        ScreenRect window;
        std::vector<ScreenRect> displays;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"on screen stays", {100, 100, 800, 600}, one, {100, 100, 800, 600}},
        {"partly off but grabbable stays", {1000, 900, 800, 600}, one, {1000, 900, 800, 600}},
        {"far right moves in", {5000, 100, 800, 600}, one, {480, 100, 800, 600}},
        {"far left and up moves in", {-3000, -2000, 800, 600}, one, {0, 0, 800, 600}},
        {"title above the screen moves down", {100, -300, 800, 600}, one, {100, 0, 800, 600}},
        {"larger than the display is fitted", {-50, -50, 4000, 3000}, one, {0, 0, 1280, 1024}},
        {"on the second display stays", {1500, 100, 800, 600}, two, {1500, 100, 800, 600}},
        {"display unplugged goes to the nearest", {4000, 200, 800, 600}, two, {2400, 200, 800, 600}},
        {"only a sliver visible moves in", {1260, 100, 800, 600}, one, {480, 100, 800, 600}},
    };
    for (const Case& c : cases) {
        const ScreenRect got = BringOntoDisplays(c.window, c.displays);
        EXPECT_EQ(got.x, c.expected.x) << c.what;
        EXPECT_EQ(got.y, c.expected.y) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

TEST(FrameLooks, TheFiveRibbonLooksAreDistinctAndDockingRulesHold) {
    const LookStyle start = InitialLookStyle();
    std::vector<Rgb> primaries;
    for (int id = 215; id <= 219; ++id) {
        const LookStyle style = StyleForLook(id, start);
        for (Rgb seen : primaries) EXPECT_NE(style.primary, seen) << id;
        primaries.push_back(style.primary);
        EXPECT_TRUE(style.smartDocking) << id;
        EXPECT_EQ(style.windows7Ribbon, id == 219) << id;
        EXPECT_EQ(style.art == RibbonArt::Flat, id == 219) << id;
    }

    LookStyle plainDocking = start;
    plainDocking.smartDocking = false;
    EXPECT_FALSE(StyleForLook(207, plainDocking).smartDocking);  // the XP look leaves docking alone
    EXPECT_TRUE(StyleForLook(208, plainDocking).smartDocking);

    const LookStyle silver = StyleForLook(217, start);
    const LookStyle unchanged = StyleForLook(212, silver);  // 211-214 keep the colours
    EXPECT_EQ(unchanged.primary, silver.primary);
    EXPECT_EQ(unchanged.tertiary, silver.tertiary);

    EXPECT_EQ(NormaliseLook(0), kDefaultLookId);
    EXPECT_EQ(NormaliseLook(220), kDefaultLookId);
    EXPECT_EQ(NormaliseLook(207), 207);
}

TEST(FrameRibbonLayout, KeyTipsCommandListAndRouting) {
    const std::vector<char> expected = {'B', 'L', 'S', 'A', 'D'};
    ASSERT_EQ(StyleMenuItems().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(KeyTipOf(StyleMenuItems()[i].text), expected[i]);
    EXPECT_EQ(KeyTipOf("Fish && Chips"), 0);
    EXPECT_EQ(WithoutKeyTipMarks("Win&dows 7"), "Windows 7");
    EXPECT_EQ(WithoutKeyTipMarks("A && B"), "A & B");

    const std::vector<int> ids = RibbonCommandIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = i + 1; j < ids.size(); ++j) EXPECT_NE(ids[i], ids[j]);
    // Menu items of the split buttons are commands too.
    for (int id : {cmd::ID_VIEW_STATUS_BAR, cmd::ID_HIDE_STATUS_BAR, cmd::ID_VIEW_OUTPUT_PANE,
                   cmd::ID_HIDE_OUTPUT_PANE, cmd::ID_VIEW_APPLOOK_WINDOWS_7, cmd::ID_APP_ABOUT})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;

    for (int id : {cmd::ID_KILL_PROCESS, cmd::ID_REFRESH, cmd::ID_DOS_DEVICES, cmd::ID_RUN_AS_ADMIN,
                   cmd::ID_VIEW_EVENT_LOG, cmd::ID_SCAN_LIST_START, cmd::ID_SCAN_KILL_LIST_LOAD,
                   cmd::ID_CTX_SHOW_PROCESS_DATA, cmd::ID_CTX_SHOW_FILE_DATA, cmd::ID_KILL_TREE,
                   cmd::ID_SUSPEND_PROCESS, cmd::ID_RESUME_PROCESS, cmd::ID_SELECT_WINDOW, cmd::ID_CTX_KILL_TREE,
                   cmd::ID_CTX_RESUME})
        EXPECT_TRUE(IsViewCommand(id)) << id;
    for (int id : {cmd::IDC_EXIT_APP, cmd::ID_CHECK, cmd::ID_TOOGLE_OUTPUT_PANE, 189, 202, 215})
        EXPECT_FALSE(IsViewCommand(id)) << id;

    // Every command a menu can carry gets a valid menu id that leads back to it.
    std::vector<int> menuCommands = ids;
    for (int id = cmd::ID_TRAY_FIRST; id <= cmd::ID_TRAY_LAST; ++id) menuCommands.push_back(id);
    for (int id : menuCommands) {
        const int item = MenuItemIdFor(id);
        EXPECT_GE(item, 0) << id;
        EXPECT_LT(item, 32767) << id;
        EXPECT_EQ(CommandIdForMenuItem(item), id) << id;
    }

    EXPECT_EQ(CommandPrompt(cmd::ID_RUN_AS_ADMIN), "Run as Velmor Quietreaper as Admin");
    EXPECT_EQ(CommandPrompt(cmd::ID_REFRESH), "Refresh");
}

TEST(FrameWebPages, BrowserFailureTexts) {
    EXPECT_EQ(MakerPageUrl("www.velmor-software.example", kSupportPagePath),
              "http://www.velmor-software.example/applications/quietreaper/quietreaper_support.php");
    EXPECT_EQ(BrowserStartErrorMessage(2), "An Error Occured Starting your Web Browser \nThe specified file was not found");
    EXPECT_EQ(BrowserStartErrorMessage(31),
              "An Error Occured Starting your Web Browser \nThere is no application associated with the given file "
              "name extension or File is not printable");
    // Results up to 32 outside the table add no reason.
    EXPECT_EQ(BrowserStartErrorMessage(4), "An Error Occured Starting your Web Browser \n");
    EXPECT_EQ(BrowserStartErrorMessage(-1), "An Error Occured Starting your Web Browser \n");

    EXPECT_EQ(ShellResultForError(ENOENT), 31);  // no browser launcher
    EXPECT_EQ(ShellResultForError(EACCES), 5);
    EXPECT_EQ(ShellResultForError(ENOMEM), 8);
    EXPECT_EQ(ShellResultForError(EINVAL), -1);
}

}  // namespace
}  // namespace qr
