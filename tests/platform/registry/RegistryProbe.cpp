// Uses the hives from its own process:
//   registry_probe MACHINE_DIR USER_DIR ROOT write KEY NAME VALUE [COUNT]
//   registry_probe MACHINE_DIR USER_DIR ROOT read KEY NAME
//   registry_probe MACHINE_DIR USER_DIR ROOT delete KEY
// ROOT is HKLM, HKCU or HKCR. Prints what happened; exit code 0 done,
// 3 the key did not open, 4 an exception, 2 bad arguments.
// With COUNT, writes NAME0..NAME<COUNT-1>, each through its own registry object.
#include "platform/core/Exception.h"
#include "platform/registry/Registry.h"

#include <cstdio>

namespace {

void print(const QString& text) { std::printf("%s\n", text.toUtf8().constData()); }

int run(int argc, char** argv) {
    if (argc < 6) return 2;
    auto arg = [&](int i) { return i < argc ? QString::fromUtf8(argv[i]) : QString(); };
    const jx::registry::HiveFolders folders{arg(1), arg(2)};
    const QString rootName = arg(3), command = arg(4), key = arg(5);
    const jx::HKEY root = rootName == "HKLM" ? jx::HKEY_LOCAL_MACHINE
                        : rootName == "HKCR" ? jx::HKEY_CLASSES_ROOT
                                             : jx::HKEY_CURRENT_USER;
    if (command == "write") {
        const int count = argc > 8 ? arg(8).toInt() : 1;
        for (int i = 0; i < count; ++i) {
            jx::TRegistry reg(jx::KEY_READ | jx::KEY_WRITE | jx::KEY_WOW64_64KEY, folders);
            reg.SetRootKey(root);
            if (!reg.OpenKey(key, true)) {
                print("unopened");
                return 3;
            }
            reg.WriteString(argc > 8 ? arg(6) + QString::number(i) : arg(6), arg(7));
        }
        print("written");
        return 0;
    }
    jx::TRegistry reg(command == "read" ? jx::KEY_READ : jx::KEY_ALL_ACCESS, folders);
    reg.SetRootKey(root);
    if (command == "delete") {
        print(reg.DeleteKey(key) ? "deleted" : "kept");
        return 0;
    }
    if (command == "read") {
        if (!reg.OpenKey(key, false)) {
            print("unopened");
            return 3;
        }
        print(reg.ReadString(arg(6)));
        return 0;
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const jx::Exception& e) {
        print(e.message());
        return 4;
    }
}
