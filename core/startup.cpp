#include "core/startup.h"

#include "core/appfonts.h"
#include "core/applog.h"
#include "core/apppaths.h"
#include "core/crashhandler.h"
#include "core/launcher.h"
#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/startdialog.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace {
std::function<void()>& startupHook()
{
    static std::function<void()> hook;
    return hook;
}

QtMessageHandler g_outerHandler = nullptr;

// Installed while the application object is built. Qt aborts when no platform plugin starts,
// which on a desktop means that the display cannot be reached: that is said plainly instead,
// and the program ends without the crash dump that an abort would leave. The text is English:
// no catalogue can be installed before the application object exists.
void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        const bool wayland = qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("wayland");
        const char* variable = wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
        const QByteArray display = qgetenv(variable);
        QByteArray line = "rovana-studio: there is no display to show the window on: ";
        if (display.isEmpty())
            line += QByteArray(variable) + " is not set.";
        else
            line += QByteArray(variable) + " \"" + display + "\" cannot be opened.";
        line += " Start the program in a desktop session.\n";
        std::fputs(line.constData(), stderr);
        ::_exit(NoDisplayExitCode);
    }
    g_outerHandler(type, context, text);
}
}

void setStartupHook(std::function<void()> hook)
{
    startupHook() = std::move(hook);
}

int rovanaMain(int argc, char** argv)
{
    installCrashHandler();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    // The web views (block and Scratch pages) share GL contexts with the widgets. Their
    // sandbox is switched off for root by the application's constructor (webenginesandbox.h).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    // Qt's own dialogs everywhere: a GTK dialog keeps its keys, STOP's too, from the window.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    g_outerHandler = qInstallMessageHandler(startupMessageHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_outerHandler);
    if (startupHook())
        startupHook()();
    g_AppLog.logf("App Start");

    if (!g_SysConfig.load()) {
        // The first line as it always read, then which file and what is wrong with it, and
        // what helps. Nothing is written back, and the caller (run.sh, a launcher) learns that
        // the start failed.
        QString text = QObject::tr("The software file is damaged, please reinstall the software");
        for (const QString& more : { g_SysConfig.loadFault(), g_SysConfig.loadHelp() }) {
            if (!more.isEmpty())
                text += "\n\n" + more;
        }
        // Plain: the path is the user's, and a folder name with a tag in it is no markup.
        QMessageBox box(QMessageBox::Warning, QObject::tr("Error"), text, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        return RefusedStartExitCode;
    }

    g_AppLog.logf("App languange");
    QTranslator translator;
    QString catalogue;
    switch (g_SysConfig.getLanguage().toInt(nullptr, 10)) {
    case 2:
        catalogue = ":/res/translator/tool_zh_cn.qm";
        break;
    case 3:
        catalogue = ":/res/translator/tool_ko.qm";
        break;
    case 4:
        catalogue = ":/res/translator/tool_ja.qm";
        break;
    default:
        break;
    }
    g_AppLog.logf("App languange file");
    g_AppLog.log(catalogue);
    if (!catalogue.isEmpty()) {
        if (!translator.load(catalogue))
            g_AppLog.log("load zh.qm error;");
        else if (!QApplication::installTranslator(&translator))
            g_AppLog.logf("installTranslator error");
    }

    g_AppLog.logf("App font");
    // The settings file keeps the family it names; only how it resolves changes.
    registerFontSubstitutions(g_SysConfig.getLanguage().toInt(nullptr, 10));
    QFont font = QApplication::font();
    font.setFamily(g_SysConfig.getWindowFont());
    QApplication::setFont(font);

    QFile styleFile(":/res/qss/mainstyle.qss");
    styleFile.open(QIODevice::ReadOnly);
    app.setStyleSheet(QString::fromUtf8(styleFile.readAll()));
    styleFile.close();

    if (!g_SysConfig.getShowStart()) {
        StartDialog* dialog = new StartDialog();
        const int started = dialog->runModal();
        delete dialog;
        if (started == 0) {
            if (!g_SysConfig.save())
                StartDialog::tellSettingsNotSaved(nullptr);
            return 0;
        }
    }

    g_AppLog.logf("App config");
    g_MachineRegistry.load(getResPath("config_m.xml"));
    g_QSerial.init();

    g_AppLog.logf("App new window");
    MainWindow* window = new MainWindow();
    g_AppLog.logf("App show");
    window->show();
    window->ShowDebugPanel();
    g_AppLog.logf("App Serial Initial");
    if (g_SysConfig.getModbusUse() != 0) {
        g_QSerial.startModbus(g_SysConfig.getModbusIp(), g_SysConfig.getModbusPort().toInt(nullptr, 10),
                              g_SysConfig.getModbusId().toInt(nullptr, 10), g_SysConfig.getModbusUse(),
                              g_SysConfig.getModbusSpeed().toInt(nullptr, 10),
                              g_SysConfig.getModbusStep().toInt(nullptr, 10));
    }

    const int exitCode = app.exec();

    // A restart leaves the window up: the box goes over it. A close has hidden it already.
    if (!g_SysConfig.save())
        StartDialog::tellSettingsNotSaved(window->isVisible() ? window : nullptr);
    g_QSerial.shutdown();
    delete window;
    if (exitCode == RestartExitCode) {
        g_AppLog.logf("App Shutdown");
        // The new instance must find the port free.
        if (g_QSerial.isOpen())
            g_QSerial.close();
        startDetachedProcess(QCoreApplication::applicationFilePath(), QStringList());
        return 0;
    }
    g_AppLog.logf("App close");
    return exitCode;
}
