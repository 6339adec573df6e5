#include "engine/wx_kill_confirmation.h"

#include "engine/confirm_kill_crit_proc_dlg.h"
#include "engine/confirm_kill_tree_dlg.h"
#include "engine/confirm_terminate_dlg.h"

namespace qr {

namespace {

ConfirmResult FromDialogResult(int result) { return result == wxID_OK ? ConfirmResult::Ok : ConfirmResult::Cancel; }

}  // namespace

ConfirmResult WxKillConfirmation::ConfirmKillCritical(std::int32_t processId, const std::string& name,
                                                      const std::string& path) {
    CConfirmKillCritProcDlg dialog(parent_, processId, name, path, facts_);
    return FromDialogResult(dialog.RunModal(answerer_));
}

ConfirmResult WxKillConfirmation::ConfirmTerminate(std::int32_t processId, const std::string& name,
                                                   const std::string& path) {
    CConfirmTerminateDlg dialog(parent_, processId, name, path);
    return FromDialogResult(dialog.RunModal(answerer_));
}

ConfirmResult WxKillConfirmation::ConfirmKillTree(std::int32_t processId, const std::string& name, int count) {
    CConfirmKillTreeDlg dialog(parent_, processId, name, count);
    return FromDialogResult(dialog.RunModal(answerer_));
}

}  // namespace qr
