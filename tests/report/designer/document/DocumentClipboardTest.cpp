// Copy, cut and paste through the system clipboard.
#include "DocumentFixture.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxLineView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QXmlStreamReader>

using namespace jx::engine;

class DocumentClipboard : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
};

TEST_F(DocumentClipboard, PastedViewsGetFreshNamesInTheSelectedBand) {
    TfrxMasterData* band = AddMaster();
    TfrxMemoView* memo = AddMemo(band, QRectF(4, 1, 30, 5));
    memo->SetText(QStringLiteral("单价"));
    auto* line = document->InsertObject(TfrxLineView::staticMetaObject, band, QRectF(0, 5, 50, 0));
    EXPECT_FALSE(document->CanPaste());

    document->Select({memo, line});
    document->CopySelection();
    ASSERT_TRUE(document->CanPaste());
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(DesignerDocument::kObjectsMimeType));

    TfrxMasterData* other = AddMaster(); // selected now
    document->Paste();
    auto* copy = Find<TfrxMemoView>("Memo2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), other);
    EXPECT_EQ(copy->Text(), "单价");
    EXPECT_EQ(QRectF(copy->Left(), copy->Top(), copy->Width(), copy->Height()), QRectF(4, 1, 30, 5));
    ASSERT_NE(Find<TfrxLineView>("Line2"), nullptr);
    EXPECT_EQ(Find<TfrxLineView>("Line2")->Parent(), other);
    EXPECT_EQ(document->Selection().size(), 2);

    // Pasting again (into the band of the selected copies) gives yet other names.
    document->Paste();
    EXPECT_NE(Find<TfrxMemoView>("Memo3"), nullptr);
    EXPECT_EQ(Find<TfrxMemoView>("Memo3")->Parent(), other);
    // One step each.
    document->Undo();
    EXPECT_EQ(Find<TfrxMemoView>("Memo3"), nullptr);
    EXPECT_NE(Find<TfrxMemoView>("Memo2"), nullptr);
}

TEST_F(DocumentClipboard, ABandIsPastedWithItsViewsUnderNewNames) {
    TfrxMasterData* band = AddMaster();
    band->SetHeight(8);
    AddMemo(band, QRectF(0, 0, 20, 5));
    document->SelectOne(band);
    document->CutSelection();
    EXPECT_EQ(Find<TfrxComponent>("MasterData1"), nullptr);
    AddMaster(); // takes the first names again
    AddMemo(Find<TfrxBand>("MasterData1"), QRectF(0, 0, 20, 5));

    document->Paste();
    auto* pasted = Find<TfrxMasterData>("MasterData2");
    ASSERT_NE(pasted, nullptr);
    EXPECT_DOUBLE_EQ(pasted->Height(), 8);
    EXPECT_GE(pasted->Top(), Find<TfrxBand>("MasterData1")->Height()); // stacked below
    ASSERT_EQ(pasted->Objects().size(), 1);
    EXPECT_EQ(pasted->Objects().first()->Name(), "Memo2");
}

TEST_F(DocumentClipboard, APageLevelBandIsNotPastedTwiceOnAPage) {
    document->SelectOne(document->InsertObject(TfrxPageHeader::staticMetaObject));
    document->CopySelection();
    const QByteArray before = Bytes();
    EXPECT_THROW(document->Paste(), jx::Exception);
    EXPECT_EQ(Bytes(), before);
    // On another page it goes.
    document->InsertReportPage();
    document->Paste();
    EXPECT_EQ(Find<TfrxPageHeader>("PageHeader2")->Parent(), Find<TfrxReportPage>("Page2"));
}

TEST_F(DocumentClipboard, ViewsWithoutABandToGoIntoAreRefused) {
    TfrxMasterData* band = AddMaster();
    document->SelectOne(AddMemo(band, QRectF(0, 0, 20, 5)));
    document->CopySelection();
    document->ClearSelection();
    const QByteArray before = Bytes();
    EXPECT_THROW(document->Paste(), jx::Exception);
    EXPECT_EQ(Bytes(), before);
}

TEST_F(DocumentClipboard, OtherClipboardContentIsNoPaste) {
    QGuiApplication::clipboard()->setText(QStringLiteral("<TfrxReport/>"));
    EXPECT_FALSE(document->CanPaste());
    auto mime = std::make_unique<QMimeData>();
    mime->setData(DesignerDocument::kObjectsMimeType, "not a template");
    QGuiApplication::clipboard()->setMimeData(mime.release());
    const QByteArray before = Bytes();
    document->SelectOne(AddMaster());
    const QByteArray withBand = Bytes();
    EXPECT_THROW(document->Paste(), jx::Exception);
    EXPECT_EQ(Bytes(), withBand);
    EXPECT_NE(before, withBand);
}

TEST_F(DocumentClipboard, APastedViewKeepsWhatOnlyTheWindowsEngineReadsAndTheFontItShows) {
    const QByteArray loaded =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<TfrxReport Version=\"6.9.3\">\n"
        "  <TfrxDataPage Name=\"Data\"/>\n"
        "  <TfrxReportPage Name=\"Page1\">\n"
        "    <TfrxMasterData Name=\"MasterData1\" Height=\"37.7953\" Top=\"20\" Width=\"718\" Font.Height=\"-16\""
        " Font.Name=\"黑体\" ParentFont=\"False\">\n"
        "      <TfrxMemoView Name=\"Memo1\" Width=\"100\" Height=\"20\" Hint=\"提示\" TagOfTomorrow=\"7\" Text=\"单价\">\n"
        "        <TfrxFutureGadget Name=\"Gadget1\" Mode=\"2\"><item Value=\"x\"/></TfrxFutureGadget>\n"
        "      </TfrxMemoView>\n"
        "    </TfrxMasterData>\n"
        "    <TfrxMasterData Name=\"MasterData2\" Height=\"37.7953\" Top=\"80\" Width=\"718\"/>\n"
        "  </TfrxReportPage>\n"
        "</TfrxReport>\n";
    QByteArray bytes = loaded;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    report.LoadFromStream(in);
    document->ReloadReport();

    document->SelectOne(Find<TfrxMemoView>("Memo1"));
    document->CopySelection();
    document->SelectOne(Find<TfrxMasterData>("MasterData2"));
    document->Paste();

    auto* copy = Find<TfrxMemoView>("Memo2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), Find<TfrxMasterData>("MasterData2"));
    EXPECT_EQ(copy->Font.Name, QStringLiteral("黑体"));
    QXmlStreamReader saved(Bytes());
    QStringList inside;
    bool inCopy = false;
    while (!saved.atEnd()) {
        saved.readNext();
        if (saved.isStartElement() && saved.attributes().value(QLatin1String("Name")) == QLatin1String("Memo2")) {
            inCopy = true;
            EXPECT_EQ(saved.attributes().value(QLatin1String("Hint")), QStringLiteral("提示"));
            EXPECT_EQ(saved.attributes().value(QLatin1String("TagOfTomorrow")), QLatin1String("7"));
            EXPECT_EQ(saved.attributes().value(QLatin1String("Font.Name")), QStringLiteral("黑体"));
            continue;
        }
        if (inCopy && saved.isStartElement()) inside << saved.name().toString();
        if (inCopy && saved.isEndElement() && saved.name() == QLatin1String("TfrxMemoView")) break;
    }
    EXPECT_TRUE(inCopy);
    EXPECT_EQ(inside, (QStringList{QStringLiteral("TfrxFutureGadget"), QStringLiteral("item")}));
}
