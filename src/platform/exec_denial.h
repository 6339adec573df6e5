#pragma once
// Denial of listed programs at their exec, before their first instruction:
// the kernel asks before it runs a file that carries a mark of this
// program's, and the answer is no when the file's name is listed. Only the
// marked files ever wait for an answer, so the machine's other execs never
// depend on this program. Systems without such a facility say why.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qr::platform {

// An exec that was refused, as the reader saw it while the starter waited.
struct DeniedStart {
    std::string path;          // the file whose exec was refused
    std::uint32_t starterId = 0;  // the process that ran the exec
    std::string starterPath;   // its executable (empty when it could not be read)
};

// What to mark: the files of these names in these folders, marked again
// when such a name appears in one of the folders (created, moved in, or
// replaced by a new file).
struct ExecDenialPlan {
    std::vector<std::string> folders;
    std::vector<std::string> names;
};

// A file that could not be marked, with the system's reason.
struct ExecDenialRefusal {
    std::string path;
    std::string reason;
};

class ExecDenial {
public:
    // Called on the reader's thread after each refusal has been answered.
    using OnDenied = std::function<void(const DeniedStart&)>;

    // Ends the reader and takes every mark away; execs that were waiting
    // for an answer go on.
    virtual ~ExecDenial() = default;
    // Marks one more file, whose name must be a listed one; callable from
    // any thread. The reason when it cannot be marked.
    virtual std::optional<std::string> Mark(const std::string& path) = 0;
    // The files the plan's folders gave when the marks were made, and those
    // that refused a mark.
    virtual std::vector<std::string> MarkedFiles() = 0;
    virtual std::vector<ExecDenialRefusal> Refusals() = 0;
};

struct ExecDenialOpen {
    std::unique_ptr<ExecDenial> denial;  // null when denial cannot be had here
    std::string reason;                  // why then, in a few words
};

// Marks the plan's files and answers their execs until the result goes.
ExecDenialOpen OpenExecDenial(const ExecDenialPlan& plan, ExecDenial::OnDenied onDenied);

// The folders programs are started from: those of PATH, then the standard
// program folders and each /opt/NAME/bin, each once, in that order.
std::vector<std::string> ProgramFolders();

// The regular files (not symbolic links) of the plan's names in its
// folders, as OpenExecDenial would mark them now.
std::vector<std::string> ListedFiles(const ExecDenialPlan& plan);

}  // namespace qr::platform
