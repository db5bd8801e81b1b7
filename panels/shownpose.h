#pragma once

#include <QString>
#include <QtGlobal>

// What the jog panel's fields of one axis show while nothing typed is in them: the arm's last
// report or the panel's own last sent target, whichever is newer. Lines are numbered as the
// link writes them (PoseWatch::linesWritten). A report is newer than the target only when it
// answers a status query written after the target's line, or answers none (the device sent it
// unasked): a report asked before the move shows the arm from before it, and must not bring
// that pose back.
class ShownPose
{
public:
    explicit ShownPose(const QString& initial = QString())
        : m_report(initial)
    {
    }

    // A report of the arm; asked: the number of the status query it answers, 0 for none.
    void takeReport(const QString& text, quint64 asked)
    {
        m_report = text;
        if (asked == 0 || asked > m_targetLine)
            m_targetNewer = false;
    }
    // A move to text went out as line number line.
    void takeTarget(const QString& text, quint64 line)
    {
        m_target = text;
        m_targetLine = line;
        m_targetNewer = true;
    }

    bool showsTarget() const { return m_targetNewer; }
    QString text() const { return m_targetNewer ? m_target : m_report; }

private:
    QString m_report;
    QString m_target;
    quint64 m_targetLine = 0;
    bool m_targetNewer = false;
};
