#include "app/system_description.h"

#include <array>

#include "app/app_state.h"

namespace qr {
namespace {

struct VersionRow {
    int major, minor, servicePack;
    const char* workstation;
    const char* server;
};

// Newest first: the first row the system reaches names it.
constexpr std::array<VersionRow, 14> kVersionTable{{
    {10, 0, 0, "Windows 10", "Windows 10"},
    {6, 3, 0, "Windows 8.1", "Windows Server 2012 sp1"},
    {6, 2, 0, "Windows 8", "Windows Server_2012"},
    {6, 1, 1, "Windows 7 sp1", "Windows Server 2008 R2 sp1"},
    {6, 1, 0, "Windows 7", "Windows Server 2008 R2"},
    {6, 0, 2, "Windows Vista sp2", "Windows Server 2008 sp2"},
    {6, 0, 1, "Windows Vista sp&", "Windows Server 2008 sp1"},
    {6, 0, 0, "Windows Vista", "Windows Server 2008"},
    {5, 2, 0, "Windows XP Pro 64bit", "Windows Server 2003"},
    {5, 1, 3, "Windows XP sp3", "Windows XP sp3"},
    {5, 1, 2, "Windows XP sp2", "Windows XP sp2"},
    {5, 1, 1, "Windows XP sp1", "Windows XP sp1"},
    {5, 1, 0, "Windows XP", "Windows XP"},
    {5, 0, 0, "Windows Server 2000", "Windows Server 2000"},
}};

}  // namespace

std::string WindowsVersionName(const std::function<bool(int, int, int)>& versionAtLeast, bool isWorkstation) {
    if (!versionAtLeast) return kUnknownOs;
    for (const auto& row : kVersionTable)
        if (versionAtLeast(row.major, row.minor, row.servicePack)) return isWorkstation ? row.workstation : row.server;
    return kUnknownOs;
}

bool VersionAtLeast(platform::SystemFacts& facts, int major, int minor, int servicePackMajor) {
    const platform::OsVersion version = facts.osVersion();
    return version.versionAtLeast && version.versionAtLeast(major, minor, servicePackMajor);
}

void GetBitness(platform::SystemFacts& facts, bool& osIs32, bool& isWow64, bool& processIs32,
                const MessageCallback& showMessage) {
    osIs32 = false;
    isWow64 = false;
    processIs32 = true;
    const platform::BitnessFacts bitness = facts.bitness();
    if (bitness.error != 0) {
        if (showMessage) showMessage("Unable to Get Bitness Data !!! Reason: " + std::to_string(bitness.error) + " ");
        return;
    }
    osIs32 = bitness.osIs32;
    isWow64 = bitness.isWow64;
    processIs32 = bitness.processIs32;
}

std::string ComposeSystemDescription(const std::string& osName, bool osIs32, bool isWow64, bool processIs32) {
    std::string line = osName;
    line += osIs32 ? " 32Bit" : " 64Bit";
    line += processIs32 ? " - Velmor Quietreaper is a 32bit Process" : " - Velmor Quietreaper is a 64bit Process";
    if (isWow64) line += " running in WOW64";
    return line;
}

std::string DescribeSystem(platform::SystemFacts& facts, AppState& app, const MessageCallback& showMessage) {
    app.osDescription = kUnknownOs;
    app.osIs64Bit = false;

    const platform::OsVersion version = facts.osVersion();
    const std::string osName =
        version.osName.empty() ? WindowsVersionName(version.versionAtLeast, version.isWorkstation) : version.osName;

    bool osIs32 = false, isWow64 = false, processIs32 = true;
    GetBitness(facts, osIs32, isWow64, processIs32, showMessage);
    app.osIs64Bit = !osIs32;
    app.osDescription = ComposeSystemDescription(osName, osIs32, isWow64, processIs32);
    return app.osDescription;
}

}  // namespace qr
