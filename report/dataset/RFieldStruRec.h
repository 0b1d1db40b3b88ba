#pragma once
// A field definition of data-set XML as it is read, part by part.
#include <QString>

struct RFieldStruRec {
    QString fieldname;
    QString datatype;
    QString size;
    QString precision;
    QString et;
    QString chnname;

    // The parts a short-form field ("f") starts from before its attributes.
    static RFieldStruRec shortFormDefaults() {
        return {QString(), QStringLiteral("varchar"), QStringLiteral("10"), QStringLiteral("0"), QString(), QString()};
    }
};
