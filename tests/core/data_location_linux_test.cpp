// A database path that cannot be stored because the key file cannot be
// written (its folder is a regular file, which stops root too): the
// location is used for this run and the user is told that the next start
// will not find it.
#include <cerrno>
#include <fstream>

#include "data/database_location.h"
#include "data_test_support.h"
#include "engine_child_process.h"
#include "settings/settings_store.h"

namespace qr::test {
namespace {

TEST(LocationOnAnUnwritableKey, TheChosenPathIsUsedAndItsLostWriteIsTold) {
    ScratchFolder home;
    // The key file's folder is a regular file: every read and write fails.
    fs::create_directories(home.path() / "config" / "Velmor");
    std::ofstream(home.path() / "config" / "Velmor" / "Velmor Quietreaper") << "not a folder\n";
    ScopedEnvironment environment({{"XDG_CONFIG_HOME", (home.path() / "config").string()}});
    const auto system = platform::CreateSystemPlatform();
    const std::string chosen = (home.path() / "Quietreaper.sq3").string();

    RecordingPrompts prompts;
    prompts.locationAnswer = chosen;
    Database database;
    EXPECT_TRUE(LocateDatabase(DataRolesOf(system->roles()), prompts, database));
    EXPECT_EQ(database.path(), chosen);
    const std::string told = "Unable to Save Setting \"DataPath\" - Reason: " + system->roles().facts.errorText(ENOTDIR);
    EXPECT_EQ(prompts.messages, (std::vector<Message>{{told, MessageIcon::Exclamation}}));
}

}  // namespace
}  // namespace qr::test
