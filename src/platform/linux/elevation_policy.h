#pragma once
// The polkit policy that lets pkexec start this program with the user's
// display: without an action naming the program and allowing a GUI, pkexec
// drops DISPLAY and XAUTHORITY and the elevated window cannot open.

#include <string>

#include "platform/result.h"

namespace qr::platform::linux_impl {

// The policy's file name inside polkit's actions folder.
inline constexpr const char* kElevationPolicyFile = "com.velmor.quietreaper.policy";
inline constexpr const char* kPolkitActionsFolder = "/usr/share/polkit-1/actions";
// The environment variable that names another folder for the policy.
inline constexpr const char* kPolkitActionsVariable = "QR_POLKIT_ACTIONS_DIR";

// The policy document for the program at programPath (XML-escaped).
std::string elevationPolicyText(const std::string& programPath);

// Writes the policy atomically into actionsFolder; ENOENT when the folder is
// missing (polkit not installed), which installation treats as nothing to do.
Status writeElevationPolicy(const std::string& actionsFolder, const std::string& programPath);

}  // namespace qr::platform::linux_impl
