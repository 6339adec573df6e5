#pragma once
// A process and everything it started, as the system shows it at the moment
// of asking: children by parent id, each only when it started no earlier
// than its parent, so an id the system gave again to a later process is
// never followed to a parent it did not have.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/kill_outcome.h"
#include "platform/process_links.h"

namespace qr {

class ProcessEngine;

// The descendants of roots, children before grandchildren, each once and
// none of the roots themselves. A process whose start is unknown is never
// followed, nor its children.
std::vector<std::uint32_t> DescendantsOf(const std::vector<platform::ProcessLink>& links,
                                         const std::vector<std::uint32_t>& roots);

// The roots followed by every descendant of theirs that runs now, read
// afresh (name, path and the instance meant). A root whose id now names
// another process than the one given brings no descendants: they belong
// to the newcomer.
std::vector<KillTarget> ProcessTreeTargets(ProcessEngine& engine, const std::vector<KillTarget>& roots,
                                           const std::vector<platform::ProcessLink>& links);

// "Kill Process Tree of NAME (Id: ID): COUNT Processes ?"
std::string KillTreeQuestion(const std::string& name, std::uint32_t processId, int count);

}  // namespace qr
