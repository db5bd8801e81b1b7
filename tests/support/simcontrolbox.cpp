/*
 * Plays a control box in front of a simulated device, answering two dialects of code lines:
 * lower-case "o" codes and upper-case "O" dialog codes. The device records what it receives; a
 * watcher thread walks that record in order, lets answer() change the box state and sends back the
 * reply. Each dialect keeps its own settings table, while both list the same stored programs. The
 * state is shared between the watcher and the calling thread under one mutex, so the public
 * accessors lock, and the helpers that answer() calls expect the lock to be held already.
 */
#include "tests/support/simcontrolbox.h"

namespace {

// Codes that hold a value: written as code + value, queried as code + "?".
const char* const SettingCodes[] = { "o105", "o106", "o140", "o141", "o150", "o151", "o160", "o161",
    "o162", "o163", "o164", "o165", "o166", "o180" };

// The codes for versions, restart, files and downloads are absent from the table, so answer()
// never stores a value for them.
bool isSettingCode(const QByteArray& code)
{
    for (const char* c : SettingCodes) {
        if (code == c)
            return true;
    }
    return false;
}

SimReply ok() { return SimReply::lines({ "ok" }); }

SimReply failure(const QByteArray& text) { return SimReply::lines({ "error:" + text }); }

}

SimControlBox::SimControlBox()
    : m_device(SimDevice::Norvo)
{
    m_device.setModel(SimDevice::Norvo);
    // Box lines are answered by the watcher, after the line has changed the box state.
    m_device.setDefaultReply(SimReply::silence());
    resetSettings();
    m_settings.insert("o101", "NV-BOX V1.3.2");
    m_settings.insert("o102", "HW 2.0");
}

SimControlBox::~SimControlBox() { stop(); }

bool SimControlBox::start()
{
    // Without a running device no watcher is started. The stop flag is cleared before the thread
    // exists, or a box started again after stop() would leave watch() at once. A running watcher
    // has to be stopped before another start, because assigning to a joinable std::thread
    // terminates the program.
    if (!m_device.start())
        return false;
    m_stop = false;
    m_thread = std::thread([this] { watch(); });
    return true;
}

void SimControlBox::stop()
{
    // The watcher sees the flag after its current batch or its 20 ms wait. It is joined before the
    // hang-up, so it sends nothing afterwards, and the joinable check lets stop() run twice or
    // without a start.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_device.hangUp();
}

void SimControlBox::resetSettings()
{
    std::lock_guard<std::mutex> g(m_lock);
    applyFactorySettings();
    applyDialogFactorySettings();
}

void SimControlBox::applyDialogFactorySettings()
{
    // Replaces the whole table, so codes added through setDialogSetting() vanish too. Takes no
    // lock: resetSettings() and answer() hold it already, and std::mutex can't be locked twice by
    // one thread.
    m_dialogSettings = { { "O106", "1" }, { "O132", "1,0,1,0" }, { "O133", "0,1,0,1" },
        { "O134", "" }, { "O140", "1" }, { "O141", "4" }, { "O142", "0" }, { "O150", "BoxBT" },
        { "O151", "1234" }, { "O162", "HomeNet" }, { "O163", "secret-pass" }, { "O180", "3" } };
}

QByteArray SimControlBox::dialogSetting(const QByteArray& code) const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_dialogSettings.value(code);
}

void SimControlBox::setDialogSetting(const QByteArray& code, const QByteArray& value)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_dialogSettings.insert(code, value);
}

