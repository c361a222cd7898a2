#pragma once
// The application module: the instance handle, the module resources are
// read from, and the message loop of each UI thread.
#include <windows.h>

#include <map>

#include "winfx/message_loop.h"

namespace winfx {

class AppModule {
public:
    AppModule() = default;
    AppModule(const AppModule&) = delete;
    AppModule& operator=(const AppModule&) = delete;

    void Init(HINSTANCE instance);
    // Forgets the instance and every registered loop.
    void Term();

    // The program's own module until Init names another one.
    HINSTANCE Instance() const;
    // Where dialog templates and skin images are found: the instance, unless
    // another module was named (tests load images from a module of their own).
    HINSTANCE ResourceInstance() const;
    void SetResourceInstance(HINSTANCE module);

    // One loop per thread: false when the calling thread has one already.
    bool AddMessageLoop(MessageLoop* loop);
    bool RemoveMessageLoop();
    MessageLoop* GetMessageLoop(DWORD threadId = GetCurrentThreadId()) const;

private:
    HINSTANCE instance_ = nullptr;
    HINSTANCE resources_ = nullptr;
    mutable SRWLOCK lock_ = SRWLOCK_INIT;
    std::map<DWORD, MessageLoop*> loops_;
};

// The process's one module object.
AppModule& Module();

}  // namespace winfx
