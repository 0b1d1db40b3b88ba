#include "service/tray/TfrmMain.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/log/Logger.h"
#include "service/config/NerovaIni.h"
#include "service/config/WebSocketIni.h"
#include "service/des/DesCheck.h"
#include "service/requests/RequestTexts.h"
#include "service/requests/ServiceLogFile.h"
#include "service/resources/ProgramIcon.h"
#include "service/setup/AutoRunAndIEFeatures.h"
#include "service/setup/ForegroundWindow.h"
#include "service/setup/ProgramLocation.h"
#include "service/setup/RunEnvironment.h"
#include "service/setup/TextConversion.h"
#include "service/tray/TrayWindowLayout.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace jx::service {

using log::Level;
using log::PostLog;

namespace {

// Boxes of this window without caption of their own carry the application's title.
void showPlainBox(const QString& text) {
    desktop::showMessageBox(text, QCoreApplication::applicationName(), desktop::Icon::None, desktop::Buttons::Ok);
}

} // namespace

TfrmMain::TfrmMain(TrayWindowHooks hooks, TrayWindowPlace place, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      hooks_(std::move(hooks)),
      programFolder_(place.programFolder),
      executablePath_(place.executablePath.isEmpty() ? RunningExecutablePath() : place.executablePath) {
    if (programFolder_.isEmpty()) programFolder_ = ExecutableFolder(executablePath_);
    requests_ = new PrintRequestServer(RequestStyle::TrayService, this);
    buildControls();
    buildTrayIcon();
    Timer2_.setInterval(1);
    Timer2_.setSingleShot(false);
    connect(&Timer2_, &QTimer::timeout, this, &TfrmMain::Timer2Timer);
    runCreation();
}

TfrmMain::~TfrmMain() {
    TrayIcon1_->hide();
    requests_->Stop();
}

void TfrmMain::buildControls() {
    setWindowTitle(kTrayWindowCaption);
    setFixedSize(kTrayClientSize);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    BuildTrayWindowPanel(*this, pnlTop_);

    edtPort_ = AddEdit(*pnlTop_, kDefaultWebSocketPort, kEdtPortGeometry);
    edtPort_->setObjectName(QStringLiteral("edtPort"));
    btnOpen_ = new QPushButton(pnlTop_);
    btnOpen_->setObjectName(QStringLiteral("btnOpen"));
    btnOpen_->setGeometry(kBtnOpenGeometry);
    Edit1_ = AddEdit(*pnlTop_, QString(), kEdit1Geometry);
    Edit1_->setObjectName(QStringLiteral("Edit1"));
    SpeedButton2_ = new QToolButton(pnlTop_);
    SpeedButton2_->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2_->setText(QStringLiteral("前往"));
    SpeedButton2_->setGeometry(kSpeedButton2Geometry);
    SpeedButton2_->setFocusPolicy(Qt::NoFocus);
    SpeedButton2_->setAutoRaise(true);
    setTabOrder(edtPort_, btnOpen_);
    setTabOrder(btnOpen_, Edit1_);

    // The hidden DES check; nothing on screen leads to it.
    Button3_ = new QPushButton(QStringLiteral("Button3"), pnlTop_);
    Button3_->setObjectName(QStringLiteral("Button3"));
    Button3_->hide();
    connect(Button3_, &QPushButton::clicked, this, &TfrmMain::Button3Click);

    actOpen_ = new QAction(QStringLiteral("启动"), this);
    actStop_ = new QAction(QStringLiteral("停止"), this);
    connect(actOpen_, &QAction::triggered, this, &TfrmMain::actOpenExecute);
    connect(actStop_, &QAction::triggered, this, &TfrmMain::actStopExecute);
    connect(btnOpen_, &QPushButton::clicked, this, [this] {
        if (btnOpenAction_) btnOpenAction_->trigger();
    });
    setButtonAction(actOpen_);

    connect(edtPort_, &QLineEdit::textChanged, this, &TfrmMain::edtPortChange);
    connect(Edit1_, &QLineEdit::textChanged, this, &TfrmMain::Edit1Change);
    connect(SpeedButton2_, &QToolButton::clicked, this, &TfrmMain::SpeedButton2Click);

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmMain::buildTrayIcon() {
    TrayIcon1_ = new QSystemTrayIcon(this);
    PopupMenu1_ = new QMenu(this);
    // Only "退出" is offered; the other items stay hidden.
    const std::pair<const char*, const char*> items[] = {
        {"N1", "显示主界面"}, {"N2", "隐藏主界面"}, {"N3", ""}, {"N5", "关于Nerova服务"}, {"N4", "退出"}};
    for (const auto& [name, text] : items) {
        QAction* item = *text ? PopupMenu1_->addAction(QString::fromUtf8(text)) : PopupMenu1_->addSeparator();
        item->setObjectName(QString::fromLatin1(name));
        item->setVisible(QLatin1String(name) == QLatin1String("N4"));
        if (QLatin1String(name) == QLatin1String("N4")) connect(item, &QAction::triggered, this, &TfrmMain::N4Click);
    }
    TrayIcon1_->setContextMenu(PopupMenu1_);
    connect(TrayIcon1_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick) TrayIcon1DblClick();
    });
}

