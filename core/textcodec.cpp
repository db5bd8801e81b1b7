/*
 * Converts between QString and GBK bytes through a codec looked up once; without that codec both
 * directions fall back to UTF-8.
 */
#include "core/textcodec.h"

#include <QTextCodec>

QTextCodec* gbkCodec()
{
    static QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec;
}

QByteArray toGbk(const QString& text)
{
    QTextCodec* codec = gbkCodec();
    return codec ? codec->fromUnicode(text) : text.toUtf8();
}

QString fromGbk(const QByteArray& bytes)
{
    QTextCodec* codec = gbkCodec();
    return codec ? codec->toUnicode(bytes) : QString::fromUtf8(bytes);
}
