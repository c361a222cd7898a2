#include "winfx/message_loop.h"

#include <algorithm>

namespace winfx {

namespace {

constexpr UINT kCaretBlinkTimer = 0x0118;  // the system timer behind caret blinking

template <typename T>
void Remove(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void MessageLoop::AddMessageFilter(MessageFilter* filter) { filters_.push_back(filter); }
void MessageLoop::RemoveMessageFilter(MessageFilter* filter) { Remove(filters_, filter); }
void MessageLoop::AddIdleHandler(IdleHandler* handler) { idleHandlers_.push_back(handler); }
void MessageLoop::RemoveIdleHandler(IdleHandler* handler) { Remove(idleHandlers_, handler); }

int MessageLoop::Run()
{
    bool idle = true;
    MSG message = {};
    for (;;) {
        while (idle && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
            idle = RunIdleHandlers();
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1)
            continue;  // a failed fetch (bad arguments) has nothing to dispatch; keep looping
        if (!got)
            return static_cast<int>(message.wParam);
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (IsIdleMessage(message))
            idle = true;
    }
}

bool MessageLoop::IsIdleMessage(const MSG& message)
{
    if (message.message == WM_MOUSEMOVE || message.message == WM_NCMOUSEMOVE) {
        bool moved = message.message != lastMouseMessage_ || message.pt.x != lastMouse_.x ||
                     message.pt.y != lastMouse_.y;
        lastMouseMessage_ = message.message;
        lastMouse_ = message.pt;
        return moved;
    }
    return message.message != WM_PAINT && message.message != kCaretBlinkTimer;
}

// The newest filter sees a message first. A filter may remove itself or
// another one while it runs (a dialog destroyed by IsDialogMessageW), so the
// list is walked by index and re-checked at every step.
bool MessageLoop::PreTranslate(MSG& message)
{
    for (size_t i = filters_.size(); i-- > 0;) {
        if (i >= filters_.size())
            continue;
        if (filters_[i]->PreTranslateMessage(message))
            return true;
    }
    return false;
}

// Every handler runs once per idle pass; idling goes on while one asks for more.
bool MessageLoop::RunIdleHandlers()
{
    bool more = false;
    for (size_t i = 0; i < idleHandlers_.size(); ++i)
        more = idleHandlers_[i]->OnIdle() || more;
    return more;
}

}  // namespace winfx
