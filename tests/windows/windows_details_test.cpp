// The details sources on Windows: the version resource of our own program
// and of a file without one, and the modules through the tool-help
// snapshot, of this process and of a helper that loaded a library.
#include <algorithm>

#include "version.h"
#include "windows_test_support.h"

namespace qr::test {
namespace {

std::string StringOf(const platform::FileVersionResource& resource, const std::string& key) {
    for (const auto& [name, value] : resource.strings)
        if (name == key) return value;
    return "(none)";
}

class WindowsDetails : public ::testing::Test {
protected:
    std::unique_ptr<platform::SystemPlatform> system = platform::CreateSystemPlatform();
};

TEST_F(WindowsDetails, OurProgramCarriesItsVersionResource) {
    const auto resource = system->roles().details.readFileVersion(ProgramPath());
    ASSERT_TRUE(resource) << ProgramPath() << ": " << system->roles().facts.errorText(resource.error());
    ASSERT_TRUE(resource->fixed);
    const std::array<std::uint16_t, 4> version{QR_VERSION_MAJOR, QR_VERSION_MINOR, 0, 0};
    EXPECT_EQ(resource->fixed->fileVersion, version);
    EXPECT_EQ(resource->fixed->productVersion, version);
    EXPECT_EQ(StringOf(*resource, "ProductName"), "Velmor Quietreaper");
    EXPECT_EQ(StringOf(*resource, "FileVersion").rfind(QR_VERSION_TEXT, 0), 0u) << StringOf(*resource, "FileVersion");
    EXPECT_EQ(StringOf(*resource, "OriginalFilename"), "quietreaper.exe");
}

TEST_F(WindowsDetails, AFileWithoutAVersionResourceFailsWithTheReason) {
    const auto resource = system->roles().details.readFileVersion(HelperPath("qr_helper_stubborn"));
    EXPECT_FALSE(resource);
    EXPECT_NE(resource.error(), 0u);
    const auto missing = system->roles().details.readFileVersion("C:\\no such folder\\none.exe");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error(), 0u);
}

TEST_F(WindowsDetails, TheModulesOfThisProcessStartWithItsExecutable) {
    const auto modules = system->roles().details.readModules(GetCurrentProcessId());
    ASSERT_TRUE(modules) << system->roles().facts.errorText(modules.error());
    ASSERT_FALSE(modules->empty());
    EXPECT_TRUE(SamePath(modules->front().path, system->roles().files.ownExecutablePath())) << modules->front().path;
    const auto ntdll = std::find_if(modules->begin(), modules->end(),
                                    [](const platform::ModuleEntry& m) { return SamePath(m.name, "ntdll.dll"); });
    ASSERT_NE(ntdll, modules->end());
    EXPECT_TRUE(SamePath(ntdll->path.substr(ntdll->path.size() - 10), "\\ntdll.dll")) << ntdll->path;
}

TEST_F(WindowsDetails, AHelpersModulesHoldTheLibraryItLoaded) {
    const std::string library = FullPath(LoadableModulePath());
    ChildProcess child(HelperPath("qr_helper_module_host"), {"--load", library});
    ASSERT_TRUE(child.WaitForLine("ready")) << child.out << child.err;
    const auto modules = system->roles().details.readModules(child.pid());
    ASSERT_TRUE(modules) << system->roles().facts.errorText(modules.error());
    ASSERT_FALSE(modules->empty());
    EXPECT_TRUE(SamePath(modules->front().name, "qr_helper_module_host.exe")) << modules->front().name;
    const bool listed = std::any_of(modules->begin(), modules->end(),
                                    [&](const platform::ModuleEntry& m) { return SamePath(m.path, library); });
    EXPECT_TRUE(listed) << library;
}

TEST_F(WindowsDetails, TheModulesOfAnEndedProcessCannotBeRead) {
    std::uint32_t id = 0;
    {
        ChildProcess child(HelperPath("qr_helper_stubborn"), {});
        ASSERT_TRUE(child.WaitForLine("ready"));
        id = child.pid();
    }  // killed and reaped
    EXPECT_FALSE(system->roles().details.readModules(id));
}

}  // namespace
}  // namespace qr::test
