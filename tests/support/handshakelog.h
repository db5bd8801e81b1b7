#pragma once

#include "core/qserial.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Records, from the link's own messages, the order in which lines went out and "ok"s came in,
// so that a test can tell whether a line went out while the device still owed the answer to
// an earlier one. Lines in noAnswer (the status query) are answered by a report, not "ok".
class HandshakeLog : public QObject {
public:
    explicit HandshakeLog(const QStringList& noAnswer = { QStringLiteral("?") })
        : m_noAnswer(noAnswer)
    {
        connect(&g_QSerial, &QSerial::sigMessage, this, &HandshakeLog::take);
    }

    struct Sent {
        QString line;
        int oks; // "ok"s received before it went out
        int owed; // lines sent before it that are answered by "ok"
    };

    const QList<Sent>& sent() const { return m_sent; }
    int oks() const { return m_oks; }

    // The index of the from-th (0 for the first) sent line equal to line, or -1.
    int indexOf(const QString& line, int from = 0) const
    {
        for (int i = 0, seen = 0; i < m_sent.size(); ++i) {
            if (m_sent.at(i).line == line && seen++ == from)
                return i;
        }
        return -1;
    }

    // The lines from index first on that went out before every earlier line was answered,
    // each with how many answers were still owed: what a run that takes another line's "ok"
    // for its own does.
    QStringList early(int first) const
    {
        QStringList out;
        for (int i = qMax(0, first); i < m_sent.size(); ++i) {
            const Sent& s = m_sent.at(i);
            if (s.oks < s.owed)
                out << QStringLiteral("%1 (%2 answers owed)").arg(s.line).arg(s.owed - s.oks);
        }
        return out;
    }

private:
    void take(int type, const QString& text)
    {
        if (type == SerialSent) {
            m_sent << Sent { text, m_oks, m_owed };
            if (!m_noAnswer.contains(text))
                ++m_owed;
        } else if (type == SerialReceived && text.contains(QLatin1String("ok"))) {
            ++m_oks;
        }
    }

    QStringList m_noAnswer;
    QList<Sent> m_sent;
    int m_oks = 0;
    int m_owed = 0;
};
