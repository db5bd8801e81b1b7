#pragma once

#include "core/armtypes.h"
#include "core/owedanswers.h"
#include "core/qmachine.h"
#include "geometry/dhparam.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

// One selectable value of an accessory trigger and the command line that selects it.
struct TriggerKey {
    QString name;
    float value = 0;
    QString gcode;
};

// An accessory trigger of Base.xml; a "list" trigger offers its keys, any other a plain value.
struct ArmTrigger {
    QList<TriggerKey> keys;
    QString name;
    QString keytype;

    bool isList() const { return keytype == QLatin1String("list"); }
};

// What every arm has: state and run mode with their change signals, the link table and the
// triggers of Base.xml, and the paths of the machine's panel files.
class QArm : public QMachine {
    Q_OBJECT
public:
    explicit QArm(QObject* parent = nullptr);
    ~QArm() override;

    // Reads Base.xml. The link table is emptied first; triggers already read stay.
    bool load() override;
    // run: the program the move belongs to (the drawing's), so that the link tells its lines
    // from those of other senders.
    virtual bool moveTo(float x, float y, float z, int type, const OwedAnswers::Run& run = {});
    // The number of the last move line moveTo sent, in the link's record of owed answers.
    quint64 lastMoveLine() const { return m_lastMoveLine; }
    virtual int onReply(const QString& line);

    int getState() const { return m_state; }
    int getRunMode() const { return m_runMode; }
    void SwitchState(int state);
    void SwitchRunMode(int mode);

    const QVector<DhParam>& dhParams() const { return m_dhParams; }
    const DhParam* dhParam(int i) const;
    void addDhParam(float alpha, float a, float d, float theta);

    // By (translated) name, in ascending name order.
    const QMap<QString, ArmTrigger>& triggers() const { return m_triggers; }
    const ArmTrigger* findTrigger(const QString& name) const;
    QString keyGcode(const QString& triggerName, const QString& keyName) const;
    QString triggerKeyType(const QString& triggerName) const;

    QString baseXmlPath() const;
    QString angleXmlPath() const;
    QString cartesianXmlPath() const;
    QString resetXmlPath() const;
    // The jog panel file of the current run mode; empty for a mode without one.
    QString panelXmlPath() const;

protected:
    quint64 m_lastMoveLine = 0;

signals:
    void changeMode(int nPrevMode, int nCurMode);
    void stateChanged(int nPrevState, int nCurState);

private:
    int m_state = ArmIdle;
    int m_runMode = ArmJointMode;
    QVector<DhParam> m_dhParams;
    QMap<QString, ArmTrigger> m_triggers;
};
