#pragma once
// Outcomes of database work: SQLite's result code and message, in the shape
// of the platform's Status and Result, so callers decide from the value and
// show the message where the user looks.

#include <optional>
#include <string>
#include <utility>

namespace qr {

// Code 0 (SQLITE_OK) is success; otherwise an SQLite result code.
struct [[nodiscard]] DbStatus {
    int code = 0;
    std::string message;  // SQLite's text for the failure; empty on success

    bool ok() const { return code == 0; }
    explicit operator bool() const { return ok(); }
    static DbStatus Success() { return {}; }
    static DbStatus Failure(int code, std::string message) { return {code, std::move(message)}; }
};

template <typename T>
class [[nodiscard]] DbResult {
public:
    DbResult(T value) : value_(std::move(value)) {}
    DbResult(DbStatus failure) : status_(std::move(failure)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const DbStatus& status() const { return status_; }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }

private:
    std::optional<T> value_;
    DbStatus status_;
};

}  // namespace qr
