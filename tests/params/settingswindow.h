#pragma once

// The settings dialog's device tests: the main window connected to the simulated arm, the
// dialog run from its settings button, and what the arm received.
#include "mainwindow/mainwindow.h"
#include "ui_mainwindow.h"

#include "core/machineregistry.h"
#include "core/qserial.h"
#include "core/xsysconfig.h"
#include "params/paramdialog.h"
#include "tests/support/linkechoes.h"
#include "tests/support/modalanswerer.h"
#include "tests/support/simdevice.h"
#include "tests/support/tempappdir.h"
#include "tests/support/testwaits.h"

#include <functional>
#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QTest>


// The lines joined for a failure message that shows the whole list.
inline QString describe(const QList<QByteArray>& lines)
{
    QStringList out;
    for (const QByteArray& l : lines)
        out << QString::fromUtf8(l);
    return out.join(QStringLiteral(" | "));
}

// Owns the temporary app folder, the simulated arm and the main window of one test function.
class SettingsWindowFixture {
protected:
    void setUpWindow()
    {
        m_dir.reset(new TempAppDir(TempAppDir::ShippedResources));
        QVERIFY(m_dir->isValid());
        g_MachineRegistry.load();
        g_MachineRegistry.setCurrentName(QString());
        MainWindow::resetDeviceRunState();
        g_QSerial.portEnumerator()->blockSignals(true);
    }

    void tearDownWindow()
    {
        m_window.reset();
        g_QSerial.close();
        m_echoes.reset();
        m_device.reset();
        qunsetenv("ROVANA_EXTRA_PORTS");
        g_MachineRegistry.setCurrentName(QString());
        m_dir.reset();
    }

    // Starts the arm with its settings dump, applies the settings changes and connects the
    // window to it; nothing of the connection is pending afterwards.
    bool connectArm(SimDevice::Model model, const QList<QPair<QString, QString>>& changes)
    {
        m_device.reset(new SimDevice(model));
        m_device->setModel(model, "V2.0.1.7");
        m_device->setSettingsDump(true);
        if (!m_device->start())
            return false;
        m_echoes.reset(new LinkEchoes(*m_device));
        qputenv("ROVANA_EXTRA_PORTS", m_device->portPath().toUtf8());
        // The onboarding guide stays closed.
        QList<QPair<QString, QString>> all
            = { { "<showHelp>0</showHelp>", "<showHelp>1</showHelp>" } };
        all += changes;
        if (!m_dir->replaceInFile(QStringLiteral("res/config.xml"), all) || !g_SysConfig.load())
            return false;
        m_window.reset(new MainWindow());
        m_window->resize(1200, 800);
        m_window->show();
        Ui_MainWindow* ui = m_window->form();
        ui->comPort->blockSignals(true);
        ui->comPort->setCurrentText(m_device->portPath());
        ui->comPort->blockSignals(false);
        ui->btn_connect->click();
        // After the set-up's "$$" (and its dump) nothing of the connection is pending.
        const bool ok = g_QSerial.isOpen() && received(*m_device, "$$");
        QTest::qWait(200);
        return clearDevice() && ok;
    }

    // Forgets what the device received, once it has read every line the link wrote: the
    // device reads on a thread of its own. False when a line never arrived.
    bool clearDevice()
    {
        const bool read = m_echoes->allRead();
        m_device->clearReceived();
        return read;
    }

    // Runs the settings dialog from the window's settings button; the action works in it.
    // Dialogs that the action opens take the further answers (button names), in order.
    void runSettings(ModalAnswerer& answerer, const std::function<void(ParamDialog*)>& action,
        const QStringList& furtherAnswers = {})
    {
        ParamDialog* dialog = m_window->settingsDialog();
        answerer.call([action, dialog](QWidget* shown) {
            QCOMPARE(shown, static_cast<QWidget*>(dialog));
            action(dialog);
            if (dialog->isVisible())
                dialog->close();
        });
        for (const QString& button : furtherAnswers)
            answerer.clickButton(button);
        m_window->form()->buttonSetting->click();
    }

    template <class T> T* field(const QString& name)
    {
        return m_window->settingsDialog()->findChild<T*>(name);
    }

    std::unique_ptr<TempAppDir> m_dir;
    std::unique_ptr<SimDevice> m_device;
    std::unique_ptr<LinkEchoes> m_echoes; // of m_device
    std::unique_ptr<MainWindow> m_window;
};
