/*
 * Checks the RobotMath facade from the outside: its handle table, position and orientation queries
 * on a path, timed moves toward a target pose, loading of archives, and debug tracing. Two
 * fixtures put known geometry or a settable clock behind a facade, so the expected numbers can be
 * worked out by hand. Rows come from the _data functions and are fetched by column name in the
 * test they belong to. The loading tests build archives with CSer and then damage chosen header
 * bytes. The debug mask and the message handler are process-wide, so the tracing test has to put
 * them back.
 */
#include "pathlib/cbezierpathpoint.h"
#include "pathlib/cfuncdebug.h"
#include "pathlib/cpath.h"
#include "pathlib/cpathcont.h"
#include "pathlib/cser.h"
#include "pathlib/csimplepathpoint.h"
#include "pathlib/robotmath.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <cmath>

namespace {
using Bytes = std::vector<unsigned char>;
// Filler for the last argument of appendCurvePoint where a point needs no values of its own.
const float NoAux[4] = { 0, 0, 0, 0 };
constexpr float Pi = 3.1415927f;

// The quaternion is given as w, x, y, z, so (1, 0, 0, 0) means unturned.
CPose at(float x, float y, float z)
{
    return CPose(CQuat(1, 0, 0, 0), CVec3(x, y, z));
}

// Compares per component, and a difference equal to the tolerance still passes. A NaN component
// makes its comparison false, so a NaN result counts as not near.
bool near(const CVec3& a, const CVec3& b, float tolerance = 1e-4f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance
        && std::fabs(a.z - b.z) <= tolerance;
}

// Formats a vector for the message argument of QVERIFY2, so a failed check shows the value that
// came out.
QByteArray text(const CVec3& v)
{
    return QString("(%1, %2, %3)").arg(double(v.x)).arg(double(v.y)).arg(double(v.z)).toUtf8();
}

// An open path along x at 0, 10, 30, placed at (100, 0, 0) and turned a quarter about z, with
// two simple points.
struct PathScene {
    // The facade's table hands back the address it was given, so the path must exist as long as
    // the facade uses it. Members are destroyed in reverse order, which takes the facade down
    // first.
    CPath path;
    RobotMath facade;
    int handle;

    PathScene()
    {
        // Without this kind the object does not count as a path, even though its class is CPath.
        path.setKind(CPath::PathKind);
        // A local point (d, 0, 0) turns to (0, d, 0) and is then shifted, so d = 15 ends at (100,
        // 15, 0) in the world.
        path.setLocalPose(CPose(CQuat(Pi / 2, CVec3(0, 0, 1)), CVec3(100, 0, 0)));
        CPathCont& c = *path.pathContainer;
        float previous = 0;
        for (float d : { 0.0f, 10.0f, 30.0f }) {
            CBezierPathPoint* p = c.appendCurvePoint(at(d, 0, 0), 1, 0, 0, NoAux);
            // The lengths are filled in by hand: distanceFromStart becomes 0, 10, 30 and
            // segmentLength 0, 10, 20. A segment length belongs to the stretch that ends at the
            // point, so the first one is 0.
            p->distanceFromStart = d;
            p->segmentLength = d - previous;
            previous = d;
        }
        for (float y : { 5.0f, 7.0f }) {
            auto* s = new CSimplePathPoint;
            // The three-argument quaternion takes angles, so this adds 0.3 rad about z to the
            // path's own quarter turn.
            s->setPose(CPose(CQuat(0, 0, 0.3f), CVec3(0, y, 0)), 0);
            c.simplePoints.push_back(s);
        }
        handle = facade.addObject(&path);
    }
};

// One object in the world, moved by a facade whose clock the test sets.
struct MovingObject {
    RobotMath facade;
    float now = 0;
    C3DObject object;
    int handle;

    explicit MovingObject(const CVec3& start)
    {
        // The lambda holds this, so the fixture must stay where it was built; the facade of a copy
        // would still read the clock of the original. Set now before a step to choose how much
        // time the step sees.
        facade.setClock([this] { return now; });
        object.setLocalPose(at(start.x, start.y, start.z));
        handle = facade.addObject(&object);
    }
};

// A CSer over an empty vector stores, so writeArchive puts header and body into out. The body goes
// straight into the file buffer, which lets a test pass in blocks that are cut short.
Bytes archiveWithBody(const Bytes& body, bool compress = false)
{
    Bytes out;
    CSer writer(out);
    writer.getFileBuffer() = body;
    writer.writeArchive(compress);
    return out;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The closing tag of a body: three letters with no length field after them.
const Bytes Eof { 'E', 'O', 'F' };

// Debug lines emitted while the mask is set, through a message handler.
QStringList g_lines;
// A message handler also receives warnings and other severities, so the type is checked to keep
// them out of the compared list.
void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        g_lines << message;
}
}

