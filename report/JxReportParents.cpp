// Parents of inherited templates, from where the template came from. A
// template text's parents are on the web server under their ids; they are
// all fetched before the load, so the load itself never waits for the
// server (the document may go away while it waits).
#include "report/JxReport.h"

#include "platform/core/Exception.h"
#include "report/TemplateText.h"
#include "report/engine/template/TemplateParent.h"
#include "report/exchange/PrintRequest.h"

#include <QRegularExpression>
#include <QStringList>

QString TJxReport::ParentSchemaId(const QString& name) {
    QString id = name.trimmed().section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    if (id.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive)) id.chop(4);
    return id;
}

QByteArray TJxReport::ParentTemplate(const QString& name) {
    if (!TemplateFolder().isEmpty()) return TfrxReport::ParentTemplate(name);
    const auto known = fParentSchemas.constFind(ParentSchemaId(name));
    if (known == fParentSchemas.constEnd()) throw jx::Exception(QStringLiteral("不知道父模板 %1 在哪里").arg(name));
    return *known;
}

void TJxReport::fetchParentSchemas(const QByteArray& bytes) {
    SetTemplateFolder(QString());
    fParentSchemas.clear();

    // Kept aside until every parent is here: nothing of this document is
    // touched after a wait that it did not survive.
    QHash<QString, QByteArray> fetched;
    QStringList chain;
    std::optional<QString> parent = jx::engine::InheritedParentName(bytes, TemplateCodePage);
    const QByteArray codePage = TemplateCodePage;
    const std::uint64_t maxBytes = FSettings.maxTemplateBytes;
    while (parent) {
        const QString name = *parent;
        const QString id = ParentSchemaId(name);
        if (id.isEmpty()) return; // the load refuses the template itself
        for (const QString& below : chain)
            if (ParentSchemaId(below).compare(id, Qt::CaseInsensitive) == 0)
                throw jx::Exception(QStringLiteral("模板继承成环：父模板 %1 又继承自己（%2）")
                                        .arg(name, (chain + QStringList{name}).join(QStringLiteral(" → "))));
        chain.push_back(name);
        if (chain.size() > kMaxParentSchemas)
            throw jx::Exception(QStringLiteral("模板继承层次太深：父模板 %1 超过 %2 层").arg(name).arg(kMaxParentSchemas));

        QByteArray parentBytes;
        try {
            if (FDataJSON.isEmpty()) throw jx::Exception(QStringLiteral("没有服务器地址"));
            // The name travels inside the JSON body only: it cannot change
            // where the request goes.
            jx::exchange::Json body = jx::exchange::Json::object();
            body["rptid"] = id.toStdString();
            const QString text = Send(formServiceUrl("print.getSchema"), QString::fromStdString(body.dump()), true);
            if (jx::exchange::trimControls(text).isEmpty())
                throw jx::Exception(QStringLiteral("服务器上没有编号为 %1 的模板").arg(id));
            parentBytes = jx::TemplateText::decode(text.toUtf8(), maxBytes);
        } catch (const DocumentClosed&) {
            throw;
        } catch (const jx::Exception& e) {
            throw jx::Exception(QStringLiteral("无法取得父模板 %1：%2").arg(name, e.message()));
        }
        parent = jx::engine::InheritedParentName(parentBytes, codePage);
        fetched.insert(id, std::move(parentBytes));
    }
    fParentSchemas = std::move(fetched);
}
