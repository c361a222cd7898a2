#pragma once
// The type of the encoder export of the product's encoding library, which
// encodes the sub-sales ID (both named in editions/product.json). Written here
// only: the installer calls through it and every library standing in for the
// encoding library declares its export with it, so the
// calling convention cannot drift between caller and library. On i686 a
// callee-cleans export called as cdecl would leave the caller's stack 24 bytes
// off, and would not even be found by its plain name.
//   out: zero-filled buffer; length: its capacity in, the encoded bytes out;
//   in, inLength: the ID's bytes; mode 1, flags 0. Returns 0 on success.
extern "C" {
typedef int __cdecl EncoderExportFn(unsigned char* out, int* length, const unsigned char* in, int inLength, int mode,
                                    int flags);
}
