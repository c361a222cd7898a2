// The product's encoding library as the sub-sales ID step calls it:
//   int <encoder export>(out, &length, in, inLength, 1, 0), 0 on success.
// It writes the input as upper-case hex, each byte XOR 0x5A.
// Inputs beginning with "FAIL" make it fail, so callers' error paths can be
// driven from an installer's file name.
// It imports ZKLog.dll, which lies beside it: loaded so that libraries in its
// own folder are not found, it does not load at all.
#include <cstring>

#include "product/product_names.h"
#include "system/encoder_export.h"

extern "C" __declspec(dllimport) int zelkor_log_ready();

extern "C" __declspec(dllexport) EncoderExportFn ZK_ENCODER_EXPORT_ID;

int __cdecl ZK_ENCODER_EXPORT_ID(unsigned char* out, int* length, const unsigned char* in, int inLength, int mode, int flags)
{
    static const char kHex[] = "0123456789ABCDEF";
    if (!zelkor_log_ready() || !out || !length || !in || inLength < 0 || mode != 1 || flags != 0)
        return 1;
    if (inLength >= 4 && std::memcmp(in, "FAIL", 4) == 0)
        return 2;
    if (inLength * 2 > *length)
        return 3;
    for (int i = 0; i < inLength; ++i) {
        out[2 * i] = kHex[(in[i] ^ 0x5A) >> 4];
        out[2 * i + 1] = kHex[(in[i] ^ 0x5A) & 0xF];
    }
    *length = inLength * 2;
    return 0;
}
