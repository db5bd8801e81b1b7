#pragma once

#include <QObject>
#include <QString>

class BlocklySpliter;

// What the block page reaches over its web channel as the object "content": the calls and
// signals that the page's scripts use, under the names they use, relayed to and from the host.
// The host widget itself is not published, so nothing else of it (close, hide, setStyleSheet,
// the buttons' slots) is within the page's reach.
//
// A block file opened before the page listens (the page not yet shown or still loading) would
// be lost on the channel; the last one is held and handed over once the page subscribes.
// GUI thread only.
class BlocklyBridge : public QObject {
    Q_OBJECT
public:
    explicit BlocklyBridge(BlocklySpliter* host);

signals:
    void LoadBlocklyXml(QString text);
    void getBlocklyCount();
    void clearContent();
    void getPythonCode();
    void saveBlockly();
    void setBlocklyAngle(double x, double y, double z, double a, double b, double c);
    void setBlocklyCartesian(double x, double y, double z, double a, double b, double c);
    void set3AxisBlocklyAngle(double x, double y, double z);
    void set3AxisBlocklyCartesian(double x, double y, double z);

public slots:
    void receiveJsError(QString text);
    void recvBlocklyCount(int nCount);
    void recvUpdateCode(QString code);
    void recvForRunCode(QString code);
    void recvSaveBlockly(QString xmlContent);
    void recvBlocksLoaded(bool loaded);
    void receJsLineCode(QString xmlContent);
    void getRovanaAngle(double x, double y, double z, double a, double b, double c);
    void getRovanaCartesian(double x, double y, double z, double a, double b, double c);
    void get3AxisRovanaAngle(double x, double y, double z);
    void get3AxisRovanaCartesian(double x, double y, double z);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void relayBlocks(const QString& text);
    void releaseHeldBlocks();

    BlocklySpliter* m_host;
    QString m_heldBlocks;
    bool m_holding = false;
};
