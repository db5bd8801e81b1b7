#pragma once

#include <QString>

// The controller box's WIFI password ("o162…", "O163=…") and its Bluetooth pairing code
// ("O151=…") travel in clear on the wire; wherever the program shows or logs such a line,
// the value is replaced by this mask.
extern const char* const SecretMask;

// The line with a secret value masked; queries ("…?") and other lines come back unchanged.
QString maskSecrets(const QString& line);
