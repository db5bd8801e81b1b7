#pragma once

#include <QString>

// The device replies that end a script's wait for "ok" as a failure: the stop words with
// exact letter case, and the start-up banner (the device restarted) in any case. Shared by the
// Python page and the block-script bridge.
bool isScriptFailureReply(const QString& line);
