#include "service/browser/TMainForm1.h"

#include "platform/copydata/WindowRegistry.h"
#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/ini/IniFile.h"
#include "platform/log/Logger.h"
#include "service/browser/BrowserEmulation.h"
#include "service/browser/LauncherArguments.h"
#include "service/browser/ShellPopupWindow.h"
#include "service/browser/ShellTexts.h"
#include "service/browser/ShellWebPage.h"
#include "service/browser/ShellWebView.h"
#include "service/browser/StandardErrorBox.h"
#include "service/browser/TitlePanel.h"
#include "service/config/NerovaIni.h"
#include "service/config/WebSocketIni.h"
#include "service/requests/PrintRequestServer.h"
#include "service/requests/ServiceLogFile.h"
#include "service/resources/ProgramIcon.h"
#include "service/setup/ProgramLocation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <unistd.h>

namespace jx::service {

namespace {

constexpr QSize kDesignedClientSize(775, 538);
constexpr int kMinimumHeight = 251;

ShellEnvironment completed(ShellEnvironment environment) {
    if (environment.programFolder.isEmpty())
        environment.programFolder = ExecutableFolder(RunningExecutablePath());
    if (!environment.terminateApplication) {
        // Leaves the loops once the current event is handled, so that the
        // close question that follows is still asked.
        environment.terminateApplication = [] {
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        };
    }
    if (!environment.killProcess) {
        environment.killProcess = [](int code) {
            log::Logger::instance().flush();
            ::_exit(code);
        };
    }
    // Every page of the shell, popups included, lets the web application's
    // pages create the system's objects from script; the address is read
    // for that in both modes.
    const QString address = IniFile(NerovaIni(environment.programFolder).path())
                                .readString(kServerSection, kAddressKey, kDefaultServerAddress)
                                .trimmed();
    environment.preparePage = [setup = std::move(environment.preparePage),
                               origin = QUrl::fromUserInput(address)](QWebEnginePage& page) {
        if (auto* shell = qobject_cast<ShellWebPage*>(&page)) shell->trustScriptObjectsOf(origin);
        if (setup) setup(page);
    };
    return environment;
}

} // namespace

TMainForm1::TMainForm1(const QStringList& arguments, QWidget* parent)
    : TMainForm1(arguments, ShellEnvironment{}, parent) {}

TMainForm1::TMainForm1(const QStringList& arguments, ShellEnvironment environment, QWidget* parent)
    : QMainWindow(parent), environment_(completed(std::move(environment))) {
    buildForm();
    FormCreate(arguments);
    lastBounds_ = outerBounds();
}

TMainForm1::~TMainForm1() {
    // The server goes first (its shut-down is still reported); then the bar
    // can no longer reach a window that is half destroyed.
    if (requests_) requests_->Stop();
    barWindow_.reset();
}

void TMainForm1::buildForm() {
    setObjectName(kShellWindowClass);
    setWindowTitle(kShellDesignedCaption);
    setWindowFlag(Qt::FramelessWindowHint, true);
    QFont designed(QStringLiteral("宋体"));
    designed.setPixelSize(12);
    setFont(designed);
    resize(kDesignedClientSize);
    setMinimumHeight(kMinimumHeight);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Panel2_ = new TitlePanel(client);
    WebBrowser1_ = new ShellWebView(client);
    WebBrowser1_->setObjectName(QStringLiteral("WebBrowser1"));
    page_ = new ShellWebPage(QWebEngineProfile::defaultProfile(), WebBrowser1_);
    WebBrowser1_->setPage(page_);
    layout->addWidget(Panel2_);
    layout->addWidget(WebBrowser1_, 1);
    setCentralWidget(client);

    TrayIcon1_ = new QSystemTrayIcon(this);
    TrayIcon1_->setObjectName(QStringLiteral("TrayIcon1"));

    connect(Panel2_->Button2(), &QPushButton::clicked, this, &TMainForm1::RzButton1Click);
    // A page that closes its window asks like every other close.
    connect(page_, &QWebEnginePage::windowCloseRequested, this, &TMainForm1::close);
}

void TMainForm1::FormCreate(const QStringList& arguments) {
    TrayIcon1_->setIcon(ApplicationIcon());
    AttachServiceLogFile();
    SetBrowserEmulation();

    const LauncherArguments launcher = ParseLauncherArguments(arguments);
    launcherBarMode_ = launcher.launcherBar;
    if (!launcherBarMode_) {
        changingState_ = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        changingState_ = false;
    } else {
        SRect_ = launcher.bar;
        if (launcher.placed) {
            BeginReceive_ = true;
            placeBesideBar();
            BeginReceive_ = false;
        }
    }

    // Focus goes back into the page whenever the application is activated.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isActiveWindow()) FormActivate();
    });

    setWindowTitle(kShellCaption);
    registerBarWindow();
    if (environment_.preparePage) environment_.preparePage(*page_);
    // The application's popups (the set-up turns the popup blocker off).
    ShellPopupWindow::openPopupsFrom(*page_, this, environment_.preparePage);

    if (launcherBarMode_) {
        if (!launcher.url.trimmed().isEmpty()) NavigateTo(launcher.url);
        return;
    }
    startNormalMode();
    startPrintServer();
}

