#pragma once
// Kills the processes named on the command line.

#include <functional>

#include "app/cmd_line_info.h"
#include "engine/kill_outcome.h"
#include "engine/process_engine.h"

namespace qr {

// Shows the splash screen unless NO_SPLASH was given (showSplash may be
// empty where there is no display). Without names returns false: the
// interactive start goes on. Otherwise takes a full snapshot and kills every
// entry whose name equals a given name exactly, without confirmation, the
// entries of all names as one batch with one grace period (a name given
// again is tried again in a later one); each outcome goes to onOutcome in
// command-line order. Returns true.
bool HandleCommandLine(ProcessEngine& engine, const CQuietreaperCmdLineInfo& info,
                       const KillOutcomeCallback& onOutcome, const std::function<void()>& showSplash = {});

// The processes of the table whose name is exactly name, in table order.
std::vector<KillTarget> TargetsNamed(const ProcessTable& table, int count, const std::string& name);

}  // namespace qr
