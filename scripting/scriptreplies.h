#pragma once

#include <QString>

// The device replies that end a script's wait for "ok" as a failure: answers holding the stop
// words with exact letter case, and the start-up banner (a line that begins with it, in any
// case: the device restarted). Shared by the Python page and the block-script bridge.
bool isScriptFailureReply(const QString& line);
