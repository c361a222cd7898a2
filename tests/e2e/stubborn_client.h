#pragma once
// The event the stubborn client (stubborn_client.cpp) signals each time it is
// asked to close, when a test has made it.
constexpr wchar_t kStubbornClientAskedEvent[] = L"zk-stubborn-client-asked-to-close";