// Qt Test runs the private slots as tests. A slot ending in _data does not run as a test itself;
// it supplies the rows for the slot it is named after.
class TestRobotMath : public QObject
{
    Q_OBJECT

private slots:
    void handlesLookUpTheTable();
    void pathQueriesByRelativeDistance_data();
    void pathQueriesByRelativeDistance();
    void pathQueriesBySimplePointIndex_data();
    void pathQueriesBySimplePointIndex();
    void pathQueriesRefuseWhatIsNoPath();
    void moveStepDistanceMethods_data();
    void moveStepDistanceMethods();
    void moveStepZeroDistancePlacesAtTarget();
    void moveStepFollowsTheClockAndTheReference();
    void moveStepIgnoresUnknownHandles();
    void loadingFromFilesAndMemory_data();
    void loadingFromFilesAndMemory();
    void loadingNamesAndMissingFiles();
    void tracerFollowsTheGlobalMask_data();
    void tracerFollowsTheGlobalMask();
};

// Handles count up from 0 in the order of registration, and a lookup returns the pointer that was
// added. Being a path takes both the CPath class and the path kind, so either one alone is
// refused.
void TestRobotMath::handlesLookUpTheTable()
{
    RobotMath facade;
    C3DObject plain;
    CPath path;
    CPath unmarked; // kind 0: an object, not a path
    QCOMPARE(facade.addObject(&plain), 0);
    path.setKind(CPath::PathKind);
    QCOMPARE(facade.addObject(&path), 1);
    QCOMPARE(facade.addObject(&unmarked), 2);
    QCOMPARE(facade.getObject(0), &plain);
    QVERIFY(facade.isObject(2));
    QVERIFY(facade.isPath(1));
    QCOMPARE(facade.getPath(1), &path);
    QVERIFY(!facade.isPath(0));
    QVERIFY(!facade.isPath(2));
    // Kind 1 on an object of another class is no path.
    plain.setKind(CPath::PathKind);
    QVERIFY(!facade.isPath(0));
    // With three objects added, 3 is the first handle past the table. The int limits show that the
    // range check also holds at the extremes.
    for (int handle : { -1, -11, 3, INT_MAX, INT_MIN }) {
        QVERIFY(!facade.getObject(handle));
        QVERIFY(!facade.isObject(handle));
        QVERIFY(!facade.getPath(handle));
    }
}

// Relative distance is scaled by the length of 30: 0.5 gives 15, a quarter of the way into the
// segment from 10 to 30. Values above 1 stop at the end, and small negative ones above -0.5 count
// as the start.
void TestRobotMath::pathQueriesByRelativeDistance_data()
{
    QTest::addColumn<float>("relative");
    QTest::addColumn<float>("along"); // distance along the path's x axis
    QTest::newRow("start") << 0.0f << 0.0f;
    QTest::newRow("middle") << 0.5f << 15.0f;
    QTest::newRow("end") << 1.0f << 30.0f;
    QTest::newRow("past the end") << 4.0f << 30.0f;
    QTest::newRow("just above -0.5") << -0.49f << 0.0f;
}

void TestRobotMath::pathQueriesByRelativeDistance()
{
    QFETCH(float, relative);
    QFETCH(float, along);
    PathScene s;
    // No row expects this value, so a query that reports success without writing its output fails
    // the check.
    CVec3 position(-1, -1, -1);
    QCOMPARE(s.facade.simGetPositionOnPath_internal(s.handle, relative, position), 1);
    // The path's local x runs along the world's y.
    QVERIFY2(near(position, CVec3(100, along, 0)), text(position));
    CVec3 euler;
    QCOMPARE(s.facade.simGetOrientationOnPath_internal(s.handle, relative, euler), 1);
    QVERIFY2(near(euler, CVec3(0, 0, Pi / 2)), text(euler));
}

