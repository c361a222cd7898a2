#pragma once
// Waiting on a condition, never on a time: a test goes on the moment what it
// waits for has happened, and on a busy machine it still waits as long as the
// bound allows.
#include <windows.h>

#include <functional>

namespace testing_support {

// Checks the condition until it holds or timeoutMs has passed, dispatching
// this thread's messages meanwhile so that its own windows keep answering.
// Returns the condition's last value: true once it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

}  // namespace testing_support
