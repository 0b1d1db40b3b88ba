#include "tests/service/support/RegistrySandbox.h"

#include "platform/registry/KeyPath.h"

#include <gtest/gtest.h>

namespace jx::test {

namespace {

std::unique_ptr<TRegistry> openFor(HKEY root, std::uint32_t access) {
    auto reg = std::make_unique<TRegistry>(access);
    reg->SetRootKey(root);
    return reg;
}

void walk(TRegistry& reg, const QString& path, std::vector<std::string>& rows) {
    if (!reg.OpenKey(QLatin1Char('\\') + path, false)) return;
    for (const QString& name : reg.GetValueNames()) {
        if (reg.GetDataType(name) == rdInteger)
            rows.push_back(RegistrySandbox::row(path, name, reg.ReadInteger(name)));
        else
            rows.push_back(RegistrySandbox::row(path, name, reg.ReadString(name)));
    }
    const QStringList children = reg.GetKeyNames();
    for (const QString& child : children) walk(reg, path.isEmpty() ? child : path + QLatin1Char('\\') + child, rows);
}

} // namespace

RegistrySandbox::RegistrySandbox() : folder_(dir_.filePath(QStringLiteral("registry"))) {
    if (qEnvironmentVariableIsSet("JX_REGISTRY_DIR")) previous_ = qgetenv("JX_REGISTRY_DIR");
    qputenv("JX_REGISTRY_DIR", folder_.toUtf8());
}

RegistrySandbox::~RegistrySandbox() {
    if (previous_)
        qputenv("JX_REGISTRY_DIR", *previous_);
    else
        qunsetenv("JX_REGISTRY_DIR");
}

void RegistrySandbox::writeString(HKEY root, const QString& key, const QString& name, const QString& value) {
    auto reg = openFor(root, KEY_ALL_ACCESS);
    ASSERT_TRUE(reg->OpenKey(key, true));
    reg->WriteString(name, value);
}

void RegistrySandbox::writeInteger(HKEY root, const QString& key, const QString& name, std::int32_t value) {
    auto reg = openFor(root, KEY_ALL_ACCESS);
    ASSERT_TRUE(reg->OpenKey(key, true));
    reg->WriteInteger(name, value);
}

bool RegistrySandbox::keyExists(HKEY root, const QString& key) { return openFor(root, KEY_READ)->KeyExists(key); }

QStringList RegistrySandbox::subKeys(HKEY root, const QString& key) {
    auto reg = openFor(root, KEY_READ);
    if (!reg->OpenKey(key, false)) return {};
    return reg->GetKeyNames();
}

std::vector<std::string> RegistrySandbox::dump(HKEY root) {
    std::vector<std::string> rows;
    auto reg = openFor(root, KEY_READ);
    walk(*reg, QString(), rows);
    return rows;
}

std::string RegistrySandbox::row(const QString& key, const QString& name, const QString& text) {
    return (registry::KeyPath::fold(key) + QLatin1Char('|') + name + QStringLiteral("|SZ|") + text).toStdString();
}

std::string RegistrySandbox::row(const QString& key, const QString& name, std::int32_t number) {
    return (registry::KeyPath::fold(key) + QLatin1Char('|') + name + QStringLiteral("|DWORD|") + QString::number(number))
        .toStdString();
}

} // namespace jx::test
