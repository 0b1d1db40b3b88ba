#include "platform/fonts/WindowsFontAliases.h"

#include <QFile>
#include <QHash>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <mutex>

// The resource lives in a static library: it has to be registered by name.
static void registerFontResource() { Q_INIT_RESOURCE(fonts); }

namespace jx::fonts {

QString WindowsFontAliasesConfig() {
    registerFontResource();
    QFile file(QStringLiteral(":/jxfonts/65-jxprint-windows-fonts.conf"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

bool LoadWindowsFontAliases() {
    static std::once_flag once;
    static bool loaded = false;
    std::call_once(once, [] {
        const QByteArray text = WindowsFontAliasesConfig().toUtf8();
        if (text.isEmpty() || !FcInit()) return;
        // The rules join the current set-up; a second copy (the installed
        // file) matches the same way.
        loaded = FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                                reinterpret_cast<const FcChar8*>(text.constData()), FcTrue) == FcTrue;
    });
    return loaded;
}

namespace {

QString substitutedFamily(const QString& family) {
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    if (!pattern) return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return {};
    FcChar8* first = nullptr;
    if (FcPatternGetString(pattern.get(), FC_FAMILY, 0, &first) != FcResultMatch || !first) return {};
    const QString result = QString::fromUtf8(reinterpret_cast<const char*>(first));
    return result.compare(family, Qt::CaseInsensitive) == 0 ? QString() : result;
}

} // namespace

QString MappedFamily(const QString& family) {
    // Whoever lays out text gets the mapping, whether or not it is installed.
    LoadWindowsFontAliases();
    // Asked for every text laid out; the rules do not change while we run.
    static std::mutex mutex;
    static QHash<QString, QString> known;
    std::lock_guard lock(mutex);
    const auto found = known.constFind(family);
    if (found != known.constEnd()) return *found;
    return *known.insert(family, substitutedFamily(family));
}

} // namespace jx::fonts
