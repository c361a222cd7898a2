// A library named like the encoder that lacks its export.
extern "C" __declspec(dllexport) int another_export()
{
    return 0;
}
