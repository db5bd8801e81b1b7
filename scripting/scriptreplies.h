#pragma once

#include <QString>

// The device replies that end a script's wait for "ok" as a failure: answers holding the stop
// words with exact letter case, and the start-up banner (a line that begins with it, in any
// case: the device restarted). Shared by the Python page and the block-script bridge.
bool isScriptFailureReply(const QString& line);

// What a script page says when the controller box did not accept a download's closing line
// ("o121"): the program it holds may not be whole, and the run did not end as it should.
QString downloadNotClosedText();
