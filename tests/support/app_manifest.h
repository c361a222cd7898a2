#pragma once
// What Windows needs of an application manifest before it starts the program
// beside it, read with the system's own XML parser (MSXML through COM): a
// document that does not parse, or an assembly without its identity, is a
// side-by-side configuration error and the program does not start.
#include <string>

namespace testing_support {

struct AppManifest {
    bool parsed = false;       // well-formed XML
    bool isAssembly = false;   // root <assembly manifestVersion="1.0"> in urn:schemas-microsoft-com:asm.v1
    bool hasIdentity = false;  // a child <assemblyIdentity> of the root with a type, a name and a version
    std::wstring type, name, version;
};

// The manifest's UTF-8 bytes as a program's resource or file holds them.
AppManifest ReadAppManifest(const std::string& utf8);

// a.b.c.d, each part a decimal number of at most 65535, as an assembly version is.
bool IsAssemblyVersion(const std::wstring& version);

}  // namespace testing_support
