/*
 * Holds the process-wide instance handle, resource module and table of message loops by thread id.
 * One slim lock guards all three, so any thread may ask. The loops belong to their callers: the
 * table stores bare pointers and never deletes them.
 */
#include "winfx/app_module.h"

#include "base/scoped_lock.h"

namespace winfx {

void AppModule::Init(HINSTANCE instance)
{
    ScopedLock hold(lock_);
    instance_ = instance;
}

void AppModule::Term()
{
    ScopedLock hold(lock_);
    loops_.clear();
    instance_ = nullptr;
    resources_ = nullptr;
}

HINSTANCE AppModule::Instance() const
{
    ScopedLock hold(lock_);
    return instance_ ? instance_ : GetModuleHandleW(nullptr);
}

HINSTANCE AppModule::ResourceInstance() const
{
    {
        // The inner block frees the lock before Instance takes it again. A slim reader/writer lock
        // is not recursive, so holding it across that call would hang the thread.
        ScopedLock hold(lock_);
        if (resources_)
            return resources_;
    }
    return Instance();
}

void AppModule::SetResourceInstance(HINSTANCE module)
{
    ScopedLock hold(lock_);
    resources_ = module;
}

bool AppModule::AddMessageLoop(MessageLoop* loop)
{
    ScopedLock hold(lock_);
    // emplace leaves an existing entry alone, so a refused second loop does not replace the first.
    return loops_.emplace(GetCurrentThreadId(), loop).second;
}

bool AppModule::RemoveMessageLoop()
{
    ScopedLock hold(lock_);
    return loops_.erase(GetCurrentThreadId()) == 1;
}

MessageLoop* AppModule::GetMessageLoop(DWORD threadId) const
{
    ScopedLock hold(lock_);
    auto found = loops_.find(threadId);
    return found == loops_.end() ? nullptr : found->second;
}

AppModule& Module()
{
    static AppModule module;
    return module;
}

}  // namespace winfx
