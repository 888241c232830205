#pragma once
#include <stdexcept>
#include <string>
#include <utility>

namespace eng {

// A load that stops: names the file, the JSON pointer and what was expected.
class DataError : public std::runtime_error {
public:
    DataError(std::string file, std::string pointer, std::string expected)
        : std::runtime_error(file + ": " + (pointer.empty() ? "/" : pointer) + ": " + expected),
          file_(std::move(file)),
          pointer_(std::move(pointer)),
          expected_(std::move(expected)) {}
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    const std::string& expected() const { return expected_; }

private:
    std::string file_, pointer_, expected_;
};

}  // namespace eng
