#include "platform/ini/IniFile.h"

#include "platform/core/Exception.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <optional>

namespace jx {

namespace {

struct Document {
    bool bom = false;
    QString eol = QStringLiteral("\n");
    QStringList lines;
    bool endsWithEol = true;
};

Document load(const QString& path) {
    Document doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return doc;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        bytes.remove(0, 3);
    }
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QLatin1String("\r\n"))) doc.eol = QStringLiteral("\r\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    doc.lines = text.split(QLatin1Char('\n'));
    doc.endsWithEol = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    if (doc.endsWithEol) doc.lines.removeLast();  // the empty piece after the last line end
    return doc;
}

// The section name of a "[name]" line, if the line is one.
std::optional<QString> sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return std::nullopt;
}

bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

// Key and value of a "key=value" line, if the line is one.
std::optional<std::pair<QString, QString>> entryOf(const QString& line) {
    if (isComment(line)) return std::nullopt;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    return std::make_pair(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
}

bool same(const QString& a, const QString& b) { return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Document doc = load(path_);
    bool inSection = false;
    for (const QString& line : doc.lines) {
        if (auto name = sectionOf(line)) {
            inSection = same(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (auto entry = entryOf(line); entry && same(entry->first, key)) return entry->second;
    }
    return defaultValue;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw Exception(QStringLiteral("配置值不能包含换行符：%1").arg(key));

    Document doc = load(path_);
    const QString newLine = key.trimmed() + QLatin1Char('=') + value;

    bool inSection = false;
    int sectionLine = -1;   // header of the first matching section
    int lastInSection = -1; // last non-blank line of that section
    bool done = false;
    for (int i = 0; i < doc.lines.size() && !done; ++i) {
        const QString& line = doc.lines[i];
        if (auto name = sectionOf(line)) {
            if (inSection) break;
            inSection = same(*name, section);
            if (inSection) sectionLine = lastInSection = i;
            continue;
        }
        if (!inSection) continue;
        if (!line.trimmed().isEmpty()) lastInSection = i;
        if (auto entry = entryOf(line); entry && same(entry->first, key)) {
            doc.lines[i] = newLine;
            done = true;
        }
    }
    if (!done) {
        if (sectionLine >= 0) {
            doc.lines.insert(lastInSection + 1, newLine);
        } else {
            if (!doc.lines.isEmpty() && !doc.lines.last().trimmed().isEmpty()) doc.lines.append(QString());
            doc.lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
            doc.lines.append(newLine);
        }
        doc.endsWithEol = true;
    }

    QByteArray out;
    if (doc.bom) out += "\xEF\xBB\xBF";
    out += doc.lines.join(doc.eol).toUtf8();
    if (doc.endsWithEol && !doc.lines.isEmpty()) out += doc.eol.toUtf8();

    // Written beside the file and renamed over it, so a failed write never
    // leaves a half-written configuration behind.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw Exception(QStringLiteral("无法写入配置文件 %1：%2").arg(path_, file.errorString()));
}

} // namespace jx
