// What the "Modules Data" and "Services Data" pages show, and the lines
// they write for a failure, from the values the platform hands them.
#include <gtest/gtest.h>

#include "details/modules_content.h"
#include "details/services_content.h"
#include "details/wmi_error_text.h"

namespace qr {
namespace {

namespace pf = qr::platform;

TEST(ModulesContent, OneNumberedGroupPerModuleInOrder) {
    GridContent content = ModulesContent({{"notepad.exe", "C:\\Windows\\notepad.exe"},
                                          {"ntdll.dll", "C:\\Windows\\System32\\ntdll.dll"},
                                          {"libc.so.6", "/usr/lib/x86_64-linux-gnu/libc.so.6"}});
    ASSERT_EQ(content.size(), 3u);
    const char* headings[] = {"1. notepad.exe", "2. ntdll.dll", "3. libc.so.6"};
    const char* paths[] = {"C:\\Windows\\notepad.exe", "C:\\Windows\\System32\\ntdll.dll",
                           "/usr/lib/x86_64-linux-gnu/libc.so.6"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(content[i].heading, headings[i]);
        ASSERT_EQ(content[i].rows.size(), 1u);
        EXPECT_EQ(content[i].rows[0].name, "Module Path");
        EXPECT_EQ(content[i].rows[0].value, paths[i]);
        EXPECT_EQ(content[i].rows[0].description, "Specifies the Module Complete Path");
    }
    EXPECT_TRUE(ModulesContent({}).empty());
}

TEST(ModulesContent, FailureAndMultipleSelection) {
    GridContent failed = ModulesFailureContent("Permission denied");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].heading, "Process Modules");
    ASSERT_EQ(failed[0].rows.size(), 1u);
    EXPECT_EQ(failed[0].rows[0].name, "Unable to Get Process Snapshot");
    EXPECT_EQ(failed[0].rows[0].value, "Permission denied");
    EXPECT_EQ(failed[0].rows[0].description, " ...");
    EXPECT_EQ(ModulesFailureLine("/usr/sbin/daemon", "Permission denied"),
              "File /usr/sbin/daemon: Unable to Get Process Snapshot   Reason: Permission denied");

    GridContent multiple = MultipleModulesContent();
    ASSERT_EQ(multiple.size(), 1u);
    EXPECT_EQ(multiple[0].heading, "Multiple Processes");
    ASSERT_EQ(multiple[0].rows.size(), 1u);
    EXPECT_EQ(multiple[0].rows[0].name, "Modules");
    EXPECT_EQ(multiple[0].rows[0].value, "No Loaded Modules Listing on Multiple Selection");
    EXPECT_EQ(multiple[0].rows[0].description, " ...");
}

