#pragma once
// The answers of the modal dialogs in window tests: each kind of question
// gets the function the test set for it. A question the test did not expect
// fails the test and is cancelled instead of waiting for a user.

#include <gtest/gtest.h>

#include <functional>

#include "engine/confirm_kill_crit_proc_dlg.h"
#include "engine/confirm_terminate_dlg.h"
#include "ui/dialog_answerer.h"
#include "update/update_check_dlg.h"

namespace qr::test {

class TestAnswers : public DialogAnswerer {
public:
    std::function<int(CConfirmTerminateDlg&)> terminate;
    std::function<int(CConfirmKillCritProcDlg&)> critical;
    // Any other dialog (the data set editor and loader, ...).
    std::function<int(wxDialog&)> other;
    std::function<int(CUpdateCheckDlg&)> update;

    int Answer(wxDialog& dialog) override {
        if (auto* question = dynamic_cast<CConfirmTerminateDlg*>(&dialog); question != nullptr && terminate)
            return terminate(*question);
        if (auto* question = dynamic_cast<CConfirmKillCritProcDlg*>(&dialog); question != nullptr && critical)
            return critical(*question);
        if (auto* dialog_ = dynamic_cast<CUpdateCheckDlg*>(&dialog); dialog_ != nullptr && update)
            return update(*dialog_);
        if (other) return other(dialog);
        ADD_FAILURE() << "unexpected dialog: " << dialog.GetTitle().utf8_string();
        return wxID_CANCEL;
    }
};

}  // namespace qr::test
