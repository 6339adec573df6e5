#include "platform/windows/critical_processes.h"

namespace qr::platform::windows_impl {

// "\x92" is the right single quotation mark of code page 1252.
std::vector<CriticalProcess> windowsCriticalProcesses() {
    return {
        {"svchost.exe",
         "Svchost.exe is a generic Host Process for Services that manage system services running from dynamic-link "
         "libraries (DLLs)."
         "As DLLs can't launch themselves, SvcHost.exe is the executable program that runs DLLs. "
         "Multiple instances of Svchost.exe can run at the same time. Each svchost.exe instance can group several "
         "services. "
         "The multiple executions of svchost.exe reduce the possibility of one process crashing the entire system, "
         "making the OS more stable and secure."},
        {"lsass.exe",
         "Lsass.exe is the Local Security Authentication Server. It is responsible for security policy enforcement "
         "within Windows, "
         "verifies users logging on to a Windows computer or server, handles password changes, and creates access "
         "tokens. Forced Termination "
         "of this application will result in computer restart"},
        {"smss.exe",
         "Smss.exe is the Windows Session Manager SubSystem in Windows 2000/XP/2003/Vista/7. Smss.exe is responsible "
         "for handling user sessions. "
         "It launches Winlogon.exe and Csrss.exe processes and set system variables. If Winlogon or Csrss end "
         "unexpectedly, the Smss.exe process "
         "makes the system hang and stop responding."},
        {"taskeng.exe",
         "Taskeng.exe is the Task Scheduler Engine. t\x92s a system and hidden file. The taskeng.exe process is "
         "responsible for managing tasks configured "
         "to run at a user-determined time."},
        {"winlogon.exe",
         "Winlogon.exe is the Windows Logon Application. It\x92s responsible for the login and logout procedures on a "
         "computer, the monitoring of the "
         "Control-Alt-Delete events (SAS or Secure Attention Sequence), the loading of User Profile, the Control of "
         "the Screen Savers, ..."
         "The winlogon process is important for stable and secure operations on the computer and should not be "
         "terminated"},
        {"conhost.exe",
         "Conhost.exe is a process that handle console application I/O. It resolves a security problem of Windows "
         "releases prior to "
         "Windows 7."},
        {"csrss.exe",
         "Csrss.exe is the user-mode portion of the Win32 subsystem. Csrss stands for Client/Server Run-Time "
         "Subsystem. "
         "It's an essential subsystem that must be running at all times. Csrss.exe controls threading and Win32 "
         "console window features."
         "Csrss.exe provides critical functions of the OS and its termination can result in the Blue Screen."},
        {"dwm.exe",
         "Dwm.exe is the Desktop Window Manager. It manages the visual effects found in Windows Vista and later such "
         "as the transparent or "
         "glass look and handle the rendering of applications on screen."},
        {"taskhost.exe",
         "Taskhost.exe is a Host Process for Windows Tasks. Very similar to svchost.exe, it's a generic host process "
         "for Windows 7 32-bit services. "
         "Several instances of Taskhost.exe can be running on the same computer."},
        {"services.exe",
         "Services.exe (Services Control Manager) creates, starts, stops, deletes and configures Windows services. "
         "The Services Control Manager maintains "
         "the database of installed services and the status information for running services."},
    };
}

}  // namespace qr::platform::windows_impl
