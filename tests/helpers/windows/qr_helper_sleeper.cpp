// Test helper: a process without a visible window that exits 0 on WM_CLOSE
// to its hidden top-level window (the polite close request). Ends by itself
// after 60 s.
#include "helper_window.h"

int main() { return qr::helper::RunHelperWindow({qr::helper::OnClose::Close, 0}, false); }
