#include "platform/linux/systemd_services.h"

#include <cstring>

#include "platform/linux/bus_connection.h"
#include "platform/message_text.h"

namespace qr::platform::linux_impl {
namespace {

constexpr const char* kManagerName = "org.freedesktop.systemd1";
constexpr const char* kManagerPath = "/org/freedesktop/systemd1";
constexpr const char* kManagerInterface = "org.freedesktop.systemd1.Manager";
constexpr const char* kUnitInterface = "org.freedesktop.systemd1.Unit";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

ServicesAnswer failed(ServiceQueryStep step, std::string reason) {
    ServicesAnswer answer;
    answer.failure = ServiceQueryFailure{step, 0, 0, std::move(reason)};
    return answer;
}

std::string reasonOf(const BusReply& reply) {
    if (!reply.errorText.empty()) return WithoutTrailingWhiteSpace(reply.errorText);
    if (!reply.errorName.empty()) return reply.errorName;
    return std::strerror(-reply.error);
}

// The unit's properties as the bus gives them.
struct UnitProperties {
    std::string id, fragmentPath, unitFileState, activeState, subState, description;
    bool canFreeze = false, canStop = false;
};

std::string* textSlot(UnitProperties& unit, const char* name) {
    if (std::strcmp(name, "Id") == 0) return &unit.id;
    if (std::strcmp(name, "FragmentPath") == 0) return &unit.fragmentPath;
    if (std::strcmp(name, "UnitFileState") == 0) return &unit.unitFileState;
    if (std::strcmp(name, "ActiveState") == 0) return &unit.activeState;
    if (std::strcmp(name, "SubState") == 0) return &unit.subState;
    if (std::strcmp(name, "Description") == 0) return &unit.description;
    return nullptr;
}

bool* flagSlot(UnitProperties& unit, const char* name) {
    if (std::strcmp(name, "CanFreeze") == 0) return &unit.canFreeze;
    if (std::strcmp(name, "CanStop") == 0) return &unit.canStop;
    return nullptr;
}

// Reads one property's variant into its slot, or skips it.
int readProperty(sd_bus_message* m, UnitProperties& unit, const char* name) {
    char type = 0;
    const char* contents = nullptr;
    int r = sd_bus_message_peek_type(m, &type, &contents);
    if (r < 0) return r;
    if (std::string* text = textSlot(unit, name); text != nullptr && std::strcmp(contents, "s") == 0) {
        const char* value = nullptr;
        r = sd_bus_message_read(m, "v", "s", &value);
        if (r >= 0 && value != nullptr) *text = value;
        return r;
    }
    if (bool* flag = flagSlot(unit, name); flag != nullptr && std::strcmp(contents, "b") == 0) {
        int value = 0;
        r = sd_bus_message_read(m, "v", "b", &value);
        if (r >= 0) *flag = value != 0;
        return r;
    }
    return sd_bus_message_skip(m, "v");
}

ServiceRecord recordOf(const UnitProperties& unit) {
    return {VariantValue::String(unit.id),
            VariantValue::String(unit.fragmentPath),
            VariantValue::String(unit.unitFileState),
            VariantValue::String(unit.activeState + "/" + unit.subState),
            VariantValue::Boolean(unit.canFreeze),
            VariantValue::Boolean(unit.canStop),
            VariantValue::String(unit.description)};
}

// The a{sv} of a GetAll reply.
int readProperties(sd_bus_message* m, UnitProperties& unit) {
    int r = sd_bus_message_enter_container(m, 'a', "{sv}");
    while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* name = nullptr;
        r = sd_bus_message_read(m, "s", &name);
        if (r >= 0) r = readProperty(m, unit, name);
        if (r >= 0) r = sd_bus_message_exit_container(m);
    }
    if (r >= 0) r = sd_bus_message_exit_container(m);
    return r;
}

}  // namespace

SystemdServiceReader::SystemdServiceReader(std::string busAddress, std::chrono::milliseconds limit)
    : busAddress_(std::move(busAddress)), limit_(limit) {}

ServicesAnswer SystemdServiceReader::query(std::uint32_t pid) const {
    BusConnection bus(busAddress_, limit_);
    if (bus.startError() != 0)
        return failed(ServiceQueryStep::Connect,
                      std::string(std::strerror(-bus.startError())) + " (system bus " + busAddress_ + ")");

    BusReply unit = bus.call(kManagerName, kManagerPath, kManagerInterface, "GetUnitByPID", "u", pid);
    if (unit.errorName == kNoUnitForPid) return {};
    // A bus that never let us in looks like a call without answer.
    if (!unit.ok() && !bus.ready())
        return failed(ServiceQueryStep::Connect, reasonOf(unit) + " (system bus " + busAddress_ + ")");
    const char* unitPath = nullptr;
    if (unit.ok() && sd_bus_message_read(unit.message.get(), "o", &unitPath) < 0) unit.error = -EBADMSG;
    if (!unit.ok()) return failed(ServiceQueryStep::Query, reasonOf(unit));

    BusReply properties = bus.call(kManagerName, unitPath, kPropertiesInterface, "GetAll", "s", kUnitInterface);
    UnitProperties fields;
    if (properties.ok() && readProperties(properties.message.get(), fields) < 0) properties.error = -EBADMSG;
    if (!properties.ok()) return failed(ServiceQueryStep::Query, reasonOf(properties));

    ServicesAnswer answer;
    answer.services.push_back(recordOf(fields));
    return answer;
}

}  // namespace qr::platform::linux_impl
