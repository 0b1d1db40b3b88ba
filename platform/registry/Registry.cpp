#include "platform/registry/Registry.h"

#include "platform/core/Exception.h"
#include "platform/registry/HiveFile.h"

namespace jx {

using registry::HiveFile;
using registry::KeyPath;
using registry::Value;
using registry::ValueKind;

namespace {

bool asksForWrite(std::uint32_t access) { return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0; }

} // namespace

TRegistry::TRegistry(std::uint32_t access) : TRegistry(access, registry::HiveFolders::fromEnvironment()) {}

TRegistry::TRegistry(std::uint32_t access, registry::HiveFolders folders)
    : access_(access), folders_(std::move(folders)) {}

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY root) {
    if (root == root_) return;
    CloseKey();
    hive_.reset();
    root_ = root;
}

HiveFile* TRegistry::hive() {
    if (!hive_) {
        const QString file = folders_.fileOf(root_);
        if (file.isEmpty()) return nullptr;
        hive_ = std::make_unique<HiveFile>(file, folders_.isPrivate(root_), folders_.ownsFolder(root_));
    }
    return hive_.get();
}

std::optional<KeyPath> TRegistry::resolve(const QString& key) const {
    return KeyPath::resolve(current_ ? *current_ : KeyPath(), key);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) { return open(key, canCreate, access_); }

bool TRegistry::OpenKeyReadOnly(const QString& key) { return open(key, false, KEY_READ); }

bool TRegistry::open(const QString& key, bool canCreate, std::uint32_t access) {
    try {
        HiveFile* h = hive();
        const std::optional<KeyPath> path = resolve(key);
        if (!h || !path) return false;
        const bool write = asksForWrite(access);
        if (write && !h->connectForWriting()) return false;
        if (!h->keyExists(*path)) {
            if (!canCreate || !h->connectForWriting()) return false;
            h->createKey(*path);
        }
        current_ = *path;
        currentWritable_ = write;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TRegistry::CloseKey() {
    current_.reset();
    currentWritable_ = false;
}

QString TRegistry::CurrentPath() const { return current_ ? current_->text() : QString(); }

bool TRegistry::CreateKey(const QString& key) {
    HiveFile* h = hive();
    const std::optional<KeyPath> path = resolve(key);
    if (!h || !path || !h->connectForWriting())
        throw Exception(QStringLiteral("Cannot create registry key '%1'").arg(key));
    h->createKey(*path);
    return true;
}

bool TRegistry::KeyExists(const QString& key) {
    try {
        HiveFile* h = hive();
        const std::optional<KeyPath> path = resolve(key);
        return h && path && h->keyExists(*path);
    } catch (const std::exception&) {
        return false;
    }
}

bool TRegistry::DeleteKey(const QString& key) {
    try {
        HiveFile* h = hive();
        const std::optional<KeyPath> path = resolve(key);
        return h && path && !path->isRoot() && h->connectForWriting() && h->deleteKey(*path);
    } catch (const std::exception&) {
        return false;
    }
}

const KeyPath& TRegistry::currentKey(const QString& forValue) const {
    if (!current_) throw Exception(QStringLiteral("No registry key is open for value '%1'").arg(forValue));
    return *current_;
}

const KeyPath& TRegistry::writableKey(const QString& forValue) const {
    const KeyPath& key = currentKey(forValue);
    if (!currentWritable_)
        throw Exception(QStringLiteral("Cannot write registry value '%1': key '%2' is open for reading only")
                            .arg(forValue, key.text()));
    return key;
}

bool TRegistry::HasSubKeys() {
    try {
        return !GetKeyNames().isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

QStringList TRegistry::GetKeyNames() {
    if (!current_ || !hive()) return {};
    return hive_->subKeyNames(*current_);
}

QStringList TRegistry::GetValueNames() {
    if (!current_ || !hive()) return {};
    return hive_->valueNames(*current_);
}

bool TRegistry::ValueExists(const QString& name) { return GetDataType(name) != rdUnknown; }

TRegDataType TRegistry::GetDataType(const QString& name) {
    try {
        if (!current_ || !hive()) return rdUnknown;
        const std::optional<Value> v = hive_->value(*current_, name);
        if (!v) return rdUnknown;
        return v->kind == ValueKind::Integer ? rdInteger : rdString;
    } catch (const std::exception&) {
        return rdUnknown;
    }
}

std::optional<Value> TRegistry::read(const KeyPath& key, const QString& name) {
    try {
        return hive()->value(key, name);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Cannot read registry value '%1': %2").arg(name, e.message()));
    }
}

QString TRegistry::ReadString(const QString& name) {
    const KeyPath& key = currentKey(name);
    const std::optional<Value> v = read(key, name);
    if (!v) return {};
    if (v->kind != ValueKind::String)
        throw Exception(QStringLiteral("Registry value '%1' is not a string").arg(name));
    return v->text;
}

std::int32_t TRegistry::ReadInteger(const QString& name) {
    const KeyPath& key = currentKey(name);
    const std::optional<Value> v = read(key, name);
    if (!v) throw Exception(QStringLiteral("Registry value '%1' does not exist").arg(name));
    if (v->kind != ValueKind::Integer)
        throw Exception(QStringLiteral("Registry value '%1' is not an integer").arg(name));
    return v->number;
}

void TRegistry::write(const QString& name, const Value& value) {
    const KeyPath& key = writableKey(name);
    try {
        hive()->setValue(key, name, value);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Cannot write registry value '%1': %2").arg(name, e.message()));
    }
}

void TRegistry::WriteString(const QString& name, const QString& value) {
    write(name, Value{ValueKind::String, value, 0});
}

void TRegistry::WriteInteger(const QString& name, std::int32_t value) {
    write(name, Value{ValueKind::Integer, {}, value});
}

bool TRegistry::DeleteValue(const QString& name) {
    try {
        return current_ && currentWritable_ && hive()->deleteValue(*current_, name);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace jx
