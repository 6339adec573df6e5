#pragma once
// The application look as the toolkit's own per-application setting
// "ApplicationLook" (vendor "Velmor", application "Quietreaper"), apart from
// the program's Parameters key.

namespace qr {

// The stored look, or the default when none (or no valid one) is stored.
int ReadApplicationLook();

// Stores the look; false when the settings could not be written.
bool StoreApplicationLook(int lookId);

}  // namespace qr
