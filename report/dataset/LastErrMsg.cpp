#include "report/dataset/LastErrMsg.h"

#include <mutex>

namespace jx::dataset {

namespace {
std::mutex lastErrMsgLock;
QString lastErrMsg;
} // namespace

QString LastErrMsg() {
    std::lock_guard lock(lastErrMsgLock);
    return lastErrMsg;
}

void setLastErrMsg(const QString& text) {
    std::lock_guard lock(lastErrMsgLock);
    lastErrMsg = text;
}

void clearLastErrMsg() { setLastErrMsg(QString()); }

} // namespace jx::dataset
