#include "wait.h"

namespace testing_support {

namespace {

void DispatchWaitingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    // Short enough to go on soon after the condition comes true, long enough
    // that a condition reading a file or the registry costs little.
    constexpr DWORD kStepMs = 10;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        DispatchWaitingMessages();
        if (condition())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline)
            return false;
        const DWORD left = static_cast<DWORD>(deadline - now);
        // Woken early by a message for this thread, which is dispatched next round.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left < kStepMs ? left : kStepMs, QS_ALLINPUT);
    }
}

}  // namespace testing_support
