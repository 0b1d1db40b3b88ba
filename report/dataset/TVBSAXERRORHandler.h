#pragma once
// Error handler of the data-set XML reader: shows recoverable errors, and
// lets the server's own error text stand in for the parser's message.
#include "report/dataset/SAXInterfaces.h"

class TVBSAXERRORHandler : public IVBSAXErrorHandler {
public:
    // Box "error:" + LastErrMsg, caption "系统运行提示"; the parse goes on.
    void error(QString& message) override;
    // The message becomes LastErrMsg when that holds text.
    void fatalError(QString& message) override;
    void ignorableWarning(QString& message) override;
};
