#include "report/engine/prepare/TfrxPreviewPages.h"

#include "platform/core/Exception.h"

#include <algorithm>

namespace jx::engine {

QStringList PreparedPage::Texts() const {
    std::vector<const PreparedObject*> texts;
    for (const PreparedObject& o : Objects)
        if (o.Kind == PreparedKind::Text) texts.push_back(&o);
    std::stable_sort(texts.begin(), texts.end(), [](const PreparedObject* a, const PreparedObject* b) {
        if (a->Rect.top() != b->Rect.top()) return a->Rect.top() < b->Rect.top();
        return a->Rect.left() < b->Rect.left();
    });
    QStringList result;
    for (const PreparedObject* o : texts) result << o->Text;
    return result;
}

std::vector<const PreparedBand*> PreparedPage::BandsNamed(const QString& name) const {
    std::vector<const PreparedBand*> result;
    for (const PreparedBand& b : Bands)
        if (b.Name == name) result.push_back(&b);
    return result;
}

const PreparedPage& TfrxPreviewPages::Page(int index) const {
    if (index < 0 || index >= Count())
        throw jx::Exception(QStringLiteral("页号 %1 超出范围（共 %2 页）").arg(index + 1).arg(Count()));
    return FPages[std::size_t(index)];
}

PreparedPage& TfrxPreviewPages::Page(int index) {
    return const_cast<PreparedPage&>(static_cast<const TfrxPreviewPages&>(*this).Page(index));
}

PreparedPage& TfrxPreviewPages::AddPage() { return FPages.emplace_back(); }

} // namespace jx::engine
