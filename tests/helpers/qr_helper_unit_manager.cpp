// Test helper: a stand-in for the system's unit manager on a private bus.
// Owns org.freedesktop.systemd1 and answers GetUnitByPID for one process
// with one unit whose properties come from the command line; any other
// process belongs to no unit. With "silent" it owns the name but never
// answers. Says "ready" once the name is owned; ends after 60 s.
//
//   qr_helper_unit_manager ADDRESS answer|silent PID ID FRAGMENT FILESTATE
//                          ACTIVE SUB CANFREEZE CANSTOP DESCRIPTION
#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "stand_in_bus.h"

namespace {

const char* const kUnitPath = "/org/freedesktop/systemd1/unit/qr_2dtest_2eservice";

struct Unit {
    unsigned pid = 0;
    const char* id = "";
    const char* fragmentPath = "";
    const char* unitFileState = "";
    const char* activeState = "";
    const char* subState = "";
    const char* description = "";
    const char* loadState = "loaded";
    int canFreeze = 0;
    int canStop = 0;
    int canStart = 1;
};

int getUnitByPid(sd_bus_message* m, void* userdata, sd_bus_error* error) {
    const Unit& unit = *static_cast<Unit*>(userdata);
    unsigned pid = 0;
    int r = sd_bus_message_read(m, "u", &pid);
    if (r < 0) return r;
    if (pid != unit.pid)
        return sd_bus_error_setf(error, "org.freedesktop.systemd1.NoUnitForPID",
                                 "PID %u does not belong to any loaded unit.", pid);
    return sd_bus_reply_method_return(m, "o", kUnitPath);
}

// A property's userdata is its field in Unit.
int text(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* field, sd_bus_error*) {
    return sd_bus_message_append(reply, "s", *static_cast<const char**>(field));
}

int flag(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* field, sd_bus_error*) {
    return sd_bus_message_append(reply, "b", *static_cast<int*>(field));
}

int names(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* field, sd_bus_error*) {
    return sd_bus_message_append(reply, "as", 2, *static_cast<const char**>(field), "alias.service");
}

int timestamp(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "t", static_cast<std::uint64_t>(1234567));
}

const sd_bus_vtable kManager[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetUnitByPID", "u", "o", getUnitByPid, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// With properties the reader does not use among them, of other types.
const sd_bus_vtable kUnitProperties[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Id", "s", text, offsetof(Unit, id), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Names", "as", names, offsetof(Unit, id), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Description", "s", text, offsetof(Unit, description), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("LoadState", "s", text, offsetof(Unit, loadState), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ActiveState", "s", text, offsetof(Unit, activeState), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SubState", "s", text, offsetof(Unit, subState), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("FragmentPath", "s", text, offsetof(Unit, fragmentPath), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("UnitFileState", "s", text, offsetof(Unit, unitFileState), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("InactiveExitTimestamp", "t", timestamp, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanStart", "b", flag, offsetof(Unit, canStart), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanStop", "b", flag, offsetof(Unit, canStop), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanFreeze", "b", flag, offsetof(Unit, canFreeze), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END,
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 12) {
        std::fputs("usage: ADDRESS answer|silent PID ID FRAGMENT FILESTATE ACTIVE SUB CANFREEZE CANSTOP DESC\n",
                   stderr);
        return 2;
    }
    const bool silent = std::strcmp(argv[2], "silent") == 0;
    static Unit unit;
    unit.pid = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    unit.id = argv[4];
    unit.fragmentPath = argv[5];
    unit.unitFileState = argv[6];
    unit.activeState = argv[7];
    unit.subState = argv[8];
    unit.canFreeze = std::strcmp(argv[9], "1") == 0;
    unit.canStop = std::strcmp(argv[10], "1") == 0;
    unit.description = argv[11];

    sd_bus* bus = nullptr;
    int r = sd_bus_new(&bus);
    if (r >= 0) r = sd_bus_set_address(bus, argv[1]);
    if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
    if (r >= 0) r = sd_bus_start(bus);
    if (r >= 0 && !silent)
        r = sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/systemd1", "org.freedesktop.systemd1.Manager",
                                     kManager, &unit);
    if (r >= 0 && !silent)
        r = sd_bus_add_object_vtable(bus, nullptr, kUnitPath, "org.freedesktop.systemd1.Unit", kUnitProperties, &unit);
    if (r >= 0) r = sd_bus_request_name(bus, "org.freedesktop.systemd1", 0);
    if (r < 0) {
        std::printf("bus failure %d\n", r);
        return 2;
    }
    return qr::helper::ServeStandInBus(bus, silent, 60);
}
