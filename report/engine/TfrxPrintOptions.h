#pragma once
// How Print sends a prepared report to a printer.
#include <QMetaType>
#include <QString>

class TfrxPrintOptions {
    Q_GADGET
    Q_PROPERTY(bool ShowDialog MEMBER ShowDialog)
    Q_PROPERTY(QString Printer MEMBER Printer)
    Q_PROPERTY(int Copies MEMBER Copies)
    Q_PROPERTY(bool Collate MEMBER Collate)
    Q_PROPERTY(QString PageNumbers MEMBER PageNumbers)
public:
    // The printer name that stands for the system's default printer.
    static QString defaultPrinterName() { return QStringLiteral("预设"); }

    bool ShowDialog = true;
    QString Printer = defaultPrinterName();
    int Copies = 1;
    bool Collate = true;
    QString PageNumbers; // "1,3-5"; empty: all pages

    friend bool operator==(const TfrxPrintOptions&, const TfrxPrintOptions&) = default;
};
