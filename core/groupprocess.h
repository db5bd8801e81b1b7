#pragma once

#include <QProcess>

// An outside program that leads a process group of its own. Wrappers start the real tool as a
// child (the arm's flasher starts avrdude, the Arduino tool starts Java, which starts the
// compiler and the uploader); a child left behind holds the serial port. Everything the
// program starts is in its group, so that stopping it stops them all, and whatever outlived a
// leader that was killed outright is ended once the leader is gone. The leader also ends with
// this program.
class GroupProcess : public QProcess {
    Q_OBJECT
public:
    explicit GroupProcess(QObject* parent = nullptr);
    // Ends the whole group, the leader included.
    ~GroupProcess() override;

    // Asks the group to end (SIGTERM), kills it after graceMs, and waits for the leader; then
    // ends whatever is left of the group. False when the leader did not end even then.
    bool stopGroup(int graceMs);
    // Kills what is left of the group once the leader has ended (or the leader too). Called on
    // every end of a run: a child may outlive its leader.
    void endGroup();

protected:
    void setupChildProcess() override;

private:
    qint64 m_group = 0; // the leader's id, which names the group; 0 once the group is ended
};
