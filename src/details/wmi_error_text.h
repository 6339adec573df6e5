#pragma once
// The texts the services page gives for the management service's failure
// codes (HRESULTs).

#include <cstdint>
#include <string>

namespace qr {

// The table's text for code, or "HRESULT: %d ox%lx " (signed decimal and
// hexadecimal, with its trailing blank) for a code the table lacks.
std::string WmiErrorCodeText(std::int32_t code);

}  // namespace qr
