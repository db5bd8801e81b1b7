#pragma once

#include <QString>

// The arm family of key "kelvraarc".
enum MachineFamily {
    Family3Axis = 3,
    Family4Axis = 4,
    Family6Axis = 6,
};

// The settings of "<app>/res/config.xml". Loaded once at start-up, changed in memory by the
// pages, written back at every normal end (never after a failed load).
class XSysConfig
{
public:
    // Held by a road that sets the language or the arm family and may restart at once: the
    // restart saves first, and a refused save must drop the change in memory too, or the exit
    // save would write it and the next start would make the change the user was told had not
    // been made. It keeps both values as they stood when it was made (a change left earlier for
    // a later restart included); dropRestartChange() puts them back while it is held.
    class RestartChange
    {
    public:
        explicit RestartChange(XSysConfig& config);
        ~RestartChange();
        RestartChange(const RestartChange&) = delete;
        RestartChange& operator=(const RestartChange&) = delete;

    private:
        friend class XSysConfig;
        XSysConfig& m_config;
        RestartChange* m_outer;
        QString m_language;
        int m_family;
    };

    XSysConfig();
    ~XSysConfig();

    bool load();
    // False, logged, when the file was not written; the old file is then left as it was.
    bool save();
    // Why the last save failed (English, naming the file and the system's reason); empty
    // after one that succeeded.
    QString saveFault() const { return m_saveFault; }
    // True when the last save, written in place, failed and the old text could not be put
    // back: the file holds neither the old settings nor the new ones whole.
    bool saveDamaged() const { return m_saveDamaged; }
    // After the save for a restart was refused: the language and the family go back to the
    // values the innermost RestartChange held took. False, changing nothing, when none is held.
    bool dropRestartChange();
    // Why the last load failed, in a sentence that names the file; empty after one that succeeded.
    QString loadFault() const { return m_loadFault; }
    // What brings the shipped settings back after a failed load, as the build does it (only
    // where no file is, never over one); empty after a load that succeeded.
    QString loadHelp() const { return m_loadHelp; }

    QString getSerialPort() const { return m_serialPort; }
    void setSerialPort(const QString& port) { m_serialPort = port; }
    int getBaudrate() const { return m_baudrate; }
    float getDrawSpeed() const { return m_drawSpeed; }

    QString getGcodeQuery() const { return m_gcodeQuery; }
    QString getGcodeAngle() const { return m_gcodeAngle; }
    QString getGcodeCartesian() const { return m_gcodeCartesian; }

    bool isBlocklyEnabled() const { return m_blockly; }
    bool isUnityEnabled() const { return m_unity; }
    bool isLeapmotionEnabled() const { return m_leapmotion; }
    bool isPythonEnabled() const { return m_python; }
    bool isGcodeItemEnabled() const { return m_gcodeItem; }
    bool isControlBoxEnabled() const { return m_controlBox; }
    bool isScratchItemEnabled() const { return m_scratchItem; }

    QString getLanguage() const { return m_language; }
    void setLanguage(const QString& language) { m_language = language; }
    bool isChinese() const { return m_language == QLatin1String("2"); }
    QString getWindowFont() const { return m_windowFont; }

    QString getModbusIp() const { return m_modbusIp; }
    QString getModbusPort() const { return m_modbusPort; }
    QString getModbusId() const { return m_modbusId; }
    QString getModbusSpeed() const { return m_modbusSpeed; }
    QString getModbusStep() const { return m_modbusStep; }
    int getModbusUse() const { return m_modbusUse; }
    void setModbusIp(const QString& v) { m_modbusIp = v; }
    void setModbusPort(const QString& v) { m_modbusPort = v; }
    void setModbusId(const QString& v) { m_modbusId = v; }
    void setModbusSpeed(const QString& v) { m_modbusSpeed = v; }
    void setModbusStep(const QString& v) { m_modbusStep = v; }
    void setModbusUse(int v) { m_modbusUse = v; }
    void setSaveModbus(bool save) { m_saveModbus = save; }

    // Changes only the saved family; the flags keep this run's family until the restart.
    void setMachineFamily(int family) { m_family = family; }
    int getMachineFamily() const { return m_family; }
    bool is3Axis() const { return m_is3Axis; }
    bool is4Axis() const { return m_is4Axis; }
    bool is6Axis() const { return m_is6Axis; }
    void set3Axis(bool on) { m_is3Axis = on; }

    bool getShowStart() const { return m_showStart; }
    void setShowStart(bool v) { m_showStart = v; }
    bool getShowHelp() const { return m_showHelp; }
    void setShowHelp(bool v) { m_showHelp = v; }
    int getDebugMode() const { return m_debug; }
    void setDebugMode(int v) { m_debug = v; }
    // Developer key "webdebugport": a port for the web engine's remote debugging, bound to the
    // loopback address; absent or empty (the default) opens none. Read only, never written.
    QString getWebDebugPort() const { return m_webDebugPort; }

    // Read-only keys that nothing uses but that stay in the file.
    QString getGcodeStart() const { return m_gcodeStart; }
    int getLeapmotionInterval() const { return m_leapInterval; }

    QString path() const { return m_path; }

private:
    RestartChange* m_restartChange = nullptr;
    QString m_path;
    QString m_loadFault;
    QString m_loadHelp;
    QString m_saveFault;
    bool m_saveDamaged = false;
    QString m_serialPort;
    int m_baudrate = 0;
    float m_drawSpeed = 0.0f;
    QString m_gcodeQuery;
    QString m_gcodeStart;
    QString m_gcodeStop;
    QString m_gcodeReset;
    QString m_gcodeAngle;
    QString m_gcodeCartesian;
    QString m_gcodeCalibrationStart;
    QString m_gcodeCalibrationFinish;
    bool m_blockly = false;
    bool m_unity = false;
    bool m_leapmotion = false;
    int m_leapInterval = 1000;
    QString m_leapGrab;
    QString m_leapRelease;
    QString m_language;
    QString m_windowFont;
    bool m_python = false;
    bool m_gcodeItem = false;
    bool m_controlBox = false;
    bool m_scratchItem = false;
    QString m_modbusIp;
    QString m_modbusPort;
    QString m_modbusId;
    QString m_modbusSpeed;
    QString m_modbusStep;
    int m_modbusUse = 0;
    bool m_saveModbus = false;
    int m_family = 0;
    bool m_is3Axis = false;
    bool m_is4Axis = false;
    bool m_is6Axis = false;
    bool m_showStart = false;
    bool m_showHelp = false;
    int m_debug = 0;
    QString m_webDebugPort;
};

extern XSysConfig g_SysConfig;
