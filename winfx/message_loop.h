#pragma once
// A thread's message loop with message filters (a chance to take a message
// before it is translated and dispatched, e.g. for IsDialogMessageW of a
// modeless dialog) and idle handlers (run when the queue has run dry).
#include <windows.h>

#include <vector>

namespace winfx {

class MessageFilter {
public:
    virtual ~MessageFilter() = default;
    // true when the filter has dealt with the message: it is not dispatched.
    virtual bool PreTranslateMessage(MSG& message) = 0;
};

class IdleHandler {
public:
    virtual ~IdleHandler() = default;
    // true to be called again before the next message arrives.
    virtual bool OnIdle() = 0;
};

class MessageLoop {
public:
    void AddMessageFilter(MessageFilter* filter);
    void RemoveMessageFilter(MessageFilter* filter);
    void AddIdleHandler(IdleHandler* handler);
    void RemoveIdleHandler(IdleHandler* handler);

    // Runs until WM_QUIT; returns its exit code.
    int Run();

    // Messages that start a new idle period once handled: everything except
    // paints, caret-blink timers and mouse moves that did not move.
    bool IsIdleMessage(const MSG& message);

private:
    bool PreTranslate(MSG& message);
    bool RunIdleHandlers();

    std::vector<MessageFilter*> filters_;
    std::vector<IdleHandler*> idleHandlers_;
    POINT lastMouse_ = {-1, -1};
    UINT lastMouseMessage_ = 0;
};

}  // namespace winfx
