#include "platform/linux/critical_processes.h"

namespace qr::platform::linux_impl {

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
    };
}

}  // namespace qr::platform::linux_impl
