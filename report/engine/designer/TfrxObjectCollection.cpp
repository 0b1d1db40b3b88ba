#include "report/engine/designer/TfrxObjectCollection.h"

#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxPictureView.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/views/TfrxBarCodeView.h"
#include "report/engine/views/TfrxBarcode2DView.h"
#include "report/engine/views/TfrxCheckBoxView.h"
#include "report/engine/views/TfrxGradientView.h"
#include "report/engine/views/TfrxSubreport.h"

#include <QMetaObject>
#include <algorithm>

namespace jx::engine {

TfrxObjectCollection::TfrxObjectCollection() {
    RegisterObject1(TfrxMemoView::staticMetaObject, QStringLiteral("文本对象"), QString(), 0, 0);
    RegisterObject1(TfrxPictureView::staticMetaObject, QStringLiteral("图片对象"), QString(), 0, 1);
    RegisterObject1(TfrxLineView::staticMetaObject, QStringLiteral("线条"), QString(), 0, 2);
    RegisterObject1(TfrxShapeView::staticMetaObject, QStringLiteral("图形"), QString(), 0, 3);
    RegisterObject1(TfrxBarCodeView::staticMetaObject, QStringLiteral("条码"), QString(), 0, 4);
    RegisterObject1(TfrxBarcode2DView::staticMetaObject, QStringLiteral("二维码"), QString(), 0, 5);
    RegisterObject1(TfrxGradientView::staticMetaObject, QStringLiteral("渐变"), QString(), 0, 6);
    RegisterObject1(TfrxCheckBoxView::staticMetaObject, QStringLiteral("复选框"), QString(), 0, 7);
    RegisterObject1(TfrxSubreport::staticMetaObject, QStringLiteral("子报表"), QString(), 0, 8);
}

TfrxObjectCollection& TfrxObjectCollection::instance() {
    static TfrxObjectCollection collection;
    return collection;
}

void TfrxObjectCollection::RegisterObject1(const QMetaObject& classRef, const QString& buttonHint,
                                           const QString& categoryName, int flags, int imageIndex) {
    TfrxObjectItem item{&classRef, buttonHint, categoryName, flags, imageIndex};
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TfrxObjectItem& i) { return i.ClassRef == &classRef; });
    if (it != FItems.end()) *it = std::move(item);
    else FItems.push_back(std::move(item));
    ++FVersion;
}

void TfrxObjectCollection::Unregister(const QMetaObject& classRef) {
    if (std::erase_if(FItems, [&](const TfrxObjectItem& i) { return i.ClassRef == &classRef; }) > 0) ++FVersion;
}

bool TfrxObjectCollection::Contains(const QMetaObject& classRef) const {
    return std::any_of(FItems.begin(), FItems.end(), [&](const TfrxObjectItem& i) { return i.ClassRef == &classRef; });
}

} // namespace jx::engine
