#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

#include "tests/support/simdevice.h"

// The controller box ("Norvo,") on a simulated device: answers the codes o100 to o180 from
// its own state (settings, stored programs), including the program download bracket
// "o120<name>" ... "o121", the file list of "o110" and the blank-line ending of "o114".
//
// The device records every line and leaves the box lines unanswered (its default reply is
// silence); a watcher thread applies each line to the box state and only then writes the
// answer, so a query that follows a write always sees the written value. The arm lines the
// device answers itself ("$v", "$h", "$H", "?") stay with it.
class SimControlBox {
public:
    SimControlBox();
    ~SimControlBox();
    SimControlBox(const SimControlBox&) = delete;
    SimControlBox& operator=(const SimControlBox&) = delete;

    bool start();
    void stop();
    SimDevice& device() { return m_device; }
    QString portPath() const { return m_device.portPath(); }
    QString errorString() const { return m_device.errorString(); }

    // Settings by code ("o105", "o162", ...), as the box answers their queries.
    QByteArray setting(const QByteArray& code) const;
    void setSetting(const QByteArray& code, const QByteArray& value);
    // The factory settings, which "o104" restores.
    void resetSettings();

    // The settings dialog's codes ("O106", "O132" .. "O134", "O140" .. "O163", "O180"): the
    // dialog writes them upper-case ("O141=4", "O132=1,0,1,0") and reads the answers by its
    // own rules ("O106,1", "O180=3", "O132,1,0,1,0", "O134=a,b,c,d", "O110=/a.gcode,...").
    // Kept apart from the panel's lower-case table, whose answers are bare values. "O173"
    // restores their factory values.
    QByteArray dialogSetting(const QByteArray& code) const;
    void setDialogSetting(const QByteArray& code, const QByteArray& value);

    // Stored programs by name (without ".gcode"), each a list of lines.
    QMap<QByteArray, QList<QByteArray>> programs() const;
    void setProgram(const QByteArray& name, const QList<QByteArray>& lines);
    void clearPrograms();
    int restarts() const;

    // Instead of its own answer the box gives this reply to this exact line, every time.
    void setOverride(const QByteArray& line, const SimReply& reply);
    void clearOverrides();

    // Every line the box received, in order, and a way to wait for them.
    QList<QByteArray> lines() const;
    void clearLines();
    bool waitForLines(int count, int timeoutMs) const;

    // The answer to one line when no override applies; public for the program rovana-devsim.
    SimReply answer(const QByteArray& line);

private:
    void watch();
    void applyFactorySettings(); // with m_lock held
    void applyDialogFactorySettings(); // with m_lock held
    SimReply answerDialog(const QByteArray& line); // with m_lock held
    static bool answeredByDevice(const QByteArray& line);

    SimDevice m_device;
    mutable std::mutex m_lock;
    QHash<QByteArray, QByteArray> m_settings;
    QHash<QByteArray, QByteArray> m_dialogSettings;
    QMap<QByteArray, QList<QByteArray>> m_programs;
    QHash<QByteArray, SimReply> m_overrides;
    QByteArray m_downloadName;
    QList<QByteArray> m_download;
    bool m_downloading = false;
    int m_restarts = 0;
    int m_seen = 0; // device lines handled so far
    int m_offset = 0; // device lines before the last clearLines()

    std::thread m_thread;
    std::atomic<bool> m_stop { false };
};
