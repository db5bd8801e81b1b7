#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// The device firmware and the Modbus mirror speak the local 8-bit encoding of the
// original platform (GBK). The process-wide locale codec stays UTF-8, because on Linux it
// also encodes file names; only these helpers encode with GBK.
QTextCodec* gbkCodec();
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);
