// The designer that a preview window opens on its report: a temporary
// global designer component while it is open, its own question on closing,
// no save event, and the preview showing the pages prepared from kept
// changes.
#include "platform/core/Exception.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/designer/DesignerDocument.h"
#include "report/engine/designer/DesignerFormPreviewDesigner.h"
#include "report/engine/output/TfrxPreviewForm.h"
#include "tests/report/designer/form/DesignerFormFixture.h"

#include <QAction>

using jx::desktop::Answer;
using jx::engine::TfrxDesignerForm;
using jx::engine::TfrxPreviewForm;

namespace jx::test {
namespace {

class PreviewDesigner : public DesignerFormFixture {
protected:
    void SetUp() override {
        DesignerFormFixture::SetUp();
        loadRequest(smallTemplate().text());
        designer->rptName = QStringLiteral("销售单");
        ASSERT_TRUE(report->PrepareReport(true));
    }

    static QString pageTexts(const TfrxPreviewForm& preview) {
        QString texts;
        for (int p = 0; p < preview.PageCount(); ++p)
            for (const auto& o : preview.PreparedPages().Page(p).Objects) texts += o.Text + QLatin1Char('|');
        return texts;
    }
};

TEST_F(PreviewDesigner, EditOpensItUnderATemporaryComponentAndShowsKeptChanges) {
    const struct {
        const char* name;
        Answer answer;
        bool kept;
        QString titleAfter;
    } cases[] = {
        {"yes keeps", Answer::Yes, true, QStringLiteral("新标题")},
        {"no puts the template back", Answer::No, false, QStringLiteral("旧标题")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* title = qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Title")));
        ASSERT_NE(title, nullptr);
        title->SetText(QStringLiteral("旧标题"));
        ASSERT_TRUE(report->PrepareReport(true));
        TfrxPreviewForm preview(*report);
        ASSERT_NE(preview.EditAction(), nullptr);
        ASSERT_TRUE(preview.EditAction()->isEnabled());
        ASSERT_TRUE(pageTexts(preview).contains(QStringLiteral("旧标题")));

        const std::size_t boxesBefore = boxes.shown().size();
        TfrxDesigner* inside = nullptr;
        QString caption;
        bool previewDesigner = false;
        whenModalOpens([&](QWidget* modal) {
            auto* form = qobject_cast<TfrxDesignerForm*>(modal);
            if (!form) return true;
            inside = TfrxDesigner::global();
            caption = form->windowTitle();
            previewDesigner = form->IsPreviewDesigner();
            form->Document().Change(QStringLiteral("文字"), [&] {
                qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Title")))->SetText(QStringLiteral("新标题"));
            });
            boxes.recorder->answerWith(c.answer);
            return true;
        });

        EXPECT_EQ(preview.EditReport(), c.kept);

        EXPECT_NE(inside, nullptr);
        EXPECT_NE(inside, designer);
        EXPECT_EQ(caption, QStringLiteral("Nerova打印 - "));
        EXPECT_TRUE(previewDesigner);
        EXPECT_EQ(TfrxDesigner::global(), designer);  // put back
        const auto shown = boxes.shown();
        ASSERT_EQ(shown.size(), boxesBefore + 1);
        EXPECT_EQ(shown.back().text, QStringLiteral("是否保存对预览页的修改？"));
        EXPECT_EQ(shown.back().caption, QStringLiteral("确认"));
        EXPECT_TRUE(server->requests().empty());  // never the save event
        EXPECT_EQ(qobject_cast<TfrxMemoView*>(report->FindObject(QStringLiteral("Title")))->Text(), c.titleAfter);
        EXPECT_TRUE(pageTexts(preview).contains(c.titleAfter)) << pageTexts(preview).toStdString();
        EXPECT_EQ(report->Designer(), nullptr);
    }
}

TEST_F(PreviewDesigner, CancelKeepsItOpenAndAnUnchangedTemplateClosesWithoutQuestion) {
    TfrxPreviewForm preview(*report);
    int closes = 0;
    whenModalOpens([&](QWidget* modal) {
        auto* form = qobject_cast<TfrxDesignerForm*>(modal);
        if (!form) return true;
        form->SetModified(true);
        boxes.recorder->answerWith(Answer::Cancel);
        closes += form->close() ? 1 : 0;
        EXPECT_TRUE(form->isVisible());
        boxes.recorder->answerWith(Answer::No);
        closes += form->close() ? 1 : 0;
        return false;
    });
    EXPECT_FALSE(preview.EditReport());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(boxes.shown().size(), 2u);

    whenModalOpens([](QWidget*) { return true; });
    EXPECT_FALSE(preview.EditReport());
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(TfrxDesigner::global(), designer);
}

TEST_F(PreviewDesigner, EditIsOfferedOnlyWhenAllowedAndNoDesignerIsOpen) {
    report->PreviewOptions.AllowEdit = false;
    TfrxPreviewForm notAllowed(*report);
    ASSERT_NE(notAllowed.EditAction(), nullptr);
    EXPECT_FALSE(notAllowed.EditAction()->isEnabled());
    EXPECT_FALSE(notAllowed.EditReport());

    report->PreviewOptions.AllowEdit = true;
    report->PreviewOptions.Buttons &= ~frx::TfrxPreviewButtons(frx::pbEdit);
    TfrxPreviewForm withoutButton(*report);
    EXPECT_EQ(withoutButton.EditAction(), nullptr);

    report->PreviewOptions.Buttons |= frx::pbEdit;
    TfrxDesignerForm open(*report);
    TfrxPreviewForm fromDesigner(*report);
    EXPECT_FALSE(fromDesigner.EditAction()->isEnabled());
    EXPECT_THROW(engine::DesignReportInPreview(*report, nullptr), jx::Exception);
}

TEST_F(PreviewDesigner, TheTemporaryComponentPutsThePreviousOneBack) {
    {
        engine::TemporaryDesignerComponent temporary;
        EXPECT_EQ(TfrxDesigner::global(), &temporary.Component());
        EXPECT_TRUE(temporary.Component().rptName.isEmpty());
        EXPECT_FALSE(temporary.Component().OnSaveReport);
    }
    EXPECT_EQ(TfrxDesigner::global(), designer);

    // A previous component that went meanwhile is not brought back.
    {
        engine::TemporaryDesignerComponent temporary;
        report.reset();
        owner.reset();  // frees the designer component
        designer = nullptr;
    }
    EXPECT_EQ(TfrxDesigner::global(), nullptr);
}

} // namespace
} // namespace jx::test
