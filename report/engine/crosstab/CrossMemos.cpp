#include "report/engine/crosstab/CrossMemos.h"

#include "platform/core/Exception.h"
#include "report/engine/template/FileProperty.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace jx::engine {

namespace {

struct Group {
    const char* element;
    CrossMemos::Memos CrossMemos::* memos;
};

constexpr Group kGroups[] = {
    {"cellmemos", &CrossMemos::Cells},          {"cellheadermemos", &CrossMemos::CellHeaders},
    {"columnmemos", &CrossMemos::Columns},      {"columntotalmemos", &CrossMemos::ColumnTotals},
    {"cornermemos", &CrossMemos::Corner},       {"rowmemos", &CrossMemos::Rows},
    {"rowtotalmemos", &CrossMemos::RowTotals},
};

const FileProperties& memoProperties() { return FileProperties::of(TfrxMemoView::staticMetaObject); }

std::unique_ptr<TfrxMemoView> memoOf(const QXmlStreamAttributes& attributes) {
    auto memo = std::make_unique<TfrxMemoView>();
    // A memo of the table starts from the format's plain memo: no gaps of
    // its own unless stored.
    for (const QXmlStreamAttribute& a : attributes) {
        const QString name = a.qualifiedName().toString();
        if (name == QLatin1String("Name")) continue;
        const auto fp = memoProperties().find(name);
        if (!fp) continue;
        const auto value = fp->parse(a.value().toString());
        if (!value) continue;
        try {
            fp->property->write(*memo, *value);
        } catch (const jx::Exception&) {
            // A value the memo cannot take keeps the default.
        }
    }
    return memo;
}

template <typename E>
std::vector<E> numbers(const std::vector<int>& items) {
    std::vector<E> result;
    for (int n : items) result.push_back(E(n));
    return result;
}

QString attributeText(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += QLatin1String("&#10;"); break;
        case '\t': out += QLatin1String("&#9;"); break;
        default: out += c;
        }
    }
    return out;
}

// The look of a memo made for a table that stores none.
std::unique_ptr<TfrxMemoView> defaultMemo(const QString& text, frx::TfrxHAlign align, bool bold, double width) {
    auto memo = std::make_unique<TfrxMemoView>();
    memo->SetBounds(0, 0, width, 20 * 25.4 / 96);
    memo->SetText(text);
    memo->HAlign = align;
    memo->VAlign = frx::vaCenter;
    memo->GapX = memo->GapY = 3 * 25.4 / 96;
    memo->Font.Name = QStringLiteral("Arial");
    memo->Font.Size = 9;
    if (bold) memo->Font.Style = frx::fsBold;
    memo->Frame.Typ = frx::TfrxFrameTypes(frx::ftLeft | frx::ftRight | frx::ftTop | frx::ftBottom);
    memo->AllowExpressions = false;
    return memo;
}

void grow(CrossMemos::Memos& memos, std::size_t count, const std::function<std::unique_ptr<TfrxMemoView>(std::size_t)>& make) {
    while (memos.size() < count) memos.push_back(make(memos.size()));
}

} // namespace

