#pragma once
// The tray window's fixed layout: the white panel with its headings, lines,
// labels and the owner notice, and the places of the controls on it.
#include <QRect>
#include <QSize>
#include <QString>

class QFrame;
class QLineEdit;
class QWidget;

namespace jx::service {

inline const QString kTrayWindowCaption = QStringLiteral("Nerova前置服务 V1.2");
inline const QString kOwnerNotice = QStringLiteral("© Nerova 本机打印服务");
constexpr QSize kTrayClientSize{552, 197};
constexpr QRect kEdtPortGeometry{105, 45, 121, 20};
constexpr QRect kBtnOpenGeometry{285, 43, 75, 25};
constexpr QRect kEdit1Geometry{105, 117, 336, 20};
constexpr QRect kSpeedButton2Geometry{447, 113, 76, 24};

// Creates `pnlTop` (white, filling the window) with the texts and lines that
// take no input.
void BuildTrayWindowPanel(QWidget& window, QFrame*& pnlTop);

// An edit on the panel with its starting text.
QLineEdit* AddEdit(QFrame& panel, const QString& text, const QRect& geometry);

} // namespace jx::service