void TestRobotMath::pathQueriesBySimplePointIndex_data()
{
    QTest::addColumn<float>("relative");
    QTest::addColumn<int>("point"); // -1: none
    QTest::newRow("-0.5 is point 0") << -0.5f << 0;
    QTest::newRow("-1 is point 0") << -1.0f << 0;
    QTest::newRow("-1.6 is point 1") << -1.6f << 1;
    QTest::newRow("-2 is point 1") << -2.0f << 1;
    QTest::newRow("-3 is no point") << -3.0f << -1;
    QTest::newRow("huge") << -1e30f << -1;
    QTest::newRow("beyond int") << -3e9f << -1;
    QTest::newRow("minus infinity") << -std::numeric_limits<float>::infinity() << -1;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << -1;
}

void TestRobotMath::pathQueriesBySimplePointIndex()
{
    QFETCH(float, relative);
    QFETCH(int, point);
    PathScene s;
    CVec3 position(-1, -1, -1), euler(-1, -1, -1);
    const int answer = s.facade.simGetPositionOnPath_internal(s.handle, relative, position);
    QCOMPARE(s.facade.simGetOrientationOnPath_internal(s.handle, relative, euler), answer);
    // A refused query must leave the output as the caller set it.
    if (point < 0) {
        QCOMPARE(answer, -1);
        QVERIFY(near(position, CVec3(-1, -1, -1)));
        return;
    }
    QCOMPARE(answer, 1);
    // Local (0, y, 0) turned a quarter about z: world (100 - y, 0, 0).
    const float y = point == 0 ? 5.0f : 7.0f;
    // Point 0 has y = 5 and so lands at x = 95.
    QVERIFY2(near(position, CVec3(100 - y, 0, 0)), text(position));
    // Both turns are about z, so their angles add up to about 1.871 rad.
    QVERIFY2(near(euler, CVec3(0, 0, Pi / 2 + 0.3f)), text(euler));
}

// Covers handles outside the table, an object that is no path, and a path whose kind is right but
// which has nothing to evaluate. The output must survive the refusals unchanged.
void TestRobotMath::pathQueriesRefuseWhatIsNoPath()
{
    PathScene s;
    C3DObject plain;
    const int plainHandle = s.facade.addObject(&plain);
    CPath empty;
    empty.setKind(CPath::PathKind);
    const int emptyHandle = s.facade.addObject(&empty);
    CVec3 out(-1, -1, -1);
    // emptyHandle + 1 is the first handle that was not given out.
    for (int handle : { -1, plainHandle, emptyHandle + 1, INT_MAX, INT_MIN }) {
        QCOMPARE(s.facade.simGetPositionOnPath_internal(handle, 0.5f, out), -1);
        QCOMPARE(s.facade.simGetOrientationOnPath_internal(handle, -1.0f, out), -1);
    }
    // A path with no curve and no simple points.
    QCOMPARE(s.facade.simGetPositionOnPath_internal(emptyHandle, 0.5f, out), -1);
    QCOMPARE(s.facade.simGetPositionOnPath_internal(emptyHandle, -1.0f, out), -1);
    QVERIFY(near(out, CVec3(-1, -1, -1)));
}

// The move is worth 5 and the turn 2, so method 3 gives 7 and method 4 gives sqrt(25 + 4), about
// 5.39. Methods 5 and 6 take the move or the turn alone and fall back to the other when theirs is
// missing. Unknown method numbers behave like method 0.
void TestRobotMath::moveStepDistanceMethods_data()
{
    // Start at the origin unturned; target (3, 4, 0) turned 0.5 rad about z; factor 4 makes
    // the angle worth 2. A step of 0.5 s at velocity 1 and no acceleration covers 0.5.
    QTest::addColumn<int>("method");
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("angle"); // the target's angle; 0 leaves the rotation alone
    QTest::addColumn<float>("position"); // when 0, the angle passes the threshold of method 5
    QTest::newRow("0 linear") << 0 << 5.0f << 0.5f << 5.0f;
    QTest::newRow("1 angular") << 1 << 2.0f << 0.5f << 5.0f;
    QTest::newRow("2 larger") << 2 << 5.0f << 0.5f << 5.0f;
    QTest::newRow("3 sum") << 3 << 7.0f << 0.5f << 5.0f;
    QTest::newRow("4 hypotenuse") << 4 << float(std::sqrt(29.0)) << 0.5f << 5.0f;
    QTest::newRow("5 linear") << 5 << 5.0f << 0.5f << 5.0f;
    QTest::newRow("5 angular when no move") << 5 << 2.0f << 0.5f << 0.0f;
    QTest::newRow("6 angular") << 6 << 2.0f << 0.5f << 5.0f;
    QTest::newRow("6 linear when no turn") << 6 << 5.0f << 0.0f << 5.0f;
    QTest::newRow("other linear") << 99 << 5.0f << 0.5f << 5.0f;
    QTest::newRow("negative linear") << -3 << 5.0f << 0.5f << 5.0f;
}

