#pragma once
// What a reading of code says, as the window's status line shows it: the
// summary when it worked, else the reason it failed.
#include <string>

#include "files/Failure.h"

namespace dw::test {

template <typename T>
std::string Message(const Result<T>& reading) {
    return reading ? reading->summary : reading.failure().reason;
}

// For QVERIFY2: the reason a reading failed, empty when it worked.
template <typename T>
const char* FailureReason(const Result<T>& reading) {
    return reading ? "" : reading.failure().reason.c_str();
}

}  // namespace dw::test
