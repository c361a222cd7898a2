#pragma once
// The type of the export "zelkor_encode" of the product's js.dll, which
// encodes the sub-sales ID. Written here only: the installer calls through it
// and every library standing in for js.dll declares its export with it, so the
// calling convention cannot drift between caller and library. On i686 a
// callee-cleans export called as cdecl would leave the caller's stack 24 bytes
// off, and would not even be found by its plain name.
//   out: zero-filled buffer; length: its capacity in, the encoded bytes out;
//   in, inLength: the ID's bytes; mode 1, flags 0. Returns 0 on success.
extern "C" {
typedef int __cdecl ZelkorEncodeFn(unsigned char* out, int* length, const unsigned char* in, int inLength, int mode,
                                   int flags);
}
