#pragma once
// Log files and registry hives hold request texts and settings: they are for
// the user who runs the service alone (new folders 0700, new files 0600), also
// when they were made before with looser modes: then the group's and others'
// rights are taken away and the owner's stay as they are.
#include <QString>

namespace jx::files {

// Makes the folder (and its parents) when missing. A folder of this user
// loses the group's and others' rights; a shared one (sticky, as /tmp) or another user's is left
// as it is. False when the folder cannot be made.
bool EnsurePrivateFolder(const QString& folder);

// An open regular file of this user loses the group's and others' rights
// (0644 becomes 0600); anything else (a device,
// another user's file) is left as it is.
void RestrictToOwner(int fd);

} // namespace jx::files
