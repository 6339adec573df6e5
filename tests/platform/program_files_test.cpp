// The program's own files found from its executable's folder: beside it,
// else in the installed tree, for a build tree, a zip and an installation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_files.h"
#include "test_support.h"

namespace qr::platform {
namespace {

struct LayoutCase {
    const char* what;
    std::vector<std::string> present;  // files made below the prefix
    std::string name;
    ProgramFileKind kind;
    std::string expected;  // below the prefix
};

TEST(ProgramFiles, BesideTheExecutableFirstThenTheInstalledTreeThenBeside) {
    const std::vector<LayoutCase> cases = {
        {"build tree or zip", {"bin/art/a.svg"}, "art", ProgramFileKind::Data, "bin/art"},
        {"installed", {"share/quietreaper/art/a.svg"}, "art", ProgramFileKind::Data,
         "bin/../share/quietreaper/art"},
        {"both: the copy beside wins", {"bin/art/a.svg", "share/quietreaper/art/a.svg"}, "art",
         ProgramFileKind::Data, "bin/art"},
        {"neither: beside, for the failure to name", {}, "art", ProgramFileKind::Data, "bin/art"},
        {"installed library", {"lib/quietreaper/libw.so"}, "libw.so", ProgramFileKind::Library,
         "bin/../lib/quietreaper/libw.so"},
        {"a library is not looked for among the data", {"share/quietreaper/libw.so"}, "libw.so",
         ProgramFileKind::Library, "bin/libw.so"},
        {"nor data among the libraries", {"lib/quietreaper/art/a.svg"}, "art", ProgramFileKind::Data,
         "bin/art"},
    };
    for (const LayoutCase& c : cases) {
        test::TempDir prefix;
        prefix.write("bin/quietreaper", "");
        for (const std::string& file : c.present) prefix.write(file, "x");
        EXPECT_EQ(findProgramFile(prefix.path() + "/bin", c.name, c.kind), prefix.path() + "/" + c.expected)
            << c.what;
    }
}

}  // namespace
}  // namespace qr::platform
