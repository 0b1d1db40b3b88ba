#pragma once
// The display format of a memo view's values: the kind (text, number,
// date/time, Boolean), the format string of that kind, and the separators
// that numeric results use.
#include "report/engine/TfrxTypes.h"

#include <QString>

class TfrxFormat {
    Q_GADGET
    Q_PROPERTY(frx::TfrxFormatKind Kind MEMBER Kind)
    Q_PROPERTY(QString FormatStr MEMBER FormatStr)
    Q_PROPERTY(QString DecimalSeparator MEMBER DecimalSeparator)
    Q_PROPERTY(QString ThousandSeparator MEMBER ThousandSeparator)
public:
    frx::TfrxFormatKind Kind = frx::fkText;
    QString FormatStr;
    QString DecimalSeparator = QStringLiteral(".");
    QString ThousandSeparator = QStringLiteral(",");

    friend bool operator==(const TfrxFormat&, const TfrxFormat&) = default;
};
