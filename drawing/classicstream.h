#pragma once

#include <QByteArray>

#include <locale>
#include <optional>
#include <sstream>

// A text output stream that prints numbers with the classic "C" defaults (6 significant digits,
// exponent below 1e-04 and from 1e+06, a point as decimal separator) whatever locale the user
// or QCoreApplication has set: the drawing pipeline's texts and G-code files depend on it.
// A file holds millions of such texts, so each thread reuses one stream rather than building
// and imbuing a new one per text; a stream opened while that one is in use gets its own.
class ClassicStream
{
public:
    ClassicStream()
    {
        Slot& slot = threadSlot();
        if (!slot.busy) {
            slot.busy = true;
            m_slot = &slot;
            m_out = &slot.stream;
            m_out->str(std::string());
            m_out->clear();
        } else {
            m_own.emplace();
            m_own->imbue(std::locale::classic());
            m_out = &*m_own;
        }
    }
    ~ClassicStream()
    {
        if (m_slot)
            m_slot->busy = false;
    }
    ClassicStream(const ClassicStream&) = delete;
    ClassicStream& operator=(const ClassicStream&) = delete;

    template <typename T>
    ClassicStream& operator<<(const T& value)
    {
        *m_out << value;
        return *this;
    }
    QByteArray bytes() const { return QByteArray::fromStdString(m_out->str()); }

private:
    struct Slot {
        Slot() { stream.imbue(std::locale::classic()); }
        std::ostringstream stream;
        bool busy = false;
    };
    static Slot& threadSlot()
    {
        thread_local Slot slot;
        return slot;
    }

    Slot* m_slot = nullptr;
    std::ostringstream* m_out = nullptr;
    std::optional<std::ostringstream> m_own;
};
