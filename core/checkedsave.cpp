#include "core/checkedsave.h"

CheckedSave::CheckedSave(const QString& path)
    : m_file(path)
{
}

CheckedSave::~CheckedSave() { cancel(); }

void CheckedSave::fail(const QString& reason)
{
    if (m_failure.isEmpty())
        m_failure = reason.isEmpty() ? m_file.errorString() : reason;
}

bool CheckedSave::open(QIODevice::OpenMode mode)
{
    const QString refusal = UserTextFile::openForWritingLogged(m_file, mode, &m_verdict);
    if (m_file.isOpen())
        return true;
    // A folder refused before any open: its reason alone, as the system's would be given; the
    // caller names the file.
    const QString folder
        = m_verdict == UserTextFile::Verdict::NotOpened && m_file.error() == QFileDevice::NoError
        ? UserTextFile::check(m_file.fileName()).error
        : QString();
    fail(folder.isEmpty() ? UserTextFile::writeFailure(m_file, refusal) : folder);
    return false;
}

bool CheckedSave::write(const QByteArray& bytes)
{
    if (!m_failure.isEmpty() || !m_file.isOpen())
        return false;
    if (m_file.write(bytes) == bytes.size())
        return true;
    fail(m_file.errorString());
    return false;
}

bool CheckedSave::commit()
{
    if (!m_file.isOpen()) {
        fail(QString());
        return false;
    }
    // The reason is taken before the cancel, which puts its own text in the file's place.
    if (m_failure.isEmpty() && !m_file.flush())
        fail(m_file.errorString());
    if (!m_failure.isEmpty()) {
        cancel();
        return false;
    }
    if (m_file.commit())
        return true;
    // A failed rename has removed the temporary file already.
    fail(m_file.errorString());
    return false;
}

void CheckedSave::cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    // A cancelled commit removes the temporary file and answers false.
    m_file.commit();
}

QString CheckedSave::failureLine(const QString& failed) const
{
    return UserTextFile::failureLine(failed, m_verdict, m_failure);
}

bool CheckedSave::saveWhole(const QByteArray& bytes, QIODevice::OpenMode mode)
{
    return open(mode) && write(bytes) && commit();
}

QString CheckedSave::save(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode,
    bool directWriteFallback)
{
    CheckedSave file(path);
    file.setDirectWriteFallback(directWriteFallback);
    file.saveWhole(bytes, mode);
    return file.failure();
}
