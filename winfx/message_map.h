#pragma once
// Message tables: a window or dialog class answers messages through a table of
// (message, member handler) rows instead of one long switch. Handlers may
// decline a message (handled = false), which then goes on to the default
// procedure as if no row had matched.
#include <windows.h>

#include <cstddef>

namespace winfx {

// What every window object of the framework implements: true when the
// message was handled, with its answer in result.
class MessageMap {
public:
    virtual ~MessageMap() = default;
    virtual bool ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

template <class Target>
struct MessageHandler {
    UINT message;
    LRESULT (Target::*handle)(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
};

// Runs the first row of the table for the message that accepts it.
template <class Target, std::size_t N>
bool RouteMessage(Target& target, const MessageHandler<Target> (&table)[N], UINT message, WPARAM wParam,
                  LPARAM lParam, LRESULT& result)
{
    for (const MessageHandler<Target>& row : table) {
        if (row.message != message)
            continue;
        bool handled = true;
        LRESULT answer = (target.*row.handle)(message, wParam, lParam, handled);
        if (handled) {
            result = answer;
            return true;
        }
    }
    return false;
}

}  // namespace winfx
