// The database object in a folder its user may not write to (root gives up
// its rights in a child process, as permissions do not stop root).

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include <cstdio>

#include "data/database.h"
#include "data/database_queries.h"
#include "data/event_log.h"
#include "data/event_log_query.h"
#include "data_test_support.h"

namespace qr::test {
namespace {

using DatabaseTest = DataTest;

LoggedEvent Row(const std::string& text) { return {"2021-03-07", "09:05:03", text}; }

// Runs checks in a child process that cannot write to folders it does not
// own (root becomes nobody there, as permissions do not stop root); returns
// the child's mask of failed checks, 0 when all held.
int RunWithoutRoot(const std::function<int()>& checks) {
    constexpr uid_t kNobody = 65534;
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(30);  // a stuck child ends by itself
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(100);
        _exit(checks());
    }
    if (pid < 0) return 200;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 201;
}

// A database whose folder may not be written: it still reads, every write
// fails (its journal cannot be made beside it) and changes nothing, and no
// new database can be made there.
TEST_F(DatabaseTest, FolderWithoutWritePermissionKeepsWhatIsStored) {
    ASSERT_TRUE(WriteEvent("stored"));
    const fs::path locked = folder.path() / "locked";
    fs::create_directory(locked);
    const std::string path = (locked / "Quietreaper.sq3").string();
    const std::string fresh = (locked / "fresh.sq3").string();
    fs::copy_file(dbPath, path);
    using fs::perms;
    fs::permissions(path, perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                              perms::others_read | perms::others_write);
    fs::permissions(locked, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                perms::others_read | perms::others_exec);

    const int failed = RunWithoutRoot([&] {
        int mask = 0;
        Database copy(path);
        if (CountEventRecords(copy).total != 1) mask |= 1;
        if (!copy.Open() || StoreEventRows(copy, {Row("lost")})) mask |= 2;
        copy.Close();
        if (CountEventRecords(copy).total != 1) mask |= 8;
        Database made(fresh);
        if (made.Open()) mask |= 16;
        return mask;
    });
    fs::permissions(locked, perms::owner_all);
    EXPECT_EQ(failed, 0) << "mask of failed checks (1 read, 2 write, 8 reread, 16 new file)";
    EXPECT_EQ(QueryFile(path, "SELECT Quietreaper_Event FROM Quietreaper_EventLog"),
              std::vector<std::string>{"stored"});
    EXPECT_FALSE(fs::exists(fresh));
}

}  // namespace
}  // namespace qr::test
