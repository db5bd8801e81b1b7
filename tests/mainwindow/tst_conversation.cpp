// One conversation with the device, through the real pages of the window: a table of page x
// case (another sender's line or read mid-run, STOP with answers or refusals on their way, late
// or missing, a stray "ok", a changed port, a restarted device, a device lost and back). In
// every row no run line goes out before an earlier line's answer came, no line of an ended run
// reaches the next device, a run after STOP starts at once, and the page says why a run ended.
// One function per page, each run by a test of its own.
#include "core/owedanswers.h"
#include "core/qserial.h"
#include "tests/mainwindow/conversation/conversationbench.h"

#include <QtTest>

class TestConversation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        g_QSerial.init();
        // The simulated device does not reset when its port opens.
        QSerial::timing().settleMs = 0;
    }
    void cleanup()
    {
        m_bench.reset();
        if (m_finish)
            m_finish();
        m_finish = nullptr;
    }

    void teach_data() { rows(teachConversation()); }
    void teach() { run(teachConversation()); }
    void gcode_data() { rows(gcodeConversation()); }
    void gcode() { run(gcodeConversation()); }
    void gcodeDownload_data() { rows(gcodeDownloadConversation()); }
    void gcodeDownload() { run(gcodeDownloadConversation()); }
    void python_data() { rows(pythonConversation()); }
    void python() { run(pythonConversation()); }
    void blocks_data() { rows(blockConversation()); }
    void blocks() { run(blockConversation()); }
    void blocksDownload_data() { rows(blockDownloadConversation()); }
    void blocksDownload() { run(blockDownloadConversation()); }
    void drawing_data() { rows(drawingConversation()); }
    void drawing() { run(drawingConversation()); }
    void boxDownload_data() { rows(boxDownloadConversation()); }
    void boxDownload() { run(boxDownloadConversation()); }
    void teachDownload_data() { rows(teachDownloadConversation()); }
    void teachDownload() { run(teachDownloadConversation()); }

private:
    void rows(const ConvPage& page)
    {
        QTest::addColumn<int>("conversationCase");
        addConversationRows(page);
    }
    void run(const ConvPage& page)
    {
        QFETCH(int, conversationCase);
        m_bench.reset(new FaultBench());
        m_finish = page.finish;
        runConversationCase(*m_bench, page, conversationCase);
    }

    std::unique_ptr<FaultBench> m_bench;
    std::function<void()> m_finish;
};

QTEST_MAIN(TestConversation)
#include "tst_conversation.moc"
