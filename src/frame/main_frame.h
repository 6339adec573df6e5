#pragma once
// The single top-level window: quick access row, ribbon, the process list
// view in the middle, the dockable output pane at the bottom, the status bar
// and the notification-area icon. It answers the application commands
// itself and hands the process commands to the view.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include "report/reporting.h"
#include "frame/app_look.h"
#include "app/program_parts.h"
#include "frame/main_dock_manager.h"
#include "frame/main_ribbon.h"
#include "frame/window_placement.h"
#include "platform/result.h"

class wxAuiToolBar;
class wxAuiToolBarEvent;
class wxPanel;
class wxRibbonButtonBarEvent;

namespace qr {

class COutputWnd;
class CMainStatusBar;
class CQuietreaperView;
class CTrayIcon;
class StandardViewHost;

inline constexpr const char* kFrameTitle = "Quietreaper";
inline constexpr const char* kOutputPaneName = "Output";
inline constexpr const char* kPlacementSetting = "WindowPlacement";
inline constexpr const char* kMinimizeToTraySetting = "MinimizeToTray";
inline constexpr const char* kOutputPaneVisibleSetting = "OutputPaneVisible";

class CMainFrame : public wxFrame, public OutputTarget {
public:
    // The "Style" drop-down of the quick access row; it only opens the looks.
    static constexpr int kStyleToolId = wxID_HIGHEST + 100;

    // Creates the frame with all its parts, the view included. The frame is
    // not shown: RestoreWindowPlacement shows it (or sends it to the tray).
    // createView false leaves the middle empty (tests of the frame alone).
    explicit CMainFrame(FrameParts parts, bool createView = true);
    ~CMainFrame() override;

    // One timestamped line at the top of the output pane.
    void AddOutputLine(const std::string& text, bool indent) override;

    void SaveWindowPlacement();
    // Tells the user (a message box) when a setting could not be stored.
    void TellIfNotStored(const std::string& name, const platform::Status& stored);
    void RestoreWindowPlacement(bool startInTray);
    // Sends the window to the notification area; true when it went there.
    bool HideToTray(bool force);
    void RestoreFromTray();
    void OpenWebPage(const std::string& url);
    // The update dialog with its own check; returns its "do not check" box as
    // OK left it (false when it was closed another way).
    bool RunUpdateDialog();
    void ShowAboutBox();
    void ApplyApplicationLook(int lookId);

    CQuietreaperView* GetViewLink() const { return viewLink_; }

    // Runs one command as a click on its ribbon button does.
    void DispatchCommand(int id);
    // Asks the update handlers (the frame's, or the view's for its commands)
    // for the state of one command. A command nobody answers is disabled.
    CommandState QueryCommandState(int id);
    // Refreshes every ribbon and quick access button from the update handlers.
    void RunUpdatePass();
    // The state the last update pass gave a command's buttons.
    CommandState GetCommandState(int id) const;

    // Parts, for the application and the tests.
    COutputWnd* GetOutputWnd() const { return outputWnd_; }
    CMainStatusBar* GetMainStatusBar() const { return statusBar_; }
    CMainRibbon& GetRibbon() { return *ribbon_; }
    wxAuiManager& GetDockManager() { return dock_; }
    wxAuiToolBar* GetQuickAccessBar() const { return quickAccess_; }
    CTrayIcon* GetTrayIcon() const { return tray_; }
    int GetApplicationLook() const { return currentLook_; }
    const LookStyle& GetLookStyle() const { return style_; }
    bool IsOutputPaneVisible() const { return outputPaneVisible_; }
    bool IsOutputPaneShown();
    bool IsMinimizeToTray() const { return minimizeToTray_; }
    bool IsInTray() const { return inTray_; }

    // What the last RestoreWindowPlacement did.
    struct RestoreOutcome {
        bool fromStoredPlacement = false;  // false: centred
        bool maximized = false;
        bool inTray = false;
        ScreenRect rect;                   // the normal rectangle applied
    };
    const RestoreOutcome& GetRestoreOutcome() const { return restoreOutcome_; }

    // How web pages are opened (the platform's browser start by default).
    using UrlOpener = std::function<platform::Status(const std::string& url)>;
    void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

private:
    void CreateQuickAccessBar();
    void CreateMainStatusBar();
    void CreateOutputPane();
    void CreateView();
    void WatchEventLog();
    void BindCommands();
    void BindFrameEvents();

    void OnRibbonClicked(wxRibbonButtonBarEvent& event);
    void OnRibbonDropDown(wxRibbonButtonBarEvent& event);
    void OnStyleDropDown(wxAuiToolBarEvent& event);
    void ShowStyleMenu();
    void OnForwardCommand(wxCommandEvent& event);
    void OnForwardUpdate(wxUpdateUIEvent& event);
    // Hands a command or update event to the view; skipped when it does not answer.
    void ForwardToView(wxEvent& event);

    void ShowStatusBar(bool show);
    void SetOutputPaneVisible(bool visible);
    void RedockOutputPane();
    void SetMinimizeToTray(bool toTray);
    bool TrayCanStartScan() const;
    void OpenHelpPage(const std::string& url);
    // Starts the user's browser on url under a busy cursor.
    platform::Status StartBrowser(const std::string& url);
    void ApplyDockStyle();
    // Gives the bottom pane's height to the view when the window is too
    // short for both, and back when it grows; raises the window's minimum
    // size to what both need.
    void FitPanesToHeight();
    void UpdateMinimumSize();
    void RememberNormalRect();
    // Gives the window its place again once it is on the screen: a window
    // manager places a new window as it likes when it maps it, and moves
    // it where the program asks only after that. The stored corner stays
    // on a display.
    void PlaceAfterMapping();
    // A position the program gives the window stands over the pending one.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;
    std::vector<ScreenRect> DisplayWorkAreas() const;

    FrameParts parts_;
    std::unique_ptr<StandardViewHost> viewHost_;
    std::unique_ptr<CMainRibbon> ribbon_;
    wxAuiToolBar* quickAccess_ = nullptr;
    CMainStatusBar* statusBar_ = nullptr;
    COutputWnd* outputWnd_ = nullptr;
    wxPanel* dockHost_ = nullptr;
    MainDockManager dock_;
    bool outputPaneVisible_ = true;
    CQuietreaperView* viewLink_ = nullptr;
    bool minimizeToTray_ = true;
    bool inTray_ = false;
    CTrayIcon* tray_ = nullptr;

    int currentLook_ = kDefaultLookId;
    LookStyle style_ = InitialLookStyle();

    std::map<int, CommandState> commandStates_;
    long long lastUpdatePassMs_ = 0;
    // Set while a command or update event is on its way to the view, so the
    // same event climbing back up from the view is not sent down again.
    bool forwarding_ = false;

    ScreenRect normalRect_;
    bool maximizedBeforeMinimize_ = false;
    RestoreOutcome restoreOutcome_;
    bool placeOnMapping_ = false;
    UrlOpener urlOpener_;
};

}  // namespace qr
