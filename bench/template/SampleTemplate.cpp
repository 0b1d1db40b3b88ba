#include "bench/template/SampleTemplate.h"

#include <cstdint>

namespace jx::bench {
namespace {

const char* const kTexts[] = {"客户名称", "合计金额：人民币[SUM(<明细.\"金额\">)]", "开票日期 [Date]",
                              "备注：货物已验收，请妥善保管", "第[Page#]页 共[TotalPages#]页", "单位：元",
                              "经办人签字", "[明细.\"品名\"]", "[明细.\"规格型号\"]", "收款单位（盖章）"};
const char* const kFonts[] = {"宋体", "黑体", "微软雅黑", "Arial"};
const char* const kBands[] = {"TfrxMasterData", "TfrxDetailData", "TfrxGroupHeader", "TfrxPageHeader",
                              "TfrxPageFooter"};

class Numbers {
public:
    std::uint32_t next(std::uint32_t below) {
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % below;
    }

private:
    std::uint32_t state_ = 20240601u;
};

} // namespace

QByteArray sampleTemplate(int bytes) {
    Numbers n;
    QByteArray xml;
    xml.reserve(bytes + 4096);
    xml += "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
           "<TfrxReport Version=\"5.6.1\" DotMatrixReport=\"False\" ScriptLanguage=\"PascalScript\" "
           "ReportOptions.CreateDate=\"45000.5\" ReportOptions.Name=\"销售出库单\">\r\n"
           "<Datasets><item DataSetName=\"主表\"/><item DataSetName=\"明细\"/></Datasets>\r\n";
    int page = 0;
    int object = 0;
    while (xml.size() < bytes) {
        xml += "<TfrxReportPage Name=\"Page" + QByteArray::number(++page) +
               "\" PaperWidth=\"210\" PaperHeight=\"297\" LeftMargin=\"10\" RightMargin=\"10\">\r\n";
        for (int band = 0; band < 12 && xml.size() < bytes; ++band) {
            const char* kind = kBands[n.next(5)];
            xml += QByteArray("<") + kind + " Name=\"Band" + QByteArray::number(++object) + "\" Left=\"0\" Top=\"" +
                   QByteArray::number(n.next(1000)) + "\" Width=\"718.1107\" Height=\"" +
                   QByteArray::number(18 + n.next(40)) + "." + QByteArray::number(n.next(100)) +
                   "\" DataSetName=\"明细\" RowCount=\"0\">\r\n";
            const int memos = 3 + static_cast<int>(n.next(6));
            for (int m = 0; m < memos; ++m) {
                xml += "  <TfrxMemoView Name=\"Memo" + QByteArray::number(++object) + "\" Left=\"" +
                       QByteArray::number(n.next(700)) + "." + QByteArray::number(n.next(10000)) + "\" Top=\"" +
                       QByteArray::number(n.next(40)) + "\" Width=\"" + QByteArray::number(30 + n.next(300)) +
                       "\" Height=\"18.89765\" Font.Charset=\"134\" Font.Color=\"" +
                       QByteArray::number(n.next(0xFFFFFF)) + "\" Font.Height=\"-" +
                       QByteArray::number(11 + n.next(8)) + "\" Font.Name=\"" + kFonts[n.next(4)] +
                       "\" Frame.Typ=\"" + QByteArray::number(n.next(16)) + "\" HAlign=\"" +
                       (n.next(2) ? "haCenter" : "haLeft") + "\" Text=\"" + kTexts[n.next(10)] + "\"/>\r\n";
            }
            xml += QByteArray("</") + kind + ">\r\n";
        }
        xml += "</TfrxReportPage>\r\n";
    }
    xml += "</TfrxReport>\r\n";
    return xml;
}

} // namespace jx::bench
