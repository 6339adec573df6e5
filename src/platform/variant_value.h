#pragma once
// A typed value as the system's service manager gives it. The Windows build
// converts a VARIANT into it; the Linux build fills it from the service
// manager's bus properties. The details pages turn it into text.

#include <cstdint>
#include <string>

namespace qr::platform {

enum class VariantType {
    Empty,
    Null,
    I1,
    I2,
    I4,
    I8,
    UI1,
    UI2,
    UI4,
    UI8,
    R4,
    R8,
    Bool,
    Currency,
    Date,
    String,
    Other,  // a type no text is defined for
};

struct VariantValue {
    VariantType type = VariantType::Empty;
    bool isArray = false;        // an array of type; it has no single text
    std::int64_t integer = 0;    // I1..I8; Bool (non-zero is true); Currency in 1/10,000 units
    std::uint64_t unsignedValue = 0;  // UI1..UI8
    double real = 0;             // R4, R8; Date as days since 1899-12-30 with the time as fraction
    std::string text;            // String, already in the program's narrow text

    static VariantValue String(std::string value) {
        VariantValue v;
        v.type = VariantType::String;
        v.text = std::move(value);
        return v;
    }
    static VariantValue Boolean(bool value) {
        VariantValue v;
        v.type = VariantType::Bool;
        v.integer = value ? -1 : 0;  // the system's true is all bits set
        return v;
    }
    static VariantValue Signed(VariantType type, std::int64_t value) {
        VariantValue v;
        v.type = type;
        v.integer = value;
        return v;
    }
    static VariantValue Unsigned(VariantType type, std::uint64_t value) {
        VariantValue v;
        v.type = type;
        v.unsignedValue = value;
        return v;
    }
    static VariantValue Real(VariantType type, double value) {
        VariantValue v;
        v.type = type;
        v.real = value;
        return v;
    }
};

}  // namespace qr::platform
