#pragma once
// A picture of the whole test display, kept among the test artefacts so a
// person can look at the windows a test showed. One form per toolkit port,
// in native/.

#include <string>

namespace qr::test {

// Writes the picture as file (PNG) into the artefact folder; a failure fails
// the running test.
void CaptureScreen(const std::string& file);

}  // namespace qr::test
