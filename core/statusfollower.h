#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Follows the arm with status queries until it stops, and does nothing more. Once started it
// keeps one query of its own in flight: the first status report after that query answers it,
// and the next query goes out when the answer still shows the state it follows (by default a
// moving arm: "<Run" or "<Hold", so a PAUSE does not end it before CONTINUE), no sooner than
// the interval after the query before. It ends at the first answer that shows another state
// (Idle, an alarm), at stop() or the next start(), at a port that closes or opens, at
// a write error, and when an answer does not come within AnswerTimeoutMs (a device that lost
// the query, or a link that answers "ok" in place of reports). Reports that arrive while none
// of its queries is in flight were asked for by someone else: they neither start nor feed it,
// so pages that poll at the same time never breed further queries.
//
// Lives on the GUI thread; start() and stop() may be called from any thread and take effect
// there. The clock and the sender are seams that tests replace.
class StatusFollower : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultIntervalMs = 100;
    static constexpr int AnswerTimeoutMs = 1000;

    using Clock = std::function<qint64()>; // ms of a monotonic clock
    using Send = std::function<bool()>; // sends one status query; false when it did not go out
    using Follows = std::function<bool(const QString& report)>;

    explicit StatusFollower(QObject* parent = nullptr);

    // By default the configured status query goes to the one serial link.
    void setSend(Send send);
    void setClock(Clock clock);
    // Whether a report still shows the state followed; by default isMoving().
    void setFollows(Follows follows);
    // A report of an arm that runs or holds in the middle of its moves.
    static bool isMoving(const QString& report);
    void setInterval(int ms) { m_intervalMs = ms; }
    int interval() const { return m_intervalMs; }

    // Sends the first query at once and follows the answers. Listens to the serial link
    // from then on, unless the messages are handed in through onSerialMessage() alone.
    void start();
    void stop();
    // Lets the owner hand in the link's messages itself (tests, or an owner that filters).
    void setListensToLink(bool listens) { m_listensToLink = listens; }

    bool isActive() const { return m_active; }
    // The queries sent since the last start.
    int queriesSent() const { return m_sent; }

public slots:
    void onSerialMessage(int type, const QString& message);

signals:
    // The follow has ended, for whatever reason.
    void ended();

private:
    void begin();
    void end();
    void sendQuery();
    // Sends the next query now when the interval allows, or wakes up when it will.
    void sendWhenDue();
    void onWake();

    Send m_send;
    Clock m_clock;
    Follows m_follows;
    QTimer m_wake; // the next query's time, or the answer's deadline
    int m_intervalMs = DefaultIntervalMs;
    bool m_active = false;
    bool m_inFlight = false;
    bool m_listensToLink = true;
    bool m_connected = false;
    qint64 m_lastSent = 0;
    int m_sent = 0;
};
