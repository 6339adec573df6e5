#pragma once
// The process list's keys of its own: a letter selects the next process of
// that letter (type_ahead.h), and Shift with an arrow then extends the
// selection from the row the letters chose, which the list itself does not
// know as its starting row.

#include <functional>

#include "view/type_ahead.h"

namespace qr {

class ListSelection;
class ProcessListCtrl;

class TypeAheadKeys {
public:
    // moved is told when these keys changed the selection in a way the
    // list does not report by itself.
    TypeAheadKeys(ProcessListCtrl& list, ListSelection& selection, std::function<void()> moved);

    // A key the list reports as pressed; true when it was a letter, handled here.
    bool KeyDown(int key);
    // Selects the next row of that letter (key is 'A'..'Z').
    void Letter(int key);
    // Shift+Up or Shift+Down from the letters' row; false when there is
    // none and the list goes its own way.
    bool ExtendFromAnchor(int key);
    // A click sets the list's own starting row for Shift.
    void Forget() { anchor_ = -1; }

private:
    ProcessListCtrl& list_;
    ListSelection& selection_;
    std::function<void()> moved_;
    TypeAheadState state_;
    // The row the letters chose; -1 once a click or another key moved on.
    long anchor_ = -1;
};

}  // namespace qr
