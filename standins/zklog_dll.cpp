// A library of the product that js.dll imports: it lies beside js.dll in the
// install directory, as the product's own runtime libraries do.
extern "C" __declspec(dllexport) int zelkor_log_ready()
{
    return 1;
}
