#pragma once
// The functions every report document adds to its template's script, and the
// rules of their arguments.
#include <QString>
#include <array>

namespace jx::platformfunctions {

struct Declaration {
    const char16_t* declaration;
    const char16_t* description;
};

// The category the designer lists them under.
inline constexpr char16_t kCategory[] = u"平台函数";

inline constexpr std::array<Declaration, 3> kDeclarations{{
    {u"function GetPrnNo(onlyid: string; rptid: string): string", u"返回打印次数"},
    {u"function SetID(onlyid: string; rptid: string; ruleid: string): string", u"设置打印标识"},
    {u"function SETIMAGEPATH(path: string): string", u"设置图片打印缓存路径"},
}};

// The picture cache folder as SETIMAGEPATH stores it: always ending in "\"
// (the empty text becomes "\").
QString cacheFolderText(const QString& path);

// Bodies of the print-count services: JSON without spaces, members in order.
QString printCountBody(const QString& billno, const QString& rptid);
QString printRecordBody(const QString& billno, const QString& rptid, const QString& ruleid);

} // namespace jx::platformfunctions
