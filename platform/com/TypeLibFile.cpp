// Loading a type library from the file that carries it: an ELF shared
// library with a "jx_typelib" section, or a file holding just the library.
#include "platform/com/TypeLib.h"

#include "platform/com/TypeLibObjects.h"
#include "platform/core/Exception.h"

#include <QFile>
#include <cstring>
#include <elf.h>

namespace jx::com {

namespace {

template <class T>
bool readAt(QFile& file, qint64 offset, T& out) {
    return file.seek(offset) && file.read(reinterpret_cast<char*>(&out), sizeof(T)) == sizeof(T);
}

// The bytes of the named section of a 64-bit ELF file; empty when the file
// has no such section.
QByteArray elfSection(QFile& file, const char* name) {
    Elf64_Ehdr header;
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shstrndx >= header.e_shnum)
        return {};
    const qint64 fileSize = file.size();
    auto sectionHeader = [&](unsigned index, Elf64_Shdr& out) {
        return readAt(file, static_cast<qint64>(header.e_shoff + index * sizeof(Elf64_Shdr)), out);
    };
    Elf64_Shdr names;
    if (!sectionHeader(header.e_shstrndx, names) || names.sh_offset + names.sh_size > static_cast<quint64>(fileSize))
        return {};
    if (!file.seek(static_cast<qint64>(names.sh_offset))) return {};
    const QByteArray nameTable = file.read(static_cast<qint64>(names.sh_size));
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section;
        if (!sectionHeader(i, section) || section.sh_name >= static_cast<quint64>(nameTable.size())) continue;
        if (std::strcmp(nameTable.constData() + section.sh_name, name) != 0) continue;
        if (section.sh_type == SHT_NOBITS || section.sh_offset + section.sh_size > static_cast<quint64>(fileSize))
            return {};
        if (!file.seek(static_cast<qint64>(section.sh_offset))) return {};
        return file.read(static_cast<qint64>(section.sh_size));
    }
    return {};
}

} // namespace

HRESULT LoadTypeLibFromBytes(const QByteArray& bytes, ITypeLib** pptlib) {
    if (!pptlib) return E_INVALIDARG;
    *pptlib = nullptr;
    try {
        *pptlib = typelib::makeTypeLib(typelib::readLibModel(bytes)).detach();
        return S_OK;
    } catch (const jx::Exception&) {
        return TYPE_E_UNSUPFORMAT;
    }
}

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib) {
    if (!pptlib) return E_INVALIDARG;
    *pptlib = nullptr;
    QFile file(fromOleString(szFile));
    if (!file.open(QIODevice::ReadOnly)) return TYPE_E_CANTLOADLIBRARY;
    QByteArray bytes = elfSection(file, kTypeLibSection);
    if (bytes.isEmpty()) {
        if (!file.seek(0)) return TYPE_E_CANTLOADLIBRARY;
        bytes = file.readAll();
    }
    const HRESULT hr = LoadTypeLibFromBytes(bytes, pptlib);
    return hr == TYPE_E_UNSUPFORMAT ? TYPE_E_CANTLOADLIBRARY : hr;
}

} // namespace jx::com
