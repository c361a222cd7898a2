// An encoding library for the sub-sales ID tests: the encoder export with the
// product's call contract, whose output the test picks by the ID it passes.
//   "LONG"  fills the whole buffer and reports far more than it holds
//   "LINES" writes "a\nb"
//   "EMPTY" writes nothing and reports 0
// Any other ID fails.
#include <cstring>

#include "product/product_names.h"
#include "system/encoder_export.h"

extern "C" __declspec(dllexport) EncoderExportFn ZK_ENCODER_EXPORT_ID;

int __cdecl ZK_ENCODER_EXPORT_ID(unsigned char* out, int* length, const unsigned char* in, int inLength, int, int)
{
    auto is = [&](const char* id) {
        return inLength == static_cast<int>(std::strlen(id)) && std::memcmp(in, id, inLength) == 0;
    };
    if (is("LONG")) {
        std::memset(out, 'L', *length);
        *length *= 40;
        return 0;
    }
    if (is("LINES")) {
        std::memcpy(out, "a\nb", 3);
        *length = 3;
        return 0;
    }
    if (is("EMPTY")) {
        *length = 0;
        return 0;
    }
    return 1;
}