void TMainForm1::startNormalMode() {
    const NerovaIni ini(environment_.programFolder);
    // A missing key takes the built-in address; a blank one is reported.
    const QString address = IniFile(ini.path()).readString(kServerSection, kAddressKey, kDefaultServerAddress);
    if (ini.allowResize() == kAllowResizeYes) {
        setWindowFlag(Qt::FramelessWindowHint, false);
        Panel2_->hide();
    }
    if (!address.trimmed().isEmpty()) {
        NavigateTo(address);
    } else {
        desktop::showMessageBox(kNoAddressText, kNoticeCaptionText, desktop::Icon::Information);
        close();
    }
}

void TMainForm1::startPrintServer() {
    try {
        requests_ = new PrintRequestServer(RequestStyle::BrowserShell, this);
        requests_->attachTrayIcon(TrayIcon1_);
        const NerovaIni ini(environment_.programFolder);
        // The web application's pages come from its address.
        ApplyWebSocketIni(ini, IniFile(ini.path()).readString(kServerSection, kAddressKey, kDefaultServerAddress),
                          requests_->sgcWebSocketServer1().settings());
        requests_->Start(ini.webSocketPort());
    } catch (const std::exception& e) {
        ShowStandardErrorBox(messageOf(e));
    }
}

void TMainForm1::registerBarWindow() {
    try {
        registry_ = environment_.windowFolder.isEmpty()
                        ? std::make_unique<copydata::WindowRegistry>()
                        : std::make_unique<copydata::WindowRegistry>(environment_.windowFolder);
        barWindow_ = registry_->registerWindow(kShellWindowClass, windowTitle());
        barWindow_->setHandler([this](const copydata::CopyDataMessage& message) { return HandleCopyData(message); });
    } catch (const Exception& e) {
        // The window works without the bar; only its messages are lost.
        log::PostLog(log::Level::Warning, QStringLiteral("launcher bar window: ") + e.message());
    }
}

QWebEngineView* TMainForm1::WebBrowser1() const { return WebBrowser1_; }

void TMainForm1::NavigateTo(const QString& url) {
    if (url.isEmpty()) return;
    try {
        WebBrowser1_->load(QUrl::fromUserInput(url));
    } catch (...) {
        // A page that cannot be opened is not reported.
    }
}

void TMainForm1::FormActivate() {
    if (WebBrowser1_->isVisible()) WebBrowser1_->setFocus(Qt::ActiveWindowFocusReason);
}

void TMainForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    } else if (event->type() == QEvent::WindowStateChange && !changingState_) {
        // The window system's maximise and minimise take the same way as the bar's.
        const auto previous = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (isMaximized() && !(previous & Qt::WindowMaximized)) HandleSysCommand(SysCommand::Maximize);
        else if (isMinimized() && !(previous & Qt::WindowMinimized)) HandleSysCommand(SysCommand::Minimize);
    }
}

void TMainForm1::RzButton1Click() { close(); }

void TMainForm1::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) event->accept();
    else event->ignore();
}

bool TMainForm1::FormCloseQuery() {
    const desktop::Answer answer = desktop::showMessageBox(kCloseQuestionText, kNoticeCaptionText,
                                                           desktop::Icon::Question, desktop::Buttons::YesNo);
    if (answer != desktop::Answer::Yes) return false;
    TrayIcon1_->hide();
    KillCurrentProcess();
    return true;
}

void TMainForm1::KillCurrentProcess() { environment_.killProcess(0); }

} // namespace jx::service
