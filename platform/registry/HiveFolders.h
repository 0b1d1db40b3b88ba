#pragma once
// Where the hive files live. HKCU is the user's own; HKLM and HKCR are shared
// by every user of the machine and writable only by the administrator.
#include <QString>
#include <cstdint>

namespace jx {

// The root keys the system uses; values as on Windows.
enum HKEY : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
};

namespace registry {

struct HiveFolders {
    QString machine;  // HKLM and HKCR
    QString user;     // HKCU

    // All three hives in one folder (tests, portable installs).
    static HiveFolders single(const QString& folder) { return {folder, folder}; }

    // JX_REGISTRY_DIR, when set, holds all three hives. Otherwise HKCU lives
    // in $XDG_CONFIG_HOME/jxprint/registry (~/.config/... without it) and
    // HKLM and HKCR in /var/lib/jxprint/registry.
    static HiveFolders fromEnvironment();

    // The file of a root key's hive; empty for a root key we do not keep.
    QString fileOf(HKEY root) const;
    bool isPrivate(HKEY root) const { return root == HKEY_CURRENT_USER; }
    // The folder holds the user's hive alone (not shared with the machine
    // hives, as one JX_REGISTRY_DIR is): it is the user's even when it exists.
    bool ownsFolder(HKEY root) const { return isPrivate(root) && machine != user; }
};

} // namespace registry
} // namespace jx
