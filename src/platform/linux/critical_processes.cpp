#include "platform/linux/critical_processes.h"

namespace qr::platform::linux_impl {

namespace {

constexpr const char* kDisplayManager =
    "The Display Manager shows the graphical login screen, starts the display server and the desktop session of "
    "the user who logs in, and ends them at logout. Terminating it ends every graphical session it started, with "
    "the loss of their unsaved data.";
constexpr const char* kCompositor =
    "The Wayland Compositor is the display server of a Wayland session. It draws every window on the screen and "
    "handles the keyboard and the mouse. Forced Termination of this process closes every graphical program of "
    "the session, with the loss of their unsaved data.";

}  // namespace

std::vector<CriticalProcess> linuxCriticalProcesses() {
    // Names are matched after lower-casing, so "Xorg" is listed as "xorg".
    return {
        {"systemd",
         "Systemd is the System and Service Manager. It runs as the first process of the system (PID 1), "
         "starts and supervises every system service, mounts the file systems and keeps track of user sessions. "
         "Forced Termination of this process will result in a kernel panic and an immediate computer restart."},
        {"init",
         "Init is the first process started by the kernel (PID 1). It starts the system services and adopts "
         "every orphaned process. Forced Termination of this process will result in a kernel panic and an "
         "immediate computer restart."},
        {"systemd-journald",
         "Systemd-journald is the Journal Service. It collects and stores the log messages of the kernel, of the "
         "boot and of every system service. If it ends, log messages are lost until it is started again."},
        {"systemd-logind",
         "Systemd-logind is the Login Manager. It keeps track of users and sessions, of the seats and of the "
         "devices they may use, and handles power keys, suspend and shutdown requests. "
         "Terminating it may end or lock the running sessions."},
        {"systemd-udevd",
         "Systemd-udevd is the Device Event Manager. It receives the device events of the kernel, loads drivers, "
         "creates the device nodes and applies the device rules. Without it, devices plugged in are not set up."},
        {"dbus-daemon",
         "Dbus-daemon is the Message Bus. System services and desktop programs exchange messages and signals "
         "through it. Terminating the system bus makes services and the desktop stop responding."},
        {"dbus-broker",
         "Dbus-broker is the Message Bus Broker. It carries the messages and signals exchanged by system "
         "services and desktop programs. Terminating it makes services and the desktop stop responding."},
        {"xorg",
         "Xorg is the X Window System Display Server. It draws every window on the screen and handles the "
         "keyboard and the mouse. Forced Termination of this process closes every graphical program of the "
         "session, with the loss of their unsaved data."},
        {"xwayland",
         "Xwayland is the X Server of a Wayland session. It runs the programs written for the X Window System. "
         "Forced Termination of this process closes all of these programs, with the loss of their unsaved data."},
        {"sshd",
         "Sshd is the OpenSSH Server. It accepts the remote logins to this computer over the network. "
         "Terminating it may lock out every remote user, including the one who terminates it."},
        {"login",
         "Login is the program that signs a user on at a text console and starts the user's shell. "
         "Terminating it ends the session of that console."},
        {"polkitd",
         "Polkitd is the Authorization Manager. It decides whether an unprivileged program may perform a "
         "privileged action, and asks the user for a password where needed. Without it, administrative actions "
         "of the desktop and of system services are refused."},
        {"networkmanager",
         "NetworkManager is the Network Connection Manager. It sets up the wired, wireless and mobile connections, "
         "their addresses, routes and name servers. Terminating it may cut this computer off the network, "
         "including every remote session."},
        {"gdm", kDisplayManager},
        {"gdm3", kDisplayManager},
        {"sddm", kDisplayManager},
        {"lightdm", kDisplayManager},
        {"gnome-shell", kCompositor},
        {"kwin_wayland", kCompositor},
        {"mutter", kCompositor},
        {"weston", kCompositor},
        {"sway", kCompositor},
    };
}

}  // namespace qr::platform::linux_impl
