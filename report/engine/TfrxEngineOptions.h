#pragma once
// How the engine prepares the report.
#include <QMetaType>

class TfrxEngineOptions {
    Q_GADGET
    Q_PROPERTY(bool DoublePass MEMBER DoublePass)
    Q_PROPERTY(bool ConvertNulls MEMBER ConvertNulls)
    Q_PROPERTY(bool PrintIfEmpty MEMBER PrintIfEmpty)
    Q_PROPERTY(int MaxPages MEMBER MaxPages)
public:
    // Two passes: the first counts the pages (TotalPages#), the second outputs.
    bool DoublePass = false;
    // Null field values read as 0 or "" in expressions.
    bool ConvertNulls = true;
    // Prepare pages even when the data sets hold no records.
    bool PrintIfEmpty = true;
    // Stop after that many pages (0: no limit).
    int MaxPages = 0;

    friend bool operator==(const TfrxEngineOptions&, const TfrxEngineOptions&) = default;
};