CrossMemos CrossMemos::Parse(const QByteArray& document) {
    CrossMemos result;
    if (document.trimmed().isEmpty()) return result;
    // The format writes bare numbered items ("<item 1/>"), which XML has no
    // place for: they become items with a value attribute first.
    static const QRegularExpression bareItem(QStringLiteral("<item\\s+([^\\s/>=\"]+)\\s*/>"));
    QString text = QString::fromUtf8(document);
    text.replace(bareItem, QStringLiteral("<item v=\"\\1\"/>"));
    QXmlStreamReader xml(text);
    Memos* memos = nullptr;
    std::vector<int>* items = nullptr;
    std::vector<int> functions, columnSort, rowSort;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QString name = xml.name().toString();
            if (depth == 2) {
                memos = nullptr;
                items = nullptr;
                for (const Group& g : kGroups)
                    if (name.compare(QLatin1String(g.element), Qt::CaseInsensitive) == 0) memos = &(result.*g.memos);
                if (name.compare(QLatin1String("cellfunctions"), Qt::CaseInsensitive) == 0) items = &functions;
                if (name.compare(QLatin1String("columnsort"), Qt::CaseInsensitive) == 0) items = &columnSort;
                if (name.compare(QLatin1String("rowsort"), Qt::CaseInsensitive) == 0) items = &rowSort;
            } else if (depth == 3 && memos && name.endsWith(QLatin1String("MemoView"))) {
                memos->push_back(memoOf(xml.attributes()));
            } else if (depth == 3 && items) {
                bool ok = false;
                const int n = xml.attributes().value(QLatin1String("v")).toInt(&ok);
                items->push_back(ok ? n : 0);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    result.CellFunctions = numbers<frxcross::TfrxCrossFunction>(functions);
    result.ColumnSort = numbers<frxcross::TfrxCrossSortOrder>(columnSort);
    result.RowSort = numbers<frxcross::TfrxCrossSortOrder>(rowSort);
    return result;
}

QByteArray CrossMemos::Write() const {
    const TfrxMemoView plain;
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><cross>");
    for (const Group& g : kGroups) {
        out += QLatin1Char('<') + QLatin1String(g.element) + QLatin1Char('>');
        for (const auto& memo : this->*g.memos) {
            out += QLatin1String("<TfrxMemoView");
            for (const FileProperty& fp : memoProperties().all()) {
                const QString name = fp.property->name;
                if (name == QLatin1String("Name")) continue;
                const QString value = fp.text(*memo);
                const bool measure = name == QLatin1String("Left") || name == QLatin1String("Top") ||
                                     name == QLatin1String("Width") || name == QLatin1String("Height");
                if (!measure && value == fp.text(plain)) continue;
                out += QLatin1Char(' ') + fp.fileName + QLatin1String("=\"") + attributeText(value) + QLatin1Char('"');
            }
            out += QLatin1String("/>");
        }
        out += QLatin1String("</") + QLatin1String(g.element) + QLatin1Char('>');
    }
    const auto writeItems = [&](const char* element, const auto& values) {
        out += QLatin1Char('<') + QLatin1String(element) + QLatin1Char('>');
        for (auto v : values) out += QStringLiteral("<item %1/>").arg(int(v));
        out += QLatin1String("</") + QLatin1String(element) + QLatin1Char('>');
    };
    writeItems("cellfunctions", CellFunctions);
    writeItems("columnsort", ColumnSort);
    writeItems("rowsort", RowSort);
    out += QLatin1String("</cross>");
    return out.toUtf8();
}

void CrossMemos::Complete(int rowLevels, int columnLevels, int cellLevels, const QStringList& rowFields,
                          const QStringList& columnFields, const QStringList& cellFields) {
    const double cellWidth = 81 * 25.4 / 96;
    const std::size_t rows = std::size_t(std::max(0, rowLevels));
    const std::size_t columns = std::size_t(std::max(0, columnLevels));
    const std::size_t cells = std::size_t(std::max(1, cellLevels));
    grow(Cells, (columns + 1) * (rows + 1) * cells, [&](std::size_t) {
        return defaultMemo(QString(), frx::haRight, false, cellWidth);
    });
    grow(CellHeaders, cells, [&](std::size_t i) {
        return defaultMemo(cellFields.value(int(i)), frx::haCenter, false, cellWidth);
    });
    grow(Columns, columns, [&](std::size_t) { return defaultMemo(QString(), frx::haCenter, false, cellWidth); });
    grow(ColumnTotals, std::max<std::size_t>(columns, 1), [&](std::size_t i) {
        return defaultMemo(i == 0 ? QStringLiteral("合计") : QStringLiteral("小计"), frx::haCenter, true, cellWidth);
    });
    grow(Rows, rows, [&](std::size_t) { return defaultMemo(QString(), frx::haLeft, false, cellWidth); });
    grow(RowTotals, std::max<std::size_t>(rows, 1), [&](std::size_t i) {
        return defaultMemo(i == 0 ? QStringLiteral("总计") : QStringLiteral("小计"), frx::haCenter, true, cellWidth);
    });
    grow(Corner, 3 + rows, [&](std::size_t i) {
        QString text;
        if (i == 1) text = columnFields.mid(0, int(columns)).join(QStringLiteral(", "));
        if (i >= 3) text = rowFields.value(int(i - 3));
        return defaultMemo(text, frx::haCenter, false, cellWidth);
    });
    CellFunctions.resize(std::max(CellFunctions.size(), cells), frxcross::cfSum);
    ColumnSort.resize(std::max(ColumnSort.size(), columns), frxcross::soAscending);
    RowSort.resize(std::max(RowSort.size(), rows), frxcross::soAscending);
}

const TfrxMemoView* CrossMemos::Cell(int column, int row, int cell, int rowLevels, int cellLevels) const {
    const std::size_t index = std::size_t((column * (rowLevels + 1) + row) * cellLevels + cell);
    if (index < Cells.size()) return Cells[index].get();
    return std::size_t(cell) < Cells.size() ? Cells[std::size_t(cell)].get() : nullptr;
}

} // namespace jx::engine