void TestRobotMath::moveStepDistanceMethods()
{
    QFETCH(int, method);
    QFETCH(float, distance);
    QFETCH(float, angle);
    QFETCH(float, position);
    MovingObject m(CVec3(0, 0, 0));
    // The facade's time starts at 0, so the step sees 0.5 s.
    m.now = 0.5f;
    // The factors 0.6 and 0.8 split the length into x and y: 5 becomes (3, 4, 0), and 0 leaves the
    // object where it is.
    m.facade.moveToPoseStep(m.handle, RobotMath::WorldHandle,
        CVec3(position * 0.6f, position * 0.8f, 0), CVec3(0, 0, angle), 1, 0, 4, method);
    // Half a unit along a move of the chosen length: that fraction of the way.
    const float t = 0.5f / distance;
    const CPose moved = m.object.getLocalPose();
    // Position and rotation advance by the same fraction. For method 1, t is 0.5 / 2 = 0.25, which
    // gives (0.75, 1, 0) and a turn of 0.125 rad.
    QVERIFY2(near(moved.t, CVec3(position * 0.6f * t, position * 0.8f * t, 0)), text(moved.t));
    QVERIFY2(std::fabs(moved.q.angleTo(CQuat(1, 0, 0, 0)) - angle * t) < 1e-4f,
        qPrintable(QString::number(double(moved.q.angleTo(CQuat(1, 0, 0, 0))))));
    QCOMPARE(m.facade.getTime(), 0.5f);
}

// A length of 0 leaves nothing to take a fraction of, so the object is put on the target at once,
// although the clock shows no time has passed.
void TestRobotMath::moveStepZeroDistancePlacesAtTarget()
{
    // Method 1 with equal rotations sees no distance, whatever the positions. A half turn
    // keeps the rotations exact, so the angle between them is exactly 0.
    RobotMath facade;
    facade.setClock([] { return 0.0f; });
    C3DObject parent;
    parent.setLocalPose(CPose(CQuat(0, 0, 0, 1), CVec3(10, 0, 0)));
    C3DObject object;
    object.setParent(&parent);
    object.setLocalPose(at(1, 0, 0));
    const int handle = facade.addObject(&object);
    facade.moveToPoseStep(handle, RobotMath::WorldHandle, CVec3(3, 4, 5), CVec3(0, 0, Pi), 1, 0,
        1, 1);
    const CPose world = object.getWorldPose();
    QVERIFY2(near(world.t, CVec3(3, 4, 5)), text(world.t));
    QVERIFY(world.q.angleTo(CQuat(0, 0, 0, 1)) < 1e-4f);
    // Seen from the parent, the target is (3 - 10, 4, 5) = (-7, 4, 5), which the half turn maps to
    // (7, -4, 5).
    QVERIFY2(near(object.getLocalPose().t, CVec3(7, -4, 5)), text(object.getLocalPose().t));
}