SimReply SimControlBox::answerDialog(const QByteArray& line)
{
    // Handled ahead of the table lookup, since the factory table has no O173 entry and the line
    // would end as an unknown code. The lower-case settings stay as they are.
    if (line == "O173") {
        applyDialogFactorySettings();
        return ok();
    }
    // Lower-case questions of the ports and the file list.
    if (line == "o110=?") {
        QList<QByteArray> names;
        for (auto it = m_programs.begin(); it != m_programs.end(); ++it)
            names.append("/" + it.key() + ".gcode");
        return SimReply::lines({ "O110=" + names.join(',') });
    }
    // The question is lower case but the key and the answer are upper case: with factory values
    // "o132=?" gives "O132,1,0,1,0".
    if (line == "o132=?" || line == "o133=?")
        return SimReply::lines(
            { "O" + line.mid(1, 3) + "," + m_dialogSettings.value("O" + line.mid(1, 3)) });
    if (line == "o134=?")
        return SimReply::lines({ "O134=" + m_dialogSettings.value("O134") });

    // The first four characters are the code and the rest decides: "O141=?" reads "O141=4",
    // "O141=2" stores "2", and "O1412" is refused for its missing "=".
    const QByteArray code = line.left(4);
    if (!m_dialogSettings.contains(code))
        return failure("unknown code");
    // "O106" goes without "=" in its question and with a comma in its answer.
    QByteArray rest = line.mid(4);
    if (rest == "?" || rest == "=?") {
        const QByteArray separator = code == "O106" ? "," : "=";
        return SimReply::lines({ code + separator + m_dialogSettings.value(code) });
    }
    if (!rest.startsWith('='))
        return failure("bad code line");
    m_dialogSettings.insert(code, rest.mid(1));
    return ok();
}

void SimControlBox::applyFactorySettings()
{
    const QHash<QByteArray, QByteArray> factory { { "o105", "0" }, { "o106", "1" }, { "o140", "1" },
        { "o141", "4" }, { "o150", "NorvoBox" }, { "o151", "00:1A:7D:DA:71:13" }, { "o160", "0" },
        { "o161", "NorvoNet" }, { "o162", "secret-pass" }, { "o163", "0" }, { "o164", "1" },
        { "o165", "8080" }, { "o166", "192.168.4.1" }, { "o180", "0" } };
    // Inserts over the present entries instead of replacing the table, so the version strings
    // under o101 and o102 survive an o104. The caller holds the lock.
    for (auto it = factory.begin(); it != factory.end(); ++it)
        m_settings.insert(it.key(), it.value());
}

QByteArray SimControlBox::setting(const QByteArray& code) const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_settings.value(code);
}

void SimControlBox::setSetting(const QByteArray& code, const QByteArray& value)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_settings.insert(code, value);
}

QMap<QByteArray, QList<QByteArray>> SimControlBox::programs() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_programs;
}

void SimControlBox::setProgram(const QByteArray& name, const QList<QByteArray>& lines)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_programs.insert(name, lines);
}

void SimControlBox::clearPrograms()
{
    std::lock_guard<std::mutex> g(m_lock);
    m_programs.clear();
}

int SimControlBox::restarts() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_restarts;
}

void SimControlBox::setOverride(const QByteArray& line, const SimReply& reply)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_overrides.insert(line, reply);
}

void SimControlBox::clearOverrides()
{
    std::lock_guard<std::mutex> g(m_lock);
    m_overrides.clear();
}

QList<QByteArray> SimControlBox::lines() const
{
    int offset;
    {
        std::lock_guard<std::mutex> g(m_lock);
        offset = m_offset;
    }
    // The device keeps its full record; clearing only moves the offset from which lines are shown.
    // With an offset of 5 and 8 lines received, the last 3 are returned.
    return m_device.receivedLines().mid(offset);
}

void SimControlBox::clearLines()
{
    const int count = m_device.receivedLines().size();
    std::lock_guard<std::mutex> g(m_lock);
    m_offset = count;
}

bool SimControlBox::waitForLines(int count, int timeoutMs) const
{
    int offset;
    {
        std::lock_guard<std::mutex> g(m_lock);
        offset = m_offset;
    }
    // The device counts from its first line, so after clearing at 5, waiting for 2 lines means
    // waiting for a total of 7.
    return m_device.waitForLines(offset + count, timeoutMs);
}

bool SimControlBox::answeredByDevice(const QByteArray& line)
{
    return line == "$v" || line == "$h" || line == "$H" || line == "?";
}

