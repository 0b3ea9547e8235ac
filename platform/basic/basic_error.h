#pragma once
// The one error type of the suite: every failing file, printer or arithmetic statement throws a
// BasicError carrying the classic run-time error number (70 lock conflict, 75 share conflict,
// 482 printer error, 6 overflow, ...) and a short description of the condition. An error that
// concerns one named file whose name the user needs to put it right (something other than a plain
// file in its place) carries that name as well.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace basic {

class BasicError : public std::runtime_error {
public:
    BasicError(int number, std::string description, std::string fileName = {})
        : std::runtime_error("error " + std::to_string(number) + ": " + description),
          number_(static_cast<int16_t>(number)), description_(std::move(description)),
          fileName_(std::move(fileName)) {}
    int16_t number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    // The file the error names; empty when it names none.
    const std::string& fileName() const noexcept { return fileName_; }

private:
    int16_t number_;
    std::string description_;
    std::string fileName_;
};

// Error numbers used across the layers.
namespace err {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIO = 57;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int BadRecordLength = 59;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int BadRecordNumber = 63;
inline constexpr int BadFileName = 64;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int FormAlreadyShown = 400;
inline constexpr int PrinterError = 482;
}  // namespace err

}  // namespace basic