void TfrmMain::runCreation() {
    try {
        AttachServiceLogFile();
        SetAutoRunAndIEFeatures(DefaultApplicationTitle(executablePath_), executablePath_);
        TrayIcon1_->setIcon(ApplicationIcon());
        QString port;
        QString address;
        {
            const NerovaIni ini(programFolder_);
            port = ini.webSocketPort();
            address = TrimText(ini.serverAddress());
        }
        edtPort_->setText(port);
        Edit1_->setText(address);
        actOpenExecute();
        if (!address.isEmpty())
            OpenBrowser();
        else
            Timer2_.start();
    } catch (const std::exception& e) {
        const QString message = messageOf(e);
        PostLog(Level::Error, QStringLiteral("Create：") + message);
        showPlainBox(QStringLiteral("开启前置服务失败！") + message);
    }
}

void TfrmMain::actOpenExecute() {
    try {
        const NerovaIni ini(programFolder_);
        ApplyWebSocketIni(ini, ini.serverAddress(), requests_->sgcWebSocketServer1().settings());
        requests_->Start(edtPort_->text());
        UpdateServiceState();
    } catch (const std::exception& e) {
        const QString message = messageOf(e);
        PostLog(Level::Error, message);
        desktop::showMessageBox(QStringLiteral("启动服务失败！") + message, kNoticeCaption,
                                desktop::Icon::Information, desktop::Buttons::Ok);
    }
}

void TfrmMain::actStopExecute() {
    requests_->Stop();
    UpdateServiceState();
}

void TfrmMain::UpdateServiceState() {
    if (requests_->isActive()) {
        setButtonAction(actStop_);
        balloonText_ = kStartedBalloon;
    } else {
        balloonText_ = kStoppedBalloon;
        setButtonAction(actOpen_);
    }
    TrayIcon1_->setVisible(true);
    TrayIcon1_->showMessage(QString(), balloonText_, QSystemTrayIcon::NoIcon);
}

void TfrmMain::setButtonAction(QAction* action) {
    btnOpenAction_ = action;
    btnOpen_->setText(action->text());
}

void TfrmMain::edtPortChange(const QString& text) {
    try {
        NerovaIni(programFolder_).setWebSocketPort(text);
    } catch (const std::exception& e) {
        showErrorBox(e);
    }
}

void TfrmMain::Edit1Change(const QString& text) {
    try {
        NerovaIni(programFolder_).setServerAddress(text);
    } catch (const std::exception& e) {
        showErrorBox(e);
    }
}

void TfrmMain::showErrorBox(const std::exception& e) {
    desktop::showMessageBox(messageOf(e), QCoreApplication::applicationName(), desktop::Icon::Error,
                            desktop::Buttons::Ok);
}

void TfrmMain::SpeedButton2Click() {
    if (TrimText(Edit1_->text()).isEmpty()) return;
    try {
        OpenBrowser();
    } catch (const std::exception& e) {
        showErrorBox(e);
    }
}

void TfrmMain::OpenBrowser() {
    const QString address = TrimText(Edit1_->text());
    RunEnvironmentSteps(address, programFolder_);

    // Out of sight, but keeping the application's taskbar button.
    setMinimumSize(0, 0);
    resize(1, 1);
    move(-1000, y());
    show();

    // The print ports belong to the browser shell window while it is open.
    const bool wasServing = requests_->isActive();
    if (wasServing) actStopExecute();
    try {
        if (hooks_.openBrowserShellWindow) hooks_.openBrowserShellWindow();
    } catch (...) {
        if (wasServing) actOpenExecute();
        throw;
    }
    if (wasServing) actOpenExecute();

    hide();
    terminateApplication();
}

void TfrmMain::Timer2Timer() {
    Timer2_.stop();
    // A failed start leaves the icon hidden; it stays the way back to the window.
    if (!TrayIcon1_->isVisible()) TrayIcon1_->setVisible(true);
    showMinimized();
    // Without a notification area the icon cannot bring the window back, so
    // the window stays on the taskbar.
    if (QSystemTrayIcon::isSystemTrayAvailable()) hide();
}

void TfrmMain::TrayIcon1DblClick() {
    showNormal();
    raise();
    ForceForegroundWindow(this);
    show();
}

void TfrmMain::N4Click() {
    hide();
    terminateApplication();
}

void TfrmMain::Button3Click() {
    const DesCheckResult result = RunDesCheck(NerovaIni(programFolder_).desCheckKey());
    showPlainBox(result.cipherText);
    showPlainBox(result.base64);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    const desktop::Answer answer = desktop::showMessageBox(QStringLiteral("是否要退出前置服务！"), QStringLiteral("提示"),
                                                           desktop::Icon::Question, desktop::Buttons::YesNo);
    if (answer != desktop::Answer::Yes) {
        event->ignore();
        return;
    }
    TrayIcon1_->hide();
    event->accept();
    terminateApplication();
}

void TfrmMain::terminateApplication() {
    terminateRequested_ = true;
    if (hooks_.terminateApplication) {
        hooks_.terminateApplication();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace jx::service
