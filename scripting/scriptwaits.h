#pragma once

#include "core/owedanswers.h"

#include <QString>

#include <functional>

// The two waits on the link that a script run makes, one for the Python page's runs and the
// block page's alike. Before the run's first line: until nothing older is owed (a stopped
// run's line, another sender's), so that every answer the run takes is its own. At the run's
// end: until its own last line has its answer, which says whether the arm carried the line
// out; other senders' lines matter only before a next line, and the end has none. Both run on
// the script thread and say what they wait for once the wait lasts (waiting()).
namespace ScriptWaits {

// Before the run's first line (a download's opening line included). Clear: the line may go.
// TimedOut: lines stayed owed past the record's start bound; *why is what the page says, as
// the record saw it then. Stopped, Ended: stopped() held or the run's conversation ended.
OwedAnswers::StartWait beforeFirstLine(const OwedAnswers::Run& run,
    const std::function<bool()>& stopped, const OwedAnswers::Waiting& waiting, QString* why);

// At the run's end: until the run's line numbered line has its own answer (line 0 has),
// stopped() holds or the run's conversation ends, for at most lastAnswerBoundMs();
// waiting(lastAnswerWaitingText()) once it has lasted LastAnswerNoticeMs.
OwedAnswers::StartWait lastAnswer(const OwedAnswers::Run& run, quint64 line,
    const std::function<bool()>& stopped, const OwedAnswers::Waiting& waiting);
// A download's closing line ("o121") to the controller box: once a stop's end is known
// (waiting() when that takes a while), then written and waited for. False when the box did not
// take it (refused, not answered, not sent).
bool closeDownload(const OwedAnswers::Run& run, const OwedAnswers::Waiting& waiting);

// Longer than homing, whose answer comes when the arm is home. Tests shorten it.
int& lastAnswerBoundMs();
constexpr int DefaultLastAnswerBoundMs = 30000;
constexpr int LastAnswerNoticeMs = 1000;
QString lastAnswerWaitingText();

} // namespace ScriptWaits