void SimControlBox::watch()
{
    while (!m_stop) {
        // m_seen indexes the full record and ignores clearLines(), so clearing neither skips nor
        // repeats an answer. The short timeout lets the loop look at m_stop while no lines arrive.
        if (!m_device.waitForLines(m_seen + 1, 20))
            continue;
        const QList<QByteArray> all = m_device.receivedLines();
        for (; m_seen < all.size(); ++m_seen) {
            const QByteArray& line = all.at(m_seen);
            SimReply reply;
            bool overridden = false;
            {
                // The lock covers just the lookup, because answer() takes the same mutex itself.
                // An overridden line never reaches answer(), so it leaves settings, programs and
                // an open download untouched.
                std::lock_guard<std::mutex> g(m_lock);
                auto it = m_overrides.find(line);
                if (it != m_overrides.end()) {
                    reply = it.value();
                    overridden = true;
                }
            }
            if (!overridden) {
                const bool deviceAnswers = answeredByDevice(line);
                // Called even for lines the device replies to, because an open download must still
                // record them; their reply is then dropped so that the line isn't answered twice.
                reply = answer(line);
                if (deviceAnswers)
                    continue;
            }
            // An override with no chunks and no hang-up therefore keeps the box silent on that
            // line.
            if (!reply.chunks.isEmpty() || reply.hangUp)
                m_device.send(reply);
        }
    }
}

SimReply SimControlBox::answer(const QByteArray& line)
{
    std::lock_guard<std::mutex> g(m_lock);
    // Has to come first: until "o121" closes the download, whatever arrives is program text, even
    // a setting code, a question or another o120.
    if (m_downloading && line != "o121") {
        m_download.append(line);
        return ok();
    }
    if (line.startsWith('O') || line == "o110=?" || line == "o132=?" || line == "o133=?"
        || line == "o134=?")
        return answerDialog(line);
    if (line.size() < 4 || line.at(0) != 'o') {
        return ok(); // an arm line: the box takes it like the arm's default
    }
    const QByteArray code = line.left(4);
    const QByteArray rest = line.mid(4);

    // The value follows the code directly: "o1414" stores "4" under o141, and "o141?" reads it
    // back without repeating the code.
    if (isSettingCode(code)) {
        if (rest == "?")
            return SimReply::lines({ m_settings.value(code) });
        m_settings.insert(code, rest);
        return ok();
    }
    if (line == "o100") {
        ++m_restarts;
        return ok();
    }
    if (line == "o101" || line == "o102")
        return SimReply::lines({ m_settings.value(code) });
    if (line == "o104") {
        applyFactorySettings();
        return ok();
    }
    if (line == "o110") {
        QList<QByteArray> out { "Begin file list" };
        for (auto it = m_programs.begin(); it != m_programs.end(); ++it)
            out.append("/" + it.key() + ".gcode");
        out.append("End file list");
        return SimReply::lines(out);
    }
    // The name comes bare, as in "o113demo", although the listing shows it as "/demo.gcode". For
    // o111 and o112 the existence check is all that happens here.
    if (code == "o111" || code == "o112" || code == "o113" || code == "o114") {
        if (!m_programs.contains(rest))
            return failure("no such file");
        if (code == "o113")
            m_programs.remove(rest);
        if (code != "o114")
            return ok();
        // Two heading lines, the program, then a blank line that ends the transfer.
        QByteArray out = "Begin read file\n" + rest + ".gcode\n";
        for (const QByteArray& l : m_programs.value(rest))
            out += l + "\n";
        out += "\n";
        return SimReply::raw({ out });
    }
    if (code == "o120") {
        m_downloading = true;
        m_downloadName = rest;
        m_download.clear();
        return ok();
    }
    if (line == "o121") {
        if (!m_downloading)
            return failure("no download open");
        m_downloading = false;
        // The program appears only now, replacing one of the same name; until then the listing and
        // reads still give the old one.
        m_programs.insert(m_downloadName, m_download);
        return ok();
    }
    return failure("unknown code");
}
