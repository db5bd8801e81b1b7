#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

// Whether the jog panel's pose is the arm's: the one judge of it for the whole program, fed by
// the link with every line it writes (its echo, in wire order) and reads, whoever sent it.
//
// The pose is known from a status report of a standing arm ("<Idle...") that answers a query
// written after the last line that may move the arm, read while the device owes no answer (an
// "ok" still owed may belong to a move the device has not taken yet). Any other report that
// carries a pose (a moving arm, a report asked before a move) rewrites the panel's fields with
// a pose that is not where the arm will stand, so it makes the pose unknown, as does every line
// that may move the arm (anything but a known read-only query) except the panel's own jog,
// whose line is the fields' own pose. A port that opens finds the arm wherever it stands (moved
// by hand, by another program, by its own queue since the fields were written), so a new
// conversation starts with the pose unknown: the first jog asks the arm. With the virtual
// robot (no device, so no report) the pose stays as the panel shows it.
//
// Once a line of another sender was answered and the link then stayed quiet for QuietMs (the
// lines of a run follow each other closer), while the pose is still unknown, followWanted()
// asks the window to follow the arm until it stands, so that the fields take where it stopped.
//
// Lives on the link's thread (the GUI thread); the link hands it every message first.
class QSerial;

// What became of a move line of the jog panel's own (QSerial::sendMove).
enum class MoveSent {
    Sent,
    NoPort, // no port was open
    PortClosed, // the line was kept back (a stop's hold) and the port closed meanwhile
    NotWritten, // the port took the line but could not write it out (the device hung up)
    Dropped, // the line was kept back and a further stop dropped it
};

class PoseWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietMs = 500;
    // Queries whose reports are still to come; older ones are taken as lost past this.
    static constexpr int MaxQueriesInFlight = 32;

    explicit PoseWatch(QSerial* link);

    // A line that cannot move the arm: a question ("?", "o162?"), the identification and the
    // settings listing ("$v", "$$", "$I"), the controller box's reads, the configured status
    // query. Everything else may move it, settings and controls ("!", "~", "%") included.
    static bool isReadOnly(const QString& wireLine);
    static bool isStatusQuery(const QString& wireLine);

    bool isKnown() const { return m_known; }
    // Status queries written whose reports have not come.
    int queriesInFlight() const { return int(m_queries.size()); }
    // The lines written since the link was built, whoever sent them: the number of the last
    // one. It never goes back, so a line's number tells what was written before it, across
    // conversations too.
    quint64 linesWritten() const { return m_written; }
    // The number of the status query that the last report carrying a pose answered; 0 when it
    // answered none that was written (the device sent it unasked). A report that answers a
    // query written before a move shows the arm from before that move.
    quint64 lastReportAsked() const { return m_lastReportAsked; }

    // Sends the panel's own jog line (QSerial::sendMove): it keeps a known pose known.
    MoveSent sendOwnJog(const QString& line);
    // Forgets the conversation: the pose is as the panel shows it, nothing is awaited.
    void reset();
    // A port opened: the pose is unknown until the arm reports standing (with the virtual
    // robot, which reports nothing, it is as the panel shows it).
    void beginConversation();

public slots:
    void onSerialMessage(int type, const QString& message);

signals:
    // A report of the standing arm made the pose known; delivered before the other receivers
    // of that report have written it into the fields.
    void poseKnown();
    // The pose became unknown: a line that may move the arm, or a report of a moving arm.
    void poseLost();
    // See the class comment.
    void followWanted();

private:
    void lose();
    void onQuiet();
    void takeSent(const QString& wireLine);
    void takeReport(const QString& report);

    QSerial* m_link;
    bool m_known = true;
    QString m_ownJog; // the panel's jog line being written: its echo keeps the pose
    quint64 m_written = 0; // lines written since the link was built
    quint64 m_lastMove = 0; // the number of the last line that may move the arm
    quint64 m_lastReportAsked = 0;
    std::deque<quint64> m_queries; // numbers of status queries whose reports are due
    bool m_followPending = false;
    QTimer m_quiet;
};
