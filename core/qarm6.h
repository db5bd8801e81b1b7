#pragma once

#include "core/qarm.h"
#include "geometry/cmat34.h"
#include "geometry/cvec3.h"

#include <QString>
#include <QStringList>

// The arm model behind every machine: turns drawing points into move lines through the
// "drawing" element of Cartesian.xml and reads the device's replies into state, run mode and
// joint, Cartesian and I/O values.
class QArm6 : public QArm {
    Q_OBJECT
public:
    explicit QArm6(QObject* parent = nullptr);
    ~QArm6() override;

    // Base.xml, then the drawing element when Base.xml loaded; answers Base.xml's result.
    bool load() override;
    // Builds and sends one move line for a drawing point; false while the arm is busy.
    bool moveTo(float x, float y, float z, int kind, const OwedAnswers::Run& run = {}) override;
    // 0: not a status report; 1: a bracketed report without 17 fields; 2: a report was taken.
    int onReply(const QString& line) override;

    void loadDrawing();

    float joint(int i) const;
    float cartesian(int i) const;
    int ioValue(int i) const;
    float getHomeX() const { return m_homeX; }
    float getHomeY() const { return m_homeY; }
    float getHomeZ() const { return m_homeZ; }

    void setDrawOffsetZ(float z);
    void setFeed(int feed) { m_feed = feed; }
    void clearExtra() { m_extraText.clear(); }

    const CMat34& drawTransform() const { return m_drawTransform; }
    QString upCode() const { return m_upCode; }
    QString downCode() const { return m_downCode; }
    float penUpHeight() const { return m_penUp; }
    QString beforeUp() const { return m_beforeUp; }
    QString afterDown() const { return m_afterDown; }
    int feed() const { return m_feed; }

    // The position of the first idle or alarm report is taken once per program run, by
    // whichever arm sees it first. Tests re-arm it.
    static bool isFirstStatusPending();
    static void setFirstStatusPending(bool pending);

private:
    void applyStateRule(const QString& stateWord);
    void takeFirstStatus(const QString& line);
    void takeStatusReport(const QStringList& fields);

    CMat34 m_drawTransform;
    QString m_upCode;
    QString m_downCode;
    float m_penUp = 0;
    QString m_beforeUp;
    QString m_afterDown;
    float m_joints[7] = {};
    float m_cartesian[6] = {};
    int m_io[2] = {};
    QString m_extraText;
    float m_homeX = 0;
    float m_homeY = 0;
    float m_homeZ = 0;
    int m_feed = 500;
};

// The rotation part of m (three columns) times p, plus m's translation.
CVec3 applyDrawingTransform(const CMat34& m, const CVec3& p);

// Move-line templates come from a file and are filled printf-style with three numbers; only
// floating-point conversions (at most three) and "%%" are accepted, so a template can never
// read arguments it was not given.
bool isValidMoveTemplate(const QString& pattern);
QString formatMoveTemplate(const QString& pattern, double v0, double v1, double v2);
