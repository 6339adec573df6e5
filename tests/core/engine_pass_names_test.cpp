// The names a scan pass decides from, over a names-only listing: made from
// the image (not the system's short name) once per process instance, made
// again when the process runs another program or its id is reused.
#include <gtest/gtest.h>

#include <map>

#include "engine/pass_names.h"
#include "engine/process_engine.h"
#include "fake_platform.h"

namespace qr::test {
namespace {

class ListedNames : public pf::ProcessNames {
public:
    struct Entry {
        pf::NamedProcess process;
        pf::Result<pf::NameSource> source;
    };
    pf::Status list(std::vector<pf::NamedProcess>& into) override {
        into.clear();
        for (const auto& [id, entry] : entries) into.push_back(entry.process);
        return pf::Status::Success();
    }
    pf::Result<pf::NameSource> nameSource(const pf::NamedProcess& process) override {
        ++sourceReads[process.id];
        return entries.at(process.id).source;
    }
    void Set(std::uint32_t id, std::uint64_t mark, const std::string& shortName, pf::Result<pf::NameSource> source) {
        entries.insert_or_assign(id, Entry{{id, 1, mark, shortName}, std::move(source)});
    }

    std::map<std::uint32_t, Entry> entries;
    std::map<std::uint32_t, int> sourceReads;
};

pf::NameSource Image(const std::string& fileName) { return {true, "\\Device\\HarddiskVolume1\\Programs\\" + fileName}; }

std::map<std::uint32_t, std::string> NamesOf(const PassNames& names) {
    std::map<std::uint32_t, std::string> result;
    for (const PassProcess& process : names.processes()) result[process.id] = process.name;
    return result;
}

TEST(PassNames, NamesComeFromTheImageOncePerInstanceAndAgainAfterAnExecOrAReusedId) {
    FakePlatform platform;
    ListedNames listing;
    ProcessEngine engine(EngineRolesFrom(platform), {}, &listing);
    PassNames names(engine);
    listing.Set(10, 500, "python3", Image("python3.11.exe"));  // started through a link of another name
    listing.Set(11, 501, "keeper", pf::NameSource{false, "keeper-with-a-long-name"});  // image not readable
    listing.Set(12, 502, "kworker/0:1", pf::Result<pf::NameSource>::Failure(2));  // a kernel thread
    listing.Set(13, 503, "editor.exe", Image("editor.exe"));

    ASSERT_TRUE(names.Read());
    using Names = std::map<std::uint32_t, std::string>;
    EXPECT_EQ(NamesOf(names), (Names{{10, "python3.11.exe"}, {11, "keeper-with-a-long-name"}, {13, "editor.exe"}}));
    ASSERT_NE(names.Find(10), nullptr);
    EXPECT_EQ(names.Find(10)->parentId, 1u);
    EXPECT_EQ(names.Find(12), nullptr);

    ASSERT_TRUE(names.Read());
    EXPECT_EQ(listing.sourceReads, (std::map<std::uint32_t, int>{{10, 1}, {11, 1}, {12, 1}, {13, 1}}))
        << "an unchanged process is not looked at again";

    listing.Set(13, 503, "tool.exe", Image("tool.exe"));       // the process ran another program
    listing.Set(10, 900, "python3", Image("python3.12.exe"));  // a new process with the id
    listing.entries.erase(11);
    ASSERT_TRUE(names.Read());
    EXPECT_EQ(NamesOf(names), (Names{{10, "python3.12.exe"}, {13, "tool.exe"}}));
    listing.Set(11, 501, "keeper", pf::NameSource{false, "keeper-again"});
    ASSERT_TRUE(names.Read());
    EXPECT_EQ(NamesOf(names)[11], "keeper-again") << "an ended process is forgotten";
    EXPECT_EQ(listing.sourceReads, (std::map<std::uint32_t, int>{{10, 2}, {11, 2}, {12, 1}, {13, 2}}));
    EXPECT_EQ(platform.opens, 0) << "no process is opened for its name";
}

}  // namespace
}  // namespace qr::test
