/*
 * Passes signals from the host widget to the page and the page's calls back to the host, unchanged
 * except for block texts. Those go through relayBlocks(), which emits at once when someone is
 * connected to LoadBlocklyXml and otherwise keeps the text. A later connection triggers
 * connectNotify(), which schedules releaseHeldBlocks() to emit it.
 */
#include "scripting/blocklybridge.h"

#include "scripting/blocklyspliter.h"

#include <QMetaMethod>
#include <QTimer>

BlocklyBridge::BlocklyBridge(BlocklySpliter* host)
    : QObject(host)
    , m_host(host)
{
    // The one host signal that goes to a method, because its text may have to wait; the others are
    // chained signal to signal and are lost if nobody is connected.
    connect(host, &BlocklySpliter::LoadBlocklyXml, this, &BlocklyBridge::relayBlocks);
    connect(host, &BlocklySpliter::getBlocklyCount, this, &BlocklyBridge::getBlocklyCount);
    connect(host, &BlocklySpliter::clearContent, this, &BlocklyBridge::clearContent);
    connect(host, &BlocklySpliter::getPythonCode, this, &BlocklyBridge::getPythonCode);
    connect(host, &BlocklySpliter::saveBlockly, this, &BlocklyBridge::saveBlockly);
    connect(host, &BlocklySpliter::setBlocklyAngle, this, &BlocklyBridge::setBlocklyAngle);
    connect(host, &BlocklySpliter::setBlocklyCartesian, this, &BlocklyBridge::setBlocklyCartesian);
    connect(
        host, &BlocklySpliter::set3AxisBlocklyAngle, this, &BlocklyBridge::set3AxisBlocklyAngle);
    connect(host, &BlocklySpliter::set3AxisBlocklyCartesian, this,
        &BlocklyBridge::set3AxisBlocklyCartesian);
}

void BlocklyBridge::relayBlocks(const QString& text)
{
    // The channel forwards a signal only to a page that subscribed to it.
    if (isSignalConnected(QMetaMethod::fromSignal(&BlocklyBridge::LoadBlocklyXml))) {
        emit LoadBlocklyXml(text);
        return;
    }
    // Only the last text waits: the one it replaces never reaches the page.
    if (m_holding)
        m_host->forgetLoad(1);
    // The host queues a load before it emits, so its newest entry belongs to this text and the one
    // before it to the replaced text. With A held and B opened the queue is A, B: forgetLoad(1)
    // removes index 2 - 1 - 1 = 0, and the page's single answer is then matched to B.
    m_heldBlocks = text;
    m_holding = true;
}

void BlocklyBridge::connectNotify(const QMetaMethod& signal)
{
    QObject::connectNotify(signal);
    if (m_holding && signal == QMetaMethod::fromSignal(&BlocklyBridge::LoadBlocklyXml)) {
        // Not from inside the channel's handling of the subscription.
        QTimer::singleShot(0, this, [this] { releaseHeldBlocks(); });
    }
}

void BlocklyBridge::releaseHeldBlocks()
{
    // Checked again because the timer runs later: the subscriber may have gone, in which case the
    // text stays held, or an earlier timer may have delivered it already.
    if (!m_holding || !isSignalConnected(QMetaMethod::fromSignal(&BlocklyBridge::LoadBlocklyXml)))
        return;
    // The held state is cleared before the emit, so a load started from within it finds nothing
    // waiting.
    m_holding = false;
    const QString text = m_heldBlocks;
    m_heldBlocks.clear();
    emit LoadBlocklyXml(text);
}

void BlocklyBridge::receiveJsError(QString text) { m_host->receiveJsError(text); }

void BlocklyBridge::recvBlocklyCount(int nCount) { m_host->recvBlocklyCount(nCount); }

void BlocklyBridge::recvUpdateCode(QString code) { m_host->recvUpdateCode(code); }

void BlocklyBridge::recvForRunCode(QString code) { m_host->recvForRunCode(code); }

void BlocklyBridge::recvSaveBlockly(QString xmlContent) { m_host->recvSaveBlockly(xmlContent); }

// Answers must come in the order of the loads: the host matches each one to its oldest pending
// load.
void BlocklyBridge::recvBlocksLoaded(bool loaded) { m_host->recvBlocksLoaded(loaded); }

void BlocklyBridge::receJsLineCode(QString xmlContent) { m_host->receJsLineCode(xmlContent); }

// The reply comes as the signal setBlocklyAngle, not as a return value. It carries the panel's
// pose, or these same arguments when the panel cannot supply one.
void BlocklyBridge::getRovanaAngle(double x, double y, double z, double a, double b, double c)
{
    m_host->getRovanaAngle(x, y, z, a, b, c);
}

void BlocklyBridge::getRovanaCartesian(double x, double y, double z, double a, double b, double c)
{
    m_host->getRovanaCartesian(x, y, z, a, b, c);
}

void BlocklyBridge::get3AxisRovanaAngle(double x, double y, double z)
{
    m_host->get3AxisRovanaAngle(x, y, z);
}

void BlocklyBridge::get3AxisRovanaCartesian(double x, double y, double z)
{
    m_host->get3AxisRovanaCartesian(x, y, z);
}
