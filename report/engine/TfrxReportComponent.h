#pragma once
// An object placed on a page: bands and views. Positions and sizes are in
// millimetres, relative to the enclosing band (views) or page (bands). The
// On... properties name procedures of the report's script.
#include "report/engine/TfrxComponent.h"

class TfrxReportComponent : public TfrxComponent {
    Q_OBJECT
    Q_PROPERTY(double Left READ Left WRITE SetLeft)
    Q_PROPERTY(double Top READ Top WRITE SetTop)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString OnBeforePrint MEMBER OnBeforePrint)
    Q_PROPERTY(QString OnAfterPrint MEMBER OnAfterPrint)
public:
    explicit TfrxReportComponent(QObject* owner = nullptr);
    ~TfrxReportComponent() override;

    double Left() const { return FLeft; }
    void SetLeft(double v) { FLeft = v; }
    double Top() const { return FTop; }
    void SetTop(double v) { FTop = v; }
    double Width() const { return FWidth; }
    void SetWidth(double v) { FWidth = v; }
    double Height() const { return FHeight; }
    void SetHeight(double v) { FHeight = v; }
    void SetBounds(double left, double top, double width, double height);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }

    // Position on the page: the sum of the positions of this object and of
    // the report components that enclose it.
    double AbsLeft() const;
    double AbsTop() const;

    QString OnBeforePrint;
    QString OnAfterPrint;

private:
    double FLeft = 0;
    double FTop = 0;
    double FWidth = 0;
    double FHeight = 0;
    bool FVisible = true;
};
