// The web engine's sandbox ends a process run as root at its first web view unless it is off.
// This process is started without anything in its environment about the sandbox: the switch
// that every program linking the web engine runs at start-up must have done it.
#include <QSignalSpy>
#include <QWebEngineView>
#include <QtTest>

#include "tests/support/testwaits.h"

#include <unistd.h>

class TestWebEngineSandbox : public QObject {
    Q_OBJECT
private slots:
    void aWebViewLoadsWhateverTheUser()
    {
        // Off for root only: a user's process keeps the sandbox.
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), geteuid() == 0);
        QWebEngineView view;
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.setHtml(QStringLiteral("<p>sandbox</p>"));
        view.resize(200, 100);
        view.show();
        QVERIFY(loaded.wait(WaitBoundMs));
        QCOMPARE(loaded.first().first().toBool(), true);
    }
};

QTEST_MAIN(TestWebEngineSandbox)
#include "tst_webenginesandbox.moc"
