#pragma once
// Templates and windows name Windows fonts (宋体, 黑体, 微软雅黑, 楷体, 仿宋,
// Arial, Times New Roman, Courier New). The mapping to the families of this
// system (65-jxprint-windows-fonts.conf) is installed for fontconfig, and
// every program also loads its own copy, so a build tree or a machine
// without the installed file measures texts the same way.
#include <QString>

namespace jx::fonts {

// The mapping's fontconfig text.
QString WindowsFontAliasesConfig();

// Adds the mapping to the process's fontconfig set-up. Call before the first
// text is measured (Qt keeps what it has looked up). Safe to call again;
// false when fontconfig refused the text.
bool LoadWindowsFontAliases();

// The family that fontconfig's rules put in place of `family` ("宋体" ->
// "AR PL UMing CN", "Arial" -> "Liberation Sans"); empty when no rule
// replaces it. Loads the mapping first. Qt consults these rules only for a font that names a single
// family, so a font with fallback families resolves its first one here.
QString MappedFamily(const QString& family);

} // namespace jx::fonts
