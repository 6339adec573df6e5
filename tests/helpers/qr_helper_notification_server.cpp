// Test helper: a stand-in for the desktop's notification service on a
// private bus. Owns org.freedesktop.Notifications and answers Notify with a
// notice id (the replaced one's, or a new one), writing one line per call:
//
//   notify<TAB>APP<TAB>REPLACES<TAB>SUMMARY<TAB>BODY<TAB>ID
//
// With "silent" it owns the name but never answers. Says "ready" once the
// name is owned; ends after 120 s.
//
//   qr_helper_notification_server ADDRESS answer|silent
#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "stand_in_bus.h"

namespace {

std::uint32_t lastId = 0;

int notify(sd_bus_message* m, void*, sd_bus_error*) {
    const char* app = nullptr;
    std::uint32_t replaces = 0;
    const char* icon = nullptr;
    const char* summary = nullptr;
    const char* body = nullptr;
    std::int32_t timeout = 0;
    int r = sd_bus_message_read(m, "susss", &app, &replaces, &icon, &summary, &body);
    if (r >= 0) r = sd_bus_message_skip(m, "asa{sv}");
    if (r >= 0) r = sd_bus_message_read(m, "i", &timeout);
    if (r < 0) return r;
    const std::uint32_t id = replaces != 0 ? replaces : ++lastId;
    std::printf("notify\t%s\t%u\t%s\t%s\t%u\n", app, replaces, summary, body, id);
    std::fflush(stdout);
    return sd_bus_reply_method_return(m, "u", id);
}

const sd_bus_vtable kNotifications[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", notify, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: ADDRESS answer|silent\n", stderr);
        return 2;
    }
    const bool silent = std::strcmp(argv[2], "silent") == 0;
    sd_bus* bus = nullptr;
    int r = sd_bus_new(&bus);
    if (r >= 0) r = sd_bus_set_address(bus, argv[1]);
    if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
    if (r >= 0) r = sd_bus_start(bus);
    if (r >= 0)
        r = sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                                     kNotifications, nullptr);
    if (r >= 0) r = sd_bus_request_name(bus, "org.freedesktop.Notifications", 0);
    if (r < 0) {
        std::printf("bus failure %d\n", r);
        return 2;
    }
    return qr::helper::ServeStandInBus(bus, silent, 120);
}
