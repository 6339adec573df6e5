#pragma once
// A value or the operating system's error code that explains why there is none.

#include <optional>
#include <utility>

namespace qr::platform {

// errno on Linux, GetLastError() on Windows (or a COM failure's HRESULT,
// which is negative). 0 means success.
using ErrorCode = int;

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result Failure(ErrorCode code) { return Result(code, 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    ErrorCode error() const { return error_; }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }

private:
    Result(ErrorCode code, int) : error_(code) {}
    std::optional<T> value_;
    ErrorCode error_ = 0;
};

// Outcome of an operation that yields nothing but may fail.
struct [[nodiscard]] Status {
    ErrorCode error = 0;
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
    static Status Success() { return {}; }
    static Status Failure(ErrorCode code) { return {code}; }
};

}  // namespace qr::platform
