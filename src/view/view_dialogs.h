#pragma once
// What the view's commands open or hand to others: the kill confirmation for
// the engine, the DOS devices and event log dialogs, the event log row.

#include <memory>
#include <string>

class wxWindow;

namespace qr {

class KillConfirmation;
class ProcessEngine;
struct DriveMap;

// The engine's questions as the two confirmation dialogs.
std::unique_ptr<KillConfirmation> MakeKillConfirmation(ProcessEngine& engine);
void ShowDosDevicesDialog(wxWindow* parent, const DriveMap& map);
void ShowEventLogDialogFor(wxWindow* parent);
// One event log row; the result does not matter to the view.
void WriteViewEvent(const std::string& text);

}  // namespace qr