void TestRobotMath::moveStepFollowsTheClockAndTheReference()
{
    RobotMath facade;
    float now = 0;
    facade.setClock([&now] { return now; });
    C3DObject reference;
    // The tag is set before the handle is known, so the reference has to be added first; the check
    // for handle 0 below guards that.
    reference.setTag(0);
    reference.setLocalPose(at(0, 0, 10));
    C3DObject object;
    object.setParent(&reference);
    object.setLocalPose(at(0, 0, 0));
    QCOMPARE(facade.addObject(&reference), 0);
    const int handle = facade.addObject(&object);
    const CVec3 target(8, 0, 0); // relative to the parent, whose tag is handle 0
    // Sets the clock, takes one step at velocity 2 and returns the world position. The parameter
    // hides the at() helper inside the lambda.
    auto step = [&](float at) {
        now = at;
        facade.moveToPoseStep(handle, RobotMath::ParentHandle, target, CVec3(0, 0, 0), 2, 0, 1, 0);
        return object.getWorldPose().t;
    };
    QVERIFY(near(step(0), CVec3(0, 0, 10))); // no time passed
    QVERIFY2(near(step(1), CVec3(2, 0, 10)), text(object.getWorldPose().t));
    QVERIFY(near(step(1), CVec3(2, 0, 10))); // the time was kept
    // From 1 to 2.5 is 1.5 s, so 3 more units bring x from 2 to 5.
    QVERIFY2(near(step(2.5f), CVec3(5, 0, 10)), text(object.getWorldPose().t));
    // 97.5 s at velocity 2 would cover 195 units, but 3 remain, so the step ends on the target.
    QVERIFY(near(step(100), CVec3(8, 0, 10))); // never beyond the target
    QCOMPARE(facade.getTime(), 100.0f);

    // With an acceleration the trapezoidal step starts from rest: 1/2 a t^2.
    object.setLocalPose(at(0, 0, 0));
    // This is the time the facade already holds, so the next call sees no elapsed time and must
    // not move the object.
    now = 100;
    facade.moveToPoseStep(handle, 0, target, CVec3(0, 0, 0), 10, 2, 1, 0);
    QVERIFY(near(object.getWorldPose().t, CVec3(0, 0, 10)));
    // One second at acceleration 2 covers 1/2 * 2 * 1 = 1. The speed reached is 2, still below the
    // limit of 10.
    now = 101;
    facade.moveToPoseStep(handle, 0, target, CVec3(0, 0, 0), 10, 2, 1, 0);
    QVERIFY2(near(object.getWorldPose().t, CVec3(1, 0, 10)), text(object.getWorldPose().t));
}

void TestRobotMath::moveStepIgnoresUnknownHandles()
{
    MovingObject m(CVec3(1, 2, 3));
    m.now = 5;
    const CVec3 target(9, 9, 9), turn(0, 0, 0);
    // The first three pairs name no object; the last three pair a valid object with an unknown
    // reference.
    const std::pair<int, int> unknown[] = { { -1, -1 }, { INT_MAX, -1 }, { INT_MIN, -1 },
        { m.handle, 7 }, { m.handle, INT_MIN }, { m.handle, INT_MAX } };
    for (auto [objectHandle, referenceHandle] : unknown) {
        QCOMPARE(m.facade.moveToPoseStep(objectHandle, referenceHandle, target, turn, 1, 0, 1, 0),
            0);
        QVERIFY(near(m.object.getLocalPose().t, CVec3(1, 2, 3)));
    }
    // A refused step does not take over the clock's time, so the 5 s are still there for the next
    // valid step.
    QCOMPARE(m.facade.getTime(), 0.0f);
    // The parent of a parentless object is the world.
    m.facade.moveToPoseStep(m.handle, RobotMath::ParentHandle, target, turn, 1, 0, 1, 0);
    // Five units of about 12.2 are covered, so the object stops short of the target and the check
    // is just that it moved.
    QVERIFY(!near(m.object.getLocalPose().t, CVec3(1, 2, 3)));
}

void TestRobotMath::loadingFromFilesAndMemory_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<bool>("loads");
    auto raw = [](const Bytes& b) {
        return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
    };
    // A block is a three-letter tag, a four-byte length with the low byte first, then that many
    // bytes.
    const Bytes twoBlocks = Bytes { 'A', 'b', 'c', 2, 0, 0, 0, 7, 7 }
        + Bytes { 'O', 'b', 'j', 4, 0, 0, 0, 1, 2, 3, 4 } + Eof;
    QTest::newRow("EOF alone") << raw(archiveWithBody(Eof)) << true;
    QTest::newRow("two blocks and EOF") << raw(archiveWithBody(twoBlocks)) << true;
    QTest::newRow("compressed") << raw(archiveWithBody(twoBlocks, true)) << true;
    QTest::newRow("empty body") << raw(archiveWithBody({})) << true;
    QTest::newRow("block cut short") << raw(archiveWithBody({ 'A', 'b', 'c', 99, 0, 0, 0 }))
                                     << true;
    Bytes good = archiveWithBody(Eof);
    // Patches one byte in a fresh copy, so the damage of one row does not reach the next. Offset 0
    // starts the mark, 4 the version, 8 the lowest reader version, and 12 is the compression.
    auto with = [&](size_t at, unsigned char v) {
        Bytes b = good;
        b[at] = v;
        return raw(b);
    };
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("no VREP") << with(0, 'X') << false;
    QTest::newRow("too old") << with(4, 14) << false;
    QTest::newRow("too new") << with(8, 22) << false;
    QTest::newRow("unknown compression") << with(12, 2) << false;
    // A full header takes 1021 bytes.
    QTest::newRow("cut header") << raw(Bytes(good.begin(), good.begin() + 500)) << false;
    Bytes damaged = archiveWithBody(twoBlocks, true);
    // A body size no stream of that length can hold.
    damaged[13] = damaged[14] = damaged[15] = damaged[16] = 0x7f;
    QTest::newRow("damaged") << raw(damaged) << false;
}

