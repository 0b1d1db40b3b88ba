#pragma once
// The browser interface library in the test's registry, and print requests
// that carry their own small template.
#include <QString>

namespace jx::test {

// Runs the library file's DllRegisterServer against the hives JX_REGISTRY_DIR
// names; false when it cannot be loaded or fails.
bool RegisterComLibrary(const QString& libraryFile);

// A "print" request whose template prints `text` on one page; the print job
// carries `title`.
QString PrintRequestFor(const QString& text, const QString& title);

} // namespace jx::test
