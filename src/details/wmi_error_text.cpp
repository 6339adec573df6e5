#include "details/wmi_error_text.h"

#include <array>
#include <cstdio>

namespace qr {
namespace {

struct CodeText {
    std::uint32_t code;
    const char* text;
};

// The texts stand as the system's designers wrote them.
constexpr std::array<CodeText, 28> kWmiErrorTexts = {{
    {0x80070001, "Write request on Device opened in Read mode"},
    {0x80070002, "Device disconnected or unplugged"},
    {0x8007048F, "Device disconnected or unplugged"},
    {0x80070005, "A read-only object or property cannot be modified or deleted"},
    {0x8007000D, "Error Parsing Data sent to or received from the device (invalid parameters VARTYPE)"},
    {0x80070015, "Operation Not initialized correctly (Internal Error) Reopen Device Required"},
    {0x8007001D, "Unable to send Requested amount of data to Device"},
    {0x8007001E, "Incorrect amount of data sent by Device"},
    {0x8007001F, "Device Hung. General failure ccurred on the device"},
    {0x80070032, "Property or command Not supported by Device"},
    {0x80070057, "TInvalid Parameter Supplied by Application"},
    {0x80070079, "Device hung. Manual Reset Needed"},
    {0x800705B4, "Device hung. Manual Reset Needed"},
    {0x80070091, "Non-recursive delete called for an object with children"},
    {0x800710DD, "Non-recursive delete called for an object with children"},
    {0x800700AA, "The device is busy processing another operation"},
    {0x80070216, "The number of elements in a data array has exceeded its limits"},
    {0x800703E3, "Command sent to the device aborted by manual cancellation"},
    {0x8007045D, "Device Hhung. Manual Reset Needed"},
    {0x80070490, "Empty or Uninitialized Device Property"},
    {0x800704C7, "Command aborted due to a cancellation"},
    {0x8007065E, "Specified format not supported by Device"},
    {0x8007070C, "Invalid data packet received from the device"},
    {0x8007076D, "Conversion of a DateTime property failed"},
    {0x80070964, "Connection failed to initialize because the device is in use"},
    {0x800710D2, "Device failed to send any resource data"},
    {0x8007138E, "Resource not present on Device"},
    {0x8007274C, "Connection to Device Timed out. Manual reconnection Needed"},
}};

}  // namespace

std::string WmiErrorCodeText(std::int32_t code) {
    const auto bits = static_cast<std::uint32_t>(code);
    for (const CodeText& entry : kWmiErrorTexts)
        if (entry.code == bits) return entry.text;
    char text[64];
    std::snprintf(text, sizeof text, "HRESULT: %d ox%lx ", static_cast<int>(code), static_cast<unsigned long>(bits));
    return text;
}

}  // namespace qr
