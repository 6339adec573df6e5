// The layers of the source tree, read from the files themselves: a folder
// includes only the folders the table below allows, folders depend on each
// other without a cycle, no file of the toolkit-free core
// reaches a window header, and a feature's windows use other features'
// windows only where the frame (and the windowed run above it) puts them
// together.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qr::test {
namespace {

namespace fs = std::filesystem;

struct SourceFile {
    std::string folder;                 // first folder below src ("engine"); "" for src itself
    std::vector<std::string> includes;  // the project's own, as written ("engine/process_entry.h")
    bool includesToolkit = false;       // names a <wx/...> header itself
};

// Every .h and .cpp below src, keyed by its path relative to src.
class SourceTree {
public:
    explicit SourceTree(const fs::path& src) : src_(src) {
        const std::regex own(R"re(^\s*#\s*include\s*"([^"]+)")re");
        const std::regex toolkit(R"(^\s*#\s*include\s*<wx/)");
        for (const auto& item : fs::recursive_directory_iterator(src)) {
            const std::string extension = item.path().extension().string();
            if (!item.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            const std::string name = fs::relative(item.path(), src).generic_string();
            SourceFile file;
            const std::size_t slash = name.find('/');
            file.folder = slash == std::string::npos ? "" : name.substr(0, slash);
            std::ifstream in(item.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch match;
                if (std::regex_search(line, match, own)) file.includes.push_back(match[1]);
                if (std::regex_search(line, toolkit)) file.includesToolkit = true;
            }
            files_.emplace(name, std::move(file));
        }
    }

    const std::map<std::string, SourceFile>& files() const { return files_; }

    // The file reaches the toolkit through itself or any project header it includes.
    bool ReachesToolkit(const std::string& name) const {
        std::set<std::string> seen;
        std::function<bool(const std::string&)> visit = [&](const std::string& at) {
            if (!seen.insert(at).second) return false;
            auto found = files_.find(at);
            if (found == files_.end()) return false;
            if (found->second.includesToolkit) return true;
            for (const std::string& next : found->second.includes)
                if (visit(next)) return true;
            return false;
        };
        return visit(name);
    }

    // The sources CMake puts into a library: the lists of
    // "target_sources(<library> PRIVATE ...)" in every folder's CMakeLists.txt.
    std::set<std::string> SourcesOf(const std::string& library) const {
        std::set<std::string> sources;
        const std::regex block("target_sources\\(" + library + "\\s+PRIVATE([^)]*)\\)");
        for (const auto& item : fs::recursive_directory_iterator(src_)) {
            if (item.path().filename() != "CMakeLists.txt") continue;
            std::ifstream in(item.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string content = text.str();
            const std::string folder = fs::relative(item.path().parent_path(), src_).generic_string();
            for (std::sregex_iterator it(content.begin(), content.end(), block), end; it != end; ++it) {
                std::istringstream names((*it)[1].str());
                for (std::string file; names >> file;) sources.insert(folder + "/" + file);
            }
        }
        return sources;
    }

private:
    fs::path src_;
    std::map<std::string, SourceFile> files_;
};

std::string FolderOf(const std::string& include) {
    const std::size_t slash = include.find('/');
    return slash == std::string::npos ? "" : include.substr(0, slash);
}

using FolderEdge = std::pair<std::string, std::string>;  // from, to

// Every edge from one folder to another, with the first include that makes it.
std::map<FolderEdge, std::string> FolderEdges(const SourceTree& tree) {
    std::map<FolderEdge, std::string> edges;
    for (const auto& [name, file] : tree.files()) {
        for (const std::string& include : file.includes) {
            const std::string to = FolderOf(include);
            if (to == file.folder || to.empty()) continue;
            edges.emplace(FolderEdge{file.folder, to}, name + " includes " + include);
        }
    }
    return edges;
}

// The folders each folder may include, from the bottom up. A folder not
// listed may include none. "" is src itself (the programs' main files).
const std::map<std::string, std::set<std::string>>& AllowedEdges() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        // The bottom: the systems behind small interfaces, and the reporting
        // interfaces (output pane, event log, kill questions) every layer
        // above reports through.
        {"platform", {}},
        {"report", {}},
        // Toolkit-free basics over the platform: value texts and the
        // settings store.
        {"format", {"platform"}},
        {"settings", {"platform"}},
        // The shared window pieces every window folder may use.
        {"widgets", {}},
        {"ui", {"platform"}},
        // The process and scan-and-kill engine. It reads its own switches
        // (the desktop notices) from the settings store; its kill questions
        // are dialogs of its own, built from the shared window pieces.
        {"engine", {"format", "platform", "report", "settings", "ui"}},
        // The database, the stored data sets and the event log: beside the
        // engine, not over it. The event log window and the database
        // location dialog live beside the store they show, so the folder
        // uses the shared window pieces.
        {"data", {"format", "platform", "report", "settings", "ui", "widgets"}},
        // The update check and its dialog.
        {"update", {"platform", "settings", "ui"}},
        // The command-line program: builds the parts, runs without windows.
        {"app", {"data", "engine", "format", "platform", "settings"}},
        {"", {"app", "platform"}},
        // The window features. The details pages tell the user through the
        // prompts of the data layer; the view holds the details pages and
        // the active data set, both through their toolkit-free parts, and
        // the program's command ids and state, and keeps its columns and
        // update speed in the settings store.
        {"about", {"platform", "ui", "widgets"}},
        {"details", {"data", "engine", "format", "platform", "report", "settings", "ui", "widgets"}},
        {"scankill", {"data", "engine", "format", "platform", "report", "settings", "ui", "widgets"}},
        {"view",
         {"app", "data", "details", "engine", "format", "platform", "report", "scankill", "settings", "ui",
          "widgets"}},
        // The top: the frame puts the features together, and the windowed
        // run starts the toolkit with the frame.
        {"frame",
         {"about", "app", "data", "details", "engine", "format", "platform", "report", "scankill", "settings", "ui",
          "update", "view"}},
        {"windowed_run", {"about", "app", "data", "frame", "platform", "ui", "update"}},
    };
    return allowed;
}

class SourceLayers : public ::testing::Test {
protected:
    SourceTree tree_{fs::path(QR_SOURCE_DIR) / "src"};
};

TEST_F(SourceLayers, FoldersIncludeOnlyTheFoldersTheTableAllows) {
    const auto edges = FolderEdges(tree_);
    ASSERT_FALSE(edges.empty()) << "no source found below " << QR_SOURCE_DIR;
    for (const auto& [edge, include] : edges) {
        const auto found = AllowedEdges().find(edge.first);
        const bool allowed = found != AllowedEdges().end() && found->second.count(edge.second) > 0;
        EXPECT_TRUE(allowed) << "folder \"" << edge.first << "\" may not include \"" << edge.second
                             << "\": " << include;
    }
}

TEST_F(SourceLayers, FoldersIncludeEachOtherWithoutACycle) {
    std::map<std::string, std::set<std::string>> edges;
    const std::map<FolderEdge, std::string> example = FolderEdges(tree_);  // one include that makes the edge
    for (const auto& edge : example) edges[edge.first.first].insert(edge.first.second);
    ASSERT_FALSE(edges.empty()) << "no source found below " << QR_SOURCE_DIR;
    // Depth-first search; a folder met again while it is on the path closes a cycle.
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        for (const std::string& next : edges[folder]) {
            if (state[next] == 1) {
                std::string cycle;
                for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) {
                    const auto following = std::next(it) == path.end() ? next : *std::next(it);
                    cycle += "\n  " + example.at({*it, following});
                }
                ADD_FAILURE() << "folders include each other in a cycle:" << cycle;
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        state[folder] = 2;
    };
    for (const auto& edge : edges)
        if (state[edge.first] == 0) visit(edge.first);
}

TEST_F(SourceLayers, NoCoreFileReachesAWindowHeader) {
    const std::set<std::string> core = tree_.SourcesOf("qr_core");
    ASSERT_GT(core.size(), 20u) << "the core's source lists were not found";
    for (const std::string& source : core) {
        ASSERT_TRUE(tree_.files().count(source)) << source << " is listed but not found";
        EXPECT_FALSE(tree_.ReachesToolkit(source)) << source << " is in the core but reaches a window header";
    }
    // The platform layer is below the core: no window header there either.
    for (const std::string& source : tree_.SourcesOf("qr_platform"))
        EXPECT_FALSE(tree_.ReachesToolkit(source)) << source;
}

TEST_F(SourceLayers, OnlyTheFrameCombinesTheWindowsOfSeveralFeatures) {
    // Shared window pieces every feature may use; the frame and the windowed
    // run that starts it put the features together.
    const std::set<std::string> shared = {"ui", "widgets"};
    const std::set<std::string> combiners = {"frame", "windowed_run"};
    for (const auto& [name, file] : tree_.files()) {
        if (combiners.count(file.folder) || file.folder.empty()) continue;
        for (const std::string& include : file.includes) {
            const std::string to = FolderOf(include);
            if (to == file.folder || shared.count(to)) continue;
            EXPECT_FALSE(tree_.ReachesToolkit(include))
                << name << " includes " << include << ", a window header of another feature";
        }
    }
}

}  // namespace
}  // namespace qr::test
