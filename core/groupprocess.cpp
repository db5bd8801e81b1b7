#include "core/groupprocess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

GroupProcess::GroupProcess(QObject* parent)
    : QProcess(parent)
{
    connect(this, &QProcess::started, this, [this] { m_group = processId(); });
}

GroupProcess::~GroupProcess()
{
    endGroup();
    if (state() != NotRunning)
        waitForFinished(1000);
}

void GroupProcess::setupChildProcess()
{
    // Between fork and exec: only async-signal-safe calls.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
}

bool GroupProcess::stopGroup(int graceMs)
{
    if (m_group == 0)
        m_group = processId();
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGTERM);
    bool ended = state() == NotRunning || waitForFinished(graceMs);
    if (!ended) {
        endGroup();
        ended = state() == NotRunning || waitForFinished(graceMs);
    }
    endGroup();
    return ended;
}

void GroupProcess::endGroup()
{
    // A group with no member left answers ESRCH; its id is not given to a new process while a
    // member lives.
    if (m_group == 0)
        m_group = processId();
    if (m_group > 0)
        ::kill(-pid_t(m_group), SIGKILL);
    if (state() == NotRunning)
        m_group = 0;
}
