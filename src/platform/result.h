#pragma once
// A value or the operating system's error code that explains why there is none.

#include <optional>
#include <utility>

namespace qr::platform {

// errno on Linux, GetLastError() on Windows (or a COM failure's HRESULT,
// which is negative). 0 means success.
using ErrorCode = int;

// E is the failure's form: the system's code, or a named error (see
// process_error.h) where callers tell failures apart.
template <typename T, typename E = ErrorCode>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result Failure(E error) { return Result(std::move(error), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const E& error() const { return error_; }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }

private:
    Result(E error, int) : error_(std::move(error)) {}
    std::optional<T> value_;
    E error_{};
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
