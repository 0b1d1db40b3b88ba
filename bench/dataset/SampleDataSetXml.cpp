#include "bench/dataset/SampleDataSetXml.h"

#include <cstdint>

namespace jx::bench {
namespace {

class Numbers {
public:
    std::uint32_t next(std::uint32_t below) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }

private:
    std::uint32_t state_ = 20240601u;
};

const char16_t* const kNames[] = {u"螺丝钉 M3x8", u"不锈钢垫片", u"六角螺母&lt;M5&gt;", u"Bearing 6204-2RS",
                                  u"密封圈 Ø20", u"铜套", u"弹簧垫圈", u"Hex bolt M8x30"};
const char16_t* const kUnits[] = {u"个", u"件", u"盒", u"kg", u"套"};
const char16_t* const kNotes[] = {u"", u"null", u"货物已验收，请妥善保管", u"加急", u"<![CDATA[含<特殊>字符]]>",
                                  u"分批到货，第二批预计下周"};

void td(QString& xml, QStringView value) {
    xml += u"<td>";
    xml += value;
    xml += u"</td>";
}

} // namespace

QString sampleDataSetXml(int records) {
    Numbers n;
    QString xml;
    xml.reserve(qsizetype(records) * 230 + 1024);
    xml += u"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><dataset id=\"detail\" caption=\"明细\"><fields>"
           u"<f id=\"id\" dt=\"integer\"/><f id=\"code\" sz=\"20\" cp=\"编码\"/><f id=\"name\" sz=\"40\" cp=\"名称\"/>"
           u"<f id=\"qty\" dt=\"integer\" cp=\"数量\"/><f id=\"price\" dt=\"decimal\" pr=\"2\" cp=\"单价\"/>"
           u"<f id=\"amount\" dt=\"decimal\" pr=\"2\" cp=\"金额\"/><f id=\"note\" dt=\"text\" cp=\"备注\"/>"
           u"<f id=\"pic\" dt=\"image\" cp=\"图片\"/><f id=\"unit\" sz=\"10\" cp=\"单位\"/>"
           u"<f id=\"made\" sz=\"19\" cp=\"日期\"/></fields>\n";
    QString hex;
    for (int r = 1; r <= records; ++r) {
        const std::uint32_t qty = n.next(1000);
        const std::uint32_t cents = n.next(100000);
        xml += u"<tr>";
        td(xml, QString::number(r));
        td(xml, QStringLiteral("A%1").arg(n.next(1000000), 7, 10, QChar(u'0')));
        td(xml, QStringView(kNames[n.next(8)]));
        td(xml, QString::number(qty));
        td(xml, QString::number(cents / 100.0, 'f', 2));
        td(xml, QString::number(qty * cents / 100.0, 'f', 2));
        td(xml, QStringView(kNotes[n.next(6)]));
        hex.clear();
        for (int b = 0; b < 8; ++b) hex += QStringLiteral("%1").arg(n.next(256), 2, 16, QChar(u'0')).toUpper();
        td(xml, n.next(10) == 0 ? QStringView(u"null") : QStringView(hex));
        td(xml, QStringView(kUnits[n.next(5)]));
        td(xml, QStringLiteral("2024-%1-%2 %3:%4:00")
                    .arg(1 + n.next(12), 2, 10, QChar(u'0'))
                    .arg(1 + n.next(28), 2, 10, QChar(u'0'))
                    .arg(n.next(24), 2, 10, QChar(u'0'))
                    .arg(n.next(60), 2, 10, QChar(u'0')));
        xml += u"</tr>\n";
    }
    xml += u"</dataset></root>\n";
    return xml;
}

} // namespace jx::bench
