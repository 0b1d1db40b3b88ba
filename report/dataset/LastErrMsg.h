#pragma once
// The text of the most recent server error element ("errmsg") whose text was
// not blank: one value for the whole process, safe to use from any thread.
// A parse of data-set XML clears it when it starts, so a failure never
// reports the error of an earlier, unrelated parse.
#include <QString>

namespace jx::dataset {

QString LastErrMsg();
void setLastErrMsg(const QString& text);
void clearLastErrMsg();

} // namespace jx::dataset
