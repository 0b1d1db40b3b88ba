#include "report/dataset/TVBSAXERRORHandler.h"

#include "platform/desktop/MessageBox.h"
#include "report/dataset/LastErrMsg.h"
#include "report/engine/data/BlankText.h"

void TVBSAXERRORHandler::error(QString&) {
    jx::desktop::showMessageBox(QStringLiteral("error:") + jx::dataset::LastErrMsg(), QStringLiteral("系统运行提示"),
                                jx::desktop::Icon::Information);
}

void TVBSAXERRORHandler::fatalError(QString& message) {
    const QString last = jx::dataset::LastErrMsg();
    if (!jx::data::isBlank(last)) message = last;
}

void TVBSAXERRORHandler::ignorableWarning(QString&) {}