// The same bytes go through the memory overload and the file overloads, and the answers must
// agree.
void TestRobotMath::loadingFromFilesAndMemory()
{
    QFETCH(QByteArray, archive);
    QFETCH(bool, loads);
    RobotMath facade;
    Bytes memory(archive.begin(), archive.end());
    QCOMPARE(facade.loadModel(memory), loads);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("scene.ttt");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(archive);
    // Closing writes out what QFile still buffers, so the loads below see the whole archive.
    f.close();
    QCOMPARE(facade.loadScene(path.toStdString()), loads);
    QCOMPARE(facade.loadModel(path.toStdString()), loads);
    QCOMPARE(facade.simLoadScene_internal(path.toStdString()), loads ? 1 : -1);
    QVERIFY(!facade.isObject(0)); // loading fills no table
}

// An empty name counts as success for a scene but as failure for a model. A missing file fails for
// both.
void TestRobotMath::loadingNamesAndMissingFiles()
{
    RobotMath facade;
    QVERIFY(facade.loadScene(""));
    QCOMPARE(facade.simLoadScene_internal(""), 1);
    QVERIFY(!facade.loadModel(std::string()));
    QTemporaryDir folder;
    const std::string missing = folder.filePath("missing.ttt").toStdString();
    QVERIFY(!facade.loadScene(missing));
    QVERIFY(!facade.loadModel(missing));
    QCOMPARE(facade.simLoadScene_internal(missing), -1);
}

// Bit 1 covers loadScene and loadModel, bit 2 the _internal functions. A line appears when a
// function is left, so with mask 3 loadScene comes before simLoadScene_internal, which called it.
void TestRobotMath::tracerFollowsTheGlobalMask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QStringList>("lines");
    const QString position = "<-- RobotMath::simGetPositionOnPath_internal";
    const QString orientation = "<-- RobotMath::simGetOrientationOnPath_internal";
    const QString simLoad = "<-- RobotMath::simLoadScene_internal";
    const QString load = "<-- RobotMath::loadScene";
    const QString model = "<-- RobotMath::loadModel";
    QTest::newRow("0") << 0 << QStringList();
    QTest::newRow("1") << 1 << QStringList { load, model };
    QTest::newRow("2") << 2 << QStringList { position, orientation, simLoad };
    QTest::newRow("3") << 3 << QStringList { position, orientation, load, simLoad, model };
}

void TestRobotMath::tracerFollowsTheGlobalMask()
{
    QFETCH(int, mask);
    QFETCH(QStringList, lines);
    PathScene s;
    CVec3 out;
    g_lines.clear();
    CFuncDebug::setDebugMask(mask);
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    s.facade.simGetPositionOnPath_internal(s.handle, 0.5f, out);
    s.facade.simGetOrientationOnPath_internal(s.handle, 0.5f, out);
    s.facade.simLoadScene_internal(""); // calls loadScene inside
    Bytes none;
    s.facade.loadModel(none);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // collect installed.
    qInstallMessageHandler(previous);
    QCOMPARE(CFuncDebug::getDebugMask(), mask);
    // The match returns the shared bits: mask 3 gives 2, mask 1 gives 0.
    QCOMPARE(CFuncDebug::matchesDebugMask(2), mask & 2);
    // The mask is global; clearing it keeps later tests from tracing.
    CFuncDebug::setDebugMask(0);
    QCOMPARE(g_lines, lines);
}

QTEST_APPLESS_MAIN(TestRobotMath)
#include "tst_robotmath.moc"
