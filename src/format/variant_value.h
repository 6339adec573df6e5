#pragma once
// The text of a typed value from the system's service manager.

#include <string>

#include "platform/variant_value.h"

namespace qr {

using platform::VariantType;
using platform::VariantValue;

// Writes the value's text into target. An array writes nothing, so target
// keeps its previous content; a type without a text gives the empty text.
void VariantToText(const VariantValue& value, std::string& target);

}  // namespace qr
