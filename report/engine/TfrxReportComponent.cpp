#include "report/engine/TfrxReportComponent.h"

TfrxReportComponent::TfrxReportComponent(QObject* owner) : TfrxComponent(owner) {}
TfrxReportComponent::~TfrxReportComponent() = default;

void TfrxReportComponent::SetBounds(double left, double top, double width, double height) {
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
}

double TfrxReportComponent::AbsLeft() const {
    double x = FLeft;
    for (auto* p = qobject_cast<TfrxReportComponent*>(parent()); p; p = qobject_cast<TfrxReportComponent*>(p->parent()))
        x += p->Left();
    return x;
}

double TfrxReportComponent::AbsTop() const {
    double y = FTop;
    for (auto* p = qobject_cast<TfrxReportComponent*>(parent()); p; p = qobject_cast<TfrxReportComponent*>(p->parent()))
        y += p->Top();
    return y;
}