TEST(ServicesContent, SevenRowsPerServiceFromTheManagersValues) {
    using V = pf::VariantValue;
    pf::ServiceRecord wmi{V::String("Dnscache"), V::String("C:\\Windows\\system32\\svchost.exe -k NetworkService"),
                          V::String("Auto"),     V::String("OK"),
                          V::Boolean(false),     V::Boolean(true),
                          {}};  // WMI's NULL description
    wmi.description.type = pf::VariantType::Null;
    pf::ServiceRecord unit{V::String("cron.service"), V::String("/lib/systemd/system/cron.service"),
                           V::String("enabled"),      V::String("active/running"),
                           V::Boolean(true),          V::Boolean(false),
                           V::String("Regular background program processing daemon")};
    GridContent content = ServicesContent({wmi, unit});
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(content[0].heading, "Service: Dnscache");
    EXPECT_EQ(content[1].heading, "Service: cron.service");

    const struct {
        const char* name;
        const char* description;
        const char* wmiValue;
        const char* unitValue;
    } rows[] = {
        {"Service Name", "Specifies the Unique Identifier of the Service, as an indication of the functionality managed.",
         "Dnscache", "cron.service"},
        {"Path Name", "Specifies the Fully Qualified Path to the Binary File that implements the Service.",
         "C:\\Windows\\system32\\svchost.exe -k NetworkService", "/lib/systemd/system/cron.service"},
        {"Start Mode",
         "Specifies the Start Mode of the Service: Boot (Started by OS Loader), System (Started at OS Init), Auto "
         "(Started automatically by SMC, Manual (Started from SCM) and Disabled (Can not be started)",
         "Auto", "enabled"},
        {"Service Status",
         "Specifies the Current Status of the Object: OK, Error, Degraded, Unknown, Pred Fail, Starting, Stopping or "
         "Service",
         "OK", "active/running"},
        {"Accept Pause", "Specifies if the Service can be paused", "0", "1"},
        {"Accept Stop", "Specifies if the Service can be stopped", "1", "0"},
        {"Description", "Specifies the Service Description", "", "Regular background program processing daemon"},
    };
    for (std::size_t g = 0; g < 2; ++g) {
        ASSERT_EQ(content[g].rows.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(content[g].rows[i].name, rows[i].name);
            EXPECT_EQ(content[g].rows[i].description, rows[i].description);
            EXPECT_EQ(content[g].rows[i].value, g == 0 ? rows[i].wmiValue : rows[i].unitValue) << rows[i].name;
        }
    }

    GridContent multiple = MultipleServicesContent();
    ASSERT_EQ(multiple.size(), 1u);
    EXPECT_EQ(multiple[0].heading, "Multiple Processes");
    ASSERT_EQ(multiple[0].rows.size(), 1u);
    EXPECT_EQ(multiple[0].rows[0].name, "SvcHost Services");
    EXPECT_EQ(multiple[0].rows[0].value, "No Services Attributes Listing on Multiple Selection");
}

TEST(ServiceFailureLine, TheFormsOfTheLine) {
    using S = pf::ServiceQueryStep;
    const struct {
        pf::ServiceQueryFailure failure;
        const char* line;
    } cases[] = {
        {{S::Connect, static_cast<std::int32_t>(0x8007274C), 1460, "This operation returned because the timeout period expired.\r\n"},
         "Unable to Connect to CIM Object Manager - WPD Error: 0x8007274c (Connection to Device Timed out. Manual "
         "reconnection Needed) - Reason: This operation returned because the timeout period expired.\r\n (1460)"},
        {{S::Query, static_cast<std::int32_t>(0x80041003), 0, ""},
         "Error Querying Processes with IWbemServices - WPD Error: 0x80041003 (HRESULT: -2147217405 ox80041003 )"},
        {{S::CreateLocator, static_cast<std::int32_t>(0x80070005), 0, ""},
         "Unable to Create IWbemLocator Object - WPD Error: 0x80070005 (A read-only object or property cannot be "
         "modified or deleted)"},
        {{S::Authenticate, static_cast<std::int32_t>(0x80070057), 0, ""},
         "Failed WbemService Authentication - WPD Error: 0x80070057 (TInvalid Parameter Supplied by Application)"},
        {{S::Connect, 0, 0, "No such file or directory (system bus unix:path=/run/dbus/system_bus_socket)"},
         "Unable to Connect to CIM Object Manager - Reason: No such file or directory (system bus "
         "unix:path=/run/dbus/system_bus_socket)"},
        {{S::Query, 0, 0, ""}, "Error Querying Processes with IWbemServices"},
    };
    for (const auto& c : cases) EXPECT_EQ(ServiceFailureLine(c.failure), c.line);
}

TEST(WmiErrorText, TableAndCodesOutsideIt) {
    EXPECT_EQ(WmiErrorCodeText(static_cast<std::int32_t>(0x8007048F)), "Device disconnected or unplugged");
    EXPECT_EQ(WmiErrorCodeText(static_cast<std::int32_t>(0x8007045D)), "Device Hhung. Manual Reset Needed");
    EXPECT_EQ(WmiErrorCodeText(static_cast<std::int32_t>(0x8007138E)), "Resource not present on Device");
    EXPECT_EQ(WmiErrorCodeText(0x40004), "HRESULT: 262148 ox40004 ");
}

}  // namespace
}  // namespace qr
