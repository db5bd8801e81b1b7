// Received lines through the arm model's reply handling and the settings dialog's listener.
#include "tests/fuzz/fuzzharness.h"

#include "core/armtypes.h"
#include "core/qarm6.h"
#include "core/qserial.h"
#include "params/paramdialog.h"

#include <cmath>

bool fuzzArmReply(const QByteArray& input, QString& failure)
{
    fuzzAppDir();
    static QArm6* arm = nullptr;
    if (!arm) {
        arm = new QArm6();
        atFuzzStop([] {
            delete arm;
            arm = nullptr;
        });
    }
    // The first idle or alarm report sets the home position once per run; half the inputs
    // find it still pending.
    QArm6::setFirstStatusPending(!input.isEmpty() && (input.at(0) & 1));
    for (const QString& received : receivedLines(input)) {
        const QString line = received.trimmed();
        const int result = arm->onReply(line);
        const bool bracketed = line.size() >= 2 && line.startsWith('<') && line.endsWith('>');
        if (result < 0 || result > 2 || (result != 0 && !bracketed)) {
            failure = QStringLiteral("reply \"%1\" answered %2").arg(line).arg(result);
            return false;
        }
        for (int i = 0; i < 7; ++i)
            if (!std::isfinite(arm->joint(i)) || (i < 6 && !std::isfinite(arm->cartesian(i)))) {
                failure = QStringLiteral("reply \"%1\" left a value that is not finite").arg(line);
                return false;
            }
        if (!std::isfinite(arm->getHomeX()) || !std::isfinite(arm->getHomeY())
            || !std::isfinite(arm->getHomeZ())) {
            failure = QStringLiteral("reply \"%1\" left a home value that is not finite").arg(line);
            return false;
        }
        if (arm->getRunMode() != ArmJointMode && arm->getRunMode() != ArmCartesianMode) {
            failure = QStringLiteral("reply \"%1\" set run mode %2").arg(line).arg(arm->getRunMode());
            return false;
        }
    }
    return true;
}

bool fuzzParamReply(const QByteArray& input, QString& failure)
{
    fuzzAppDir();
    static ParamDialog* dialog = nullptr;
    static int uses = 0;
    // File lists are appended to by design; a fresh dialog now and then keeps the combos small.
    if (!dialog || ++uses % 256 == 0) {
        if (!dialog)
            atFuzzStop([] {
                delete dialog;
                dialog = nullptr;
            });
        delete dialog;
        dialog = new ParamDialog();
    }
    // Shown, so that the banner and link changes close it as they do on screen.
    if (!dialog->isVisible())
        dialog->show();
    DialogCloser closer;
    for (const QString& line : receivedLines(input))
        dialog->OnDeviceSerialMessage(SerialReceived, line);
    Q_UNUSED(failure)
    return true;
}
