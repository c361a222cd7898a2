/*
 * Turns manifest bytes into a few facts that a test can check. The text goes from UTF-8 to UTF-16
 * and through an MSXML document, then the root element and its direct children are read into
 * AppManifest. A step that fails leaves its fields at false or empty; there is no separate error
 * report. The small holders Com and Bstr give back what the COM calls hand out.
 */
#include "support/app_manifest.h"

#include <windows.h>
#include <msxml2.h>

#include <cwchar>
#include <sstream>

namespace testing_support {

namespace {

constexpr wchar_t kAssemblyNamespace[] = L"urn:schemas-microsoft-com:asm.v1";

// Strict conversion: malformed UTF-8 makes the measuring call return 0, and the result is empty
// just as for empty input.
std::wstring Utf16(const std::string& utf8)
{
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring text(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    return text;
}

// Owns one COM reference. The address operator hands out the raw pointer as an out parameter, so a
// holder is to be filled once and not copied, or a reference would be lost or released twice.
template <typename T>
struct Com {
    T* p = nullptr;
    ~Com()
    {
        if (p)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

struct Bstr {
    BSTR b = nullptr;
    ~Bstr() { SysFreeString(b); }
    BSTR* operator&() { return &b; }
    std::wstring text() const { return b ? std::wstring(b, SysStringLen(b)) : std::wstring(); }
};

// The name comes without its prefix, so it is tested together with NamespaceOf: a prefixed element
// matches too if its prefix stands for the right namespace.
std::wstring BaseName(IXMLDOMNode* node)
{
    Bstr name;
    node->get_baseName(&name);
    return name.text();
}

std::wstring NamespaceOf(IXMLDOMNode* node)
{
    Bstr uri;
    node->get_namespaceURI(&uri);
    return uri.text();
}

std::wstring Attribute(IXMLDOMNode* node, const wchar_t* name)
{
    Com<IXMLDOMElement> element;
    if (FAILED(node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element))))
        return {};
    VARIANT value;
    VariantInit(&value);
    Bstr attributeName;
    attributeName.b = SysAllocString(name);
    std::wstring text;
    // A missing attribute gives S_FALSE, which SUCCEEDED would accept, hence the comparison with
    // S_OK. Missing and empty attributes both come back as empty text.
    if (element->getAttribute(attributeName.b, &value) == S_OK && value.vt == VT_BSTR)
        text.assign(value.bstrVal, SysStringLen(value.bstrVal));
    VariantClear(&value);
    return text;
}

// Looks at direct children only, so an assemblyIdentity inside a dependency is passed over. The
// first match decides, even if it is incomplete.
void ReadIdentity(IXMLDOMElement* root, AppManifest& manifest)
{
    Com<IXMLDOMNodeList> children;
    if (FAILED(root->get_childNodes(&children)))
        return;
    long count = 0;
    children->get_length(&count);
    for (long i = 0; i < count; ++i) {
        Com<IXMLDOMNode> child;
        DOMNodeType type;
        if (children->get_item(i, &child) != S_OK || FAILED(child->get_nodeType(&type)) || type != NODE_ELEMENT)
            continue;
        if (BaseName(child.p) != L"assemblyIdentity" || NamespaceOf(child.p) != kAssemblyNamespace)
            continue;
        manifest.type = Attribute(child.p, L"type");
        manifest.name = Attribute(child.p, L"name");
        manifest.version = Attribute(child.p, L"version");
        manifest.hasIdentity = !manifest.type.empty() && !manifest.name.empty() && !manifest.version.empty();
        return;
    }
}

}  // namespace

AppManifest ReadAppManifest(const std::string& utf8)
{
    AppManifest manifest;
    std::wstring text = Utf16(utf8);
    if (text.empty())
        return manifest;
    // This can fail because the thread already runs COM in another mode; parsing is tried all the
    // same, and only a successful call is paired with CoUninitialize.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        // The block around these holders ends before CoUninitialize, so they release their
        // interfaces while COM is still up.
        CLSID parser;
        Com<IXMLDOMDocument> document;
        if (SUCCEEDED(CLSIDFromProgID(L"Msxml2.DOMDocument.3.0", &parser)) &&
            SUCCEEDED(CoCreateInstance(parser, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                       reinterpret_cast<void**>(&document)))) {
            document->put_async(VARIANT_FALSE);
            Bstr xml;
            xml.b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            VARIANT_BOOL loaded = VARIANT_FALSE;
            Com<IXMLDOMElement> root;
            manifest.parsed = document->loadXML(xml.b, &loaded) == S_OK && loaded == VARIANT_TRUE &&
                              document->get_documentElement(&root) == S_OK && root.p;
            if (manifest.parsed) {
                manifest.isAssembly = BaseName(root.p) == L"assembly" && NamespaceOf(root.p) == kAssemblyNamespace &&
                                      Attribute(root.p, L"manifestVersion") == L"1.0";
                ReadIdentity(root.p, manifest);
            }
        }
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return manifest;
}

bool IsAssemblyVersion(const std::wstring& version)
{
    // The added dot makes a trailing dot count: getline would drop the empty part after
    // "1.2.3.4.", but in "1.2.3.4.." that part is read and refused.
    std::wistringstream parts(version + L".");
    std::wstring part;
    int count = 0;
    while (std::getline(parts, part, L'.')) {
        // The limit of five digits keeps wcstoul far from overflow; 65535 passes, 65536 does not.
        if (part.empty() || part.size() > 5 || part.find_first_not_of(L"0123456789") != std::wstring::npos ||
            std::wcstoul(part.c_str(), nullptr, 10) > 65535)
            return false;
        ++count;
    }
    return count == 4;
}

}  // namespace testing_support
