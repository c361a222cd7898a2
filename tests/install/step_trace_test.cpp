/*
 * Checks the two texts of the install trace: StepTraceLine puts the trace word and a time stamp
 * before a text, and FailureTraceText words a failure with its detail and error code.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "base/step_trace.h"
#include "product/product_names.h"

namespace {

TEST(StepTraceLine, StampsEveryLineAlike)
{
    // Seconds are printed with six decimals and rounded: 86400.1234567 becomes 86400.123457, and
    // 0.0000004 becomes 0.000000. The last row spells the trace word out, so changing the macro
    // fails here.
    struct {
        double seconds;
        std::wstring text;
        std::wstring expected;
    } cases[] = {
        {12.5, L"payload", ZK_INSTALL_TRACE_WORD_W L" 12.500000 payload\n"},
        {0.0000004, L"done", ZK_INSTALL_TRACE_WORD_W L" 0.000000 done\n"},
        {86400.1234567, L"registry failed " ZK_VENDOR_KEY_W L"\\path error 5",
         L"zelkor-install 86400.123457 registry failed " ZK_VENDOR_KEY_W L"\\path error 5\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepTraceLine(c.seconds, c.text), c.expected);
}

TEST(FailureTraceText, NamesWhatFailedWhichOneAndTheCode)
{
    // Longer than the step lines ever were: a full path must not be cut.
    const std::wstring deep = L"C:/Program Files/zk/" + std::wstring(240, L'd') + L"/\u6e38\u620f.dll";
    struct {
        const wchar_t* what;
        std::wstring detail;
        // Codes up to 0xFFFF are written in decimal, larger ones as eight hexadecimal digits:
        // 0xFFFF gives 65535, 0x10000 gives 0x00010000. An HRESULT such as E_ACCESSDENIED is
        // negative, hence its cast to unsigned.
        unsigned long error;
        std::wstring expected;
    } cases[] = {
        {L"payload", L"C:/zk/ZKCore.dll", ERROR_SHARING_VIOLATION, L"payload failed C:/zk/ZKCore.dll error 32"},
        {L"payload", deep, ERROR_DISK_FULL, L"payload failed " + deep + L" error 112"},
        {L"shortcut", L"C:\\a.lnk", static_cast<unsigned long>(E_ACCESSDENIED),
         L"shortcut failed C:\\a.lnk error 0x80070005"},
        {L"sub-sales-id", ZK_ENCODER_EXPORT_W, 0xFFFFFFFFul, L"sub-sales-id failed " ZK_ENCODER_EXPORT_W L" error 0xFFFFFFFF"},
        {L"registry", L"k\\v", 0xFFFF, L"registry failed k\\v error 65535"},
        {L"registry", L"k\\v", 0x10000, L"registry failed k\\v error 0x00010000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureTraceText(c.what, c.detail, c.error), c.expected);
}

}  // namespace
