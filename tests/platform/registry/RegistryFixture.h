#pragma once
// Hives in a fresh temporary folder for every test.
#include "platform/registry/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

class RegistryFixture : public ::testing::Test {
protected:
    jx::registry::HiveFolders folders() const { return jx::registry::HiveFolders::single(dir_.path()); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // A registry object as the set-up code makes one.
    std::unique_ptr<jx::TRegistry> reg(jx::HKEY root = jx::HKEY_CURRENT_USER,
                                       std::uint32_t access = jx::KEY_READ | jx::KEY_WRITE | jx::KEY_WOW64_64KEY) const {
        auto r = std::make_unique<jx::TRegistry>(access, folders());
        r->SetRootKey(root);
        return r;
    }

    QTemporaryDir dir_;
};
