/*
 * Checks the path container's distance lookup and interpolation, the ranges its point setters
 * keep, and the bytes a simple path point stores and loads. buildCurve lays out curves whose
 * distances can be worked out by hand, so the expected segments and fractions follow from plain
 * arithmetic. For storage, stored() yields a point's body bytes, which tests compare, slice or
 * cut; loadFrom() wraps such a body in an archive and reads it into a fresh point. Bodies that the
 * point itself would not write are composed from block(), operator+ and Eoo. fillDistinct and
 * compareFields make a field that was not carried over show up as a difference.
 */
#include "pathlib/cbezierpathpoint.h"
#include "pathlib/cpath.h"
#include "pathlib/cpathcont.h"
#include "pathlib/cser.h"
#include "pathlib/csimplepathpoint.h"

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
using Bytes = std::vector<unsigned char>;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
const float NoAux[4] = { 0, 0, 0, 0 };

// The quaternion takes w first, so (1, 0, 0, 0) is the identity rotation.
CPose at(float x, float y, float z)
{
    return CPose(CQuat(1, 0, 0, 0), CVec3(x, y, z));
}

// Curve points on the x axis at the given distances; closed paths wrap with closingLength.
void buildCurve(CPathCont& c, std::initializer_list<float> distances, bool closed = false,
    float closingLength = 0)
{
    float previous = 0;
    for (float d : distances) {
        CBezierPathPoint* p = c.appendCurvePoint(at(d, 0, 0), 1, 0, 0, NoAux);
        p->distanceFromStart = d;
        // A point holds the length of the segment that ends at it: distances 0, 10, 30 give
        // lengths 0, 10, 20.
        p->segmentLength = d - previous;
        previous = d;
    }
    // No segment ends at point 0 on an open path, so a closed one uses its fields for the closing
    // segment: with 0, 10, 30 and closing length 30 it holds segment length 30 and distance 60,
    // the length of the whole path. A closed curve therefore needs at least one distance.
    if (closed) {
        c.attributes |= CPathCont::ClosedPathBit;
        c.curvePoints[0]->segmentLength = closingLength;
        c.curvePoints[0]->distanceFromStart = previous + closingLength;
    }
}

QByteArray hex(const Bytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())).toHex(' ');
}

// Whatever the point stores, as fileBuffer bytes (memory-mode writer).
Bytes stored(CSimplePathPoint& p)
{
    Bytes target;
    CSer ar(target);
    p.serialize(ar);
    // The buffer is taken before any writeArchive, so the result is the bare body without an
    // archive header.
    return ar.getFileBuffer();
}

// Loads a point from body bytes: wraps them in an uncompressed archive and reads it back.
void loadFrom(const Bytes& body, CSimplePathPoint& p, bool* unknown = nullptr,
    bool* pastEnd = nullptr)
{
    // QVERIFY and QCOMPARE return from this helper alone: after a failure here the calling test
    // goes on, with the point not loaded and its flags unchanged.
    Bytes archive;
    {
        // The writer gets its own scope so that it is gone before the reader opens the same bytes.
        CSer writer(archive);
        writer.getFileBuffer() = body;
        QVERIFY(writer.writeArchive(false));
    }
    CSer reader(archive);
    int version, code;
    quint16 word;
    unsigned char byte;
    QCOMPARE(reader.readArchive(version, word, code, byte), int(CSer::ReadOk));
    p.serialize(reader);
    // Both flags describe what the load met, so they are fetched after serialize.
    if (unknown)
        *unknown = reader.foundUnknownBlocks();
    if (pastEnd)
        *pastEnd = reader.readPastEnd();
}

// Builds one block: three tag characters, the payload size as four little-endian bytes, then the
// payload. "Xyz" with five bytes starts 58 79 7a 05 00 00 00. The tag must have at least three
// characters; its terminating zero is not copied.
Bytes block(const char* tag, const Bytes& payload)
{
    Bytes b(tag, tag + 3);
    const quint32 n = quint32(payload.size());
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(n >> (8 * i)));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// The left side is taken by value, so chaining blocks leaves the named pieces intact for reuse.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The end mark is a bare tag with no length after it, which is why block() does not build it.
const Bytes Eoo { 'E', 'O', 'O' };

// A point with no default left in any field.
void fillDistinct(CSimplePathPoint& p)
{
    // The rotation has unit length (four squares of 0.25), and the values below lie inside their
    // setters' ranges, so they are stored unclamped and can be compared directly after a load.
    CPose pose(CQuat(0.5f, 0.5f, -0.5f, 0.5f), CVec3(1.25f, -2.5f, 3.75f));
    p.setPose(pose, 0);
    p.setBezierShape(0.2f, 0.8f);
    p.setBezierSteps(42);
    p.setRelativeFactor(0.25f);
    p.setExtraAmount(7.5f);
    p.setAuxFlags(0xBEEF);
    const float aux[4] = { -1, 2, -3, 4.5f };
    p.setAuxValues(aux);
}

// Stops at the first difference, but returns only to the calling test, which carries on. Float
// comparisons by QCOMPARE are approximate.
void compareFields(const CSimplePathPoint& a, const CSimplePathPoint& b)
{
    CPose pa = a.pose(), pb = b.pose();
    for (int i = 0; i < 7; ++i)
        QCOMPARE(CSimplePathPoint::poseComponent(pa, i), CSimplePathPoint::poseComponent(pb, i));
    float a1, a2, b1, b2;
    a.bezierShape(a1, a2);
    b.bezierShape(b1, b2);
    QCOMPARE(a1, b1);
    QCOMPARE(a2, b2);
    QCOMPARE(a.bezierSteps(), b.bezierSteps());
    QCOMPARE(a.relativeFactor(), b.relativeFactor());
    QCOMPARE(a.extraAmount(), b.extraAmount());
    QCOMPARE(a.auxFlags(), b.auxFlags());
    float av[4], bv[4];
    a.auxValues(av);
    b.auxValues(bv);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(av[i], bv[i]);
}
}

// QtTest runs the private slots as tests; a slot ending in _data fills a table first, and its
// partner then runs once per row.
class TestPathModel : public QObject
{
    Q_OBJECT

private slots:
    void locateDistanceOnOpenAndClosedPaths_data();
    void locateDistanceOnOpenAndClosedPaths();
    void degenerateCurvesLocateAtTheStart();
    void brokenLengthsNeverLoopForever_data();
    void brokenLengthsNeverLoopForever();
    void nextCurveIndexWrapsOnlyOnClosedPaths();
    void poseAtRelativeDistanceInterpolates();
    void settersClampToTheirRanges();
    void setPoseDropsZOnFlatPaths();
    void simplePointDefaultsAndClone();
    void storedSimplePointBytes();
    void simplePointRoundTrip();
    void loadingTakesBlocksInAnyOrderAndSkipsUnknown();
    void loadingStopsAtTheEndWithoutEoo_data();
    void loadingStopsAtTheEndWithoutEoo();
    void loadedValuesKeepTheSetterRanges();
    void simplePointLookupAndOwnership();
};

void TestPathModel::locateDistanceOnOpenAndClosedPaths_data()
{
    // The index names the point a segment starts at, and the fraction is the way along it. "open
    // middle" is 0.5 * 30 = 15, in the segment from 10 to 30, so index 1 and (15 - 10) / 20 =
    // 0.25.
    QTest::addColumn<bool>("closed");
    QTest::addColumn<float>("relative");
    QTest::addColumn<float>("distance");
    QTest::addColumn<int>("index");
    QTest::addColumn<float>("expectedFraction");
    // Open: points at 0, 10, 30. Closed: 1 and 2 at 10 and 30, point 0 holding 60.
    QTest::newRow("open middle") << false << 0.5f << 15.0f << 1 << 0.25f;
    // 1.5 * 30 = 45 is cut to 30, which is the end of the last segment and not the start of a
    // further one.
    QTest::newRow("open past end clamps") << false << 1.5f << 30.0f << 1 << 1.0f;
    QTest::newRow("open before start clamps") << false << -0.2f << 0.0f << 0 << 0.0f;
    QTest::newRow("open first segment") << false << 0.1f << 3.0f << 0 << 0.3f;
    // A distance exactly on a point belongs to the end of the segment before it, hence index 0
    // with fraction 1 and not index 1 with fraction 0.
    QTest::newRow("open on a point") << false << 1.0f / 3.0f << 10.0f << 0 << 1.0f;
    // 1.25 * 60 = 75 wraps to 15, the same place as "open middle".
    QTest::newRow("closed wraps forward") << true << 1.25f << 15.0f << 1 << 0.25f;
    // 0.9 * 60 = 54 lies in the closing segment, which runs from 30 to 60: (54 - 30) / 30 = 0.8.
    QTest::newRow("closed closing segment") << true << 0.9f << 54.0f << 2 << 0.8f;
    // -0.25 * 60 = -15 wraps to 45, halfway along the closing segment.
    QTest::newRow("closed wraps backward") << true << -0.25f << 45.0f << 2 << 0.5f;
    QTest::newRow("closed start") << true << 0.0f << 0.0f << 0 << 0.0f;
}

void TestPathModel::locateDistanceOnOpenAndClosedPaths()
{
    QFETCH(bool, closed);
    QFETCH(float, relative);
    CPathCont c;
    if (closed)
        buildCurve(c, { 0, 10, 30 }, true, 30);
    else
        buildCurve(c, { 0, 10, 30 });
    QCOMPARE(c.pathLength(), closed ? 60.0f : 30.0f);
    // The distance goes in raw and comes back clamped or wrapped, so the row's value is compared
    // after the call.
    float distance = relative * c.pathLength();
    // Start values that no row expects, so an output left unset fails the test.
    int index = -5;
    float fraction = -5;
    QVERIFY(c.locateDistance(distance, index, fraction));
    QTEST(distance, "distance");
    QTEST(index, "index");
    QFETCH(float, expectedFraction);
    // An absolute tolerance, because some expected fractions are 0, where a relative comparison
    // allows no rounding error.
    QVERIFY2(std::fabs(fraction - expectedFraction) < 1e-5f,
        qPrintable(QString("fraction %1").arg(double(fraction))));
}

void TestPathModel::degenerateCurvesLocateAtTheStart()
{
    float distance = 7;
    int index = 9;
    float fraction = 9;
    CPathCont empty;
    // With no points the call fails but still resets its three outputs; the pose call below
    // instead leaves its output as it was.
    QVERIFY(!empty.locateDistance(distance, index, fraction));
    QCOMPARE(index, -1);
    QCOMPARE(fraction, 0.0f);
    QCOMPARE(distance, 0.0f);
    CPose untouched = at(5, 6, 7);
    QVERIFY(!empty.poseAtRelativeDistance(0.5f, untouched));
    QCOMPARE(untouched.t.x, 5.0f);

    // One point: length 0, and every relative distance is that point.
    CPathCont single;
    single.appendCurvePoint(at(4, 5, 6), 1, 0, 0, NoAux);
    QCOMPARE(single.pathLength(), 0.0f);
    for (float relative : { -3.0f, 0.0f, 0.7f, 12.0f }) {
        CPose pose;
        QVERIFY(single.poseAtRelativeDistance(relative, pose));
        QCOMPARE(pose.t.x, 4.0f);
        QCOMPARE(pose.t.z, 6.0f);
    }

    // Two points on top of each other: length exactly 0.
    CPathCont flat;
    // A length of 0 gives no scale to divide by; the lookup still succeeds and answers the start
    // of segment 0.
    buildCurve(flat, { 0, 0 });
    distance = 3;
    QVERIFY(flat.locateDistance(distance, index, fraction));
    QCOMPARE(index, 0);
    QCOMPARE(fraction, 0.0f);
    QCOMPARE(distance, 0.0f);

    // A zero-length segment inside a longer path.
    CPathCont repeated;
    // Distance 10 is met at the end of the first segment, before the zero-length one is reached.
    buildCurve(repeated, { 0, 10, 10, 20 });
    distance = 10;
    QVERIFY(repeated.locateDistance(distance, index, fraction));
    QCOMPARE(index, 0);
    QCOMPARE(fraction, 1.0f);
    // Point 1 now claims a zero-length segment while its distance stays 10, so the fraction has to
    // be 0 and not the result of a division by zero.
    repeated.curvePoints[1]->segmentLength = 0;
    distance = 10;
    QVERIFY(repeated.locateDistance(distance, index, fraction));
    QCOMPARE(fraction, 0.0f);
}

// pointZero replaces the distance held by point 0, which is the total length on a closed path.
// Wrapping by repeated steps of a NaN, negative or infinite length might not end, so these rows
// pin down that the lookup returns.
void TestPathModel::brokenLengthsNeverLoopForever_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<float>("pointZero");
    QTest::addColumn<float>("middle");
    QTest::addColumn<float>("distance");
    QTest::newRow("closed NaN everywhere") << true << NaN << NaN << 5.0f;
    QTest::newRow("closed NaN length") << true << NaN << 10.0f << 15.0f;
    QTest::newRow("closed negative") << true << -60.0f << -10.0f << 15.0f;
    QTest::newRow("closed infinite") << true << std::numeric_limits<float>::infinity() << 1.0f
                                     << 15.0f;
    QTest::newRow("open NaN middle") << false << 0.0f << NaN << 15.0f;
    QTest::newRow("open NaN distance") << false << 0.0f << 10.0f << NaN;
    QTest::newRow("closed NaN distance") << true << 60.0f << 10.0f << NaN;
}

void TestPathModel::brokenLengthsNeverLoopForever()
{
    QFETCH(bool, closed);
    QFETCH(float, pointZero);
    QFETCH(float, middle);
    QFETCH(float, distance);
    CPathCont c;
    buildCurve(c, { 0, 10, 30 }, closed, 30);
    c.curvePoints[0]->distanceFromStart = pointZero;
    c.curvePoints[1]->distanceFromStart = middle;
    c.curvePoints[2]->segmentLength = -20;
    // On failure the index must keep this value; the -1 written for an empty curve does not apply,
    // since there are three points.
    int index = -7;
    float fraction = 0;
    // The answer may be either; a found segment must be a real one, and the call must end.
    if (c.locateDistance(distance, index, fraction))
        QVERIFY2(index >= 0 && index < 3, qPrintable(QString::number(index)));
    else
        QCOMPARE(index, -7);
    // The result is ignored: the call just has to return with these lengths.
    CPose pose;
    c.poseAtRelativeDistance(0.5f, pose);
}

void TestPathModel::nextCurveIndexWrapsOnlyOnClosedPaths()
{
    CPathCont c;
    buildCurve(c, { 0, 10, 30 });
    int next = -1;
    QVERIFY(c.nextCurveIndex(1, next));
    QCOMPARE(next, 2);
    QVERIFY(!c.nextCurveIndex(2, next));
    QVERIFY(!c.nextCurveIndex(-1, next));
    QVERIFY(!c.nextCurveIndex(3, next));
    // Setting the bit is enough to make the last point lead to point 0; the lengths play no part.
    c.attributes |= CPathCont::ClosedPathBit;
    QVERIFY(c.nextCurveIndex(2, next));
    QCOMPARE(next, 0);
    // Out-of-range indexes are refused on closed paths too. At the int maximum, index + 1 would
    // overflow, so it must not be computed before the range check.
    QVERIFY(!c.nextCurveIndex(std::numeric_limits<int>::max(), next));
    QVERIFY(!c.nextCurveIndex(std::numeric_limits<int>::min(), next));
}

void TestPathModel::poseAtRelativeDistanceInterpolates()
{
    CPathCont c;
    buildCurve(c, { 0, 10, 30 });
    // w = 0 and z = 1 is a half turn about z. The stored distances stay 0, 10, 30, so 0.5 still
    // means distance 15: x = 10 + 0.25 * 20 = 15 and z = 0.25 * 8 = 2.
    c.curvePoints[2]->setPose(CPose(CQuat(0, 0, 0, 1), CVec3(30, 0, 8)), 0);
    CPose pose;
    QVERIFY(c.poseAtRelativeDistance(0.5f, pose)); // a quarter of the way from 10 to 30
    QCOMPARE(pose.t.x, 15.0f);
    QCOMPARE(pose.t.z, 2.0f);
    // A quarter of a half turn about z.
    QVERIFY(std::fabs(pose.q.angleTo(CQuat(0.5f * 3.1415927f * 0.5f, CVec3(0, 0, 1)))) < 1e-4f);
    QVERIFY(c.poseAtRelativeDistance(2.0f, pose));
    QCOMPARE(pose.t.x, 30.0f);

    // On a closed path the closing segment runs back to point 0.
    CPathCont closed;
    buildCurve(closed, { 0, 10, 30 }, true, 30);
    // 0.75 * 60 = 45, the middle of the closing segment from 30 to 60.
    QVERIFY(closed.poseAtRelativeDistance(0.75f, pose));
    QCOMPARE(pose.t.x, 15.0f); // halfway from x = 30 back to x = 0
}

void TestPathModel::settersClampToTheirRanges()
{
    CSimplePathPoint p;
    // Steps are kept within 1 to 100, and 2 is not a permitted value: it falls to 1, while 3
    // stays.
    const std::pair<int, int> steps[]
        = { { -5, 1 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 3 }, { 100, 100 }, { 150, 100 } };
    for (auto [in, out] : steps) {
        p.setBezierSteps(in);
        QCOMPARE(p.bezierSteps(), out);
    }
    float f1, f2;
    // Both shape values are held within 0.1 to 0.99, so neither end of 0 to 1 can be reached.
    p.setBezierShape(0, 1);
    p.bezierShape(f1, f2);
    QCOMPARE(f1, 0.1f);
    QCOMPARE(f2, 0.99f);
    p.setBezierShape(0.3f, 0.7f);
    p.bezierShape(f1, f2);
    QCOMPARE(f1, 0.3f);
    QCOMPARE(f2, 0.7f);
    p.setRelativeFactor(1.5f);
    QCOMPARE(p.relativeFactor(), 1.0f);
    p.setRelativeFactor(-0.5f);
    QCOMPARE(p.relativeFactor(), 0.0f);
    p.setExtraAmount(-1);
    QCOMPARE(p.extraAmount(), 0.0f);
    p.setExtraAmount(5000);
    QCOMPARE(p.extraAmount(), 1000.0f);

    CPathCont c;
    // Appending applies the same clamps as the setters: factor 3 becomes 1 and extra -4 becomes 0,
    // while the flags pass unchanged. The lengths start at 0, and it is up to the caller to fill
    // them in, as buildCurve does.
    CBezierPathPoint* b = c.appendCurvePoint(at(1, 2, 3), 3, -4, 7, NoAux);
    QCOMPARE(b->relativeFactor(), 1.0f);
    QCOMPARE(b->extraAmount(), 0.0f);
    QCOMPARE(b->auxFlags(), quint16(7));
    QCOMPARE(b->segmentLength, 0.0f);
    QCOMPARE(b->distanceFromStart, 0.0f);
}

void TestPathModel::setPoseDropsZOnFlatPaths()
{
    CSimplePathPoint p;
    const CPose pose(CQuat(0, 1, 0, 0), CVec3(1, 2, 3));
    // The second argument is the path's attributes. The flat bit alone drops z, and the rotation
    // is kept as given even then; the closed bit is present in both calls to show that it has no
    // effect.
    p.setPose(pose, CPathPoint::FlatPathBit | CPathCont::ClosedPathBit);
    QCOMPARE(p.pose().t.z, 0.0f);
    QCOMPARE(p.pose().t.y, 2.0f);
    QCOMPARE(p.pose().q.x, 1.0f);
    p.setPose(pose, CPathCont::ClosedPathBit);
    QCOMPARE(p.pose().t.z, 3.0f);
}

void TestPathModel::simplePointDefaultsAndClone()
{
    CSimplePathPoint p;
    CPose expected(CQuat(1, 0, 0, 0), CVec3(0, 0, 0));
    CSimplePathPoint reference;
    reference.setPose(expected, 0);
    reference.setBezierShape(0.5f, 0.5f);
    // The reference sets just its pose and shape, so the other fields are compared default against
    // default; that is why steps and factor are checked by value below.
    compareFields(p, reference);
    QCOMPARE(p.bezierSteps(), 15);
    QCOMPARE(p.relativeFactor(), 1.0f);

    fillDistinct(p);
    p.scalePosition(2);
    // The two scalings multiply: x = 1.25 * 2 = 2.5, y = -2.5 * 2 * -1 = 5, z = 3.75 * 2 * 0.5 =
    // 3.75. The rotation is not touched, even by the negative factor.
    p.scalePosition(1, -1, 0.5f);
    QCOMPARE(p.pose().t.x, 2.5f);
    QCOMPARE(p.pose().t.y, 5.0f);
    QCOMPARE(p.pose().t.z, 3.75f);
    QCOMPARE(p.pose().q.y, -0.5f);
    // The caller owns what clone returns.
    std::unique_ptr<CSimplePathPoint> copy(p.clone());
    compareFields(*copy, p);

    // A curve point's clone must also carry the curve data and both lengths, which the simple
    // point does not have.
    CBezierPathPoint b(at(1, 2, 3));
    b.curveData[5] = 9;
    b.segmentLength = 4;
    b.distanceFromStart = 5;
    std::unique_ptr<CBezierPathPoint> bc(b.clone());
    QCOMPARE(bc->curveData[5], 9.0f);
    QCOMPARE(bc->segmentLength, 4.0f);
    QCOMPARE(bc->distanceFromStart, 5.0f);
    QCOMPARE(bc->pose().t.y, 2.0f);
}

void TestPathModel::storedSimplePointBytes()
{
    CSimplePathPoint p;
    p.setExtraAmount(2);
    const Bytes bytes = stored(p);
    // "At2" takes 7 + 44 bytes, "At3" 7 + 4, "At4" 7 + 18 and the end mark 3: 51 + 11 + 25 + 3 =
    // 90. Other tests cut at these offsets, so a change in layout has to be followed there.
    QCOMPARE(int(bytes.size()), 90);
    QCOMPARE(hex(Bytes(bytes.begin(), bytes.begin() + 51)),
        QByteArray("41 74 32 2c 00 00 00 "
                   "00 00 00 00 00 00 00 00 00 00 00 00 " // position
                   "00 00 80 3f 00 00 00 00 00 00 00 00 00 00 00 00 " // rotation
                   "00 00 00 3f 00 00 00 3f 0f 00 00 00 00 00 80 3f"));
    QCOMPARE(hex(Bytes(bytes.begin() + 51, bytes.begin() + 62)),
        QByteArray("41 74 33 04 00 00 00 00 00 00 40"));
    QCOMPARE(hex(Bytes(bytes.begin() + 62, bytes.begin() + 69)),
        QByteArray("41 74 34 12 00 00 00"));
    QCOMPARE(hex(Bytes(bytes.end() - 3, bytes.end())), QByteArray("45 4f 4f"));
}

void TestPathModel::simplePointRoundTrip()
{
    CSimplePathPoint original;
    fillDistinct(original);
    CSimplePathPoint loaded;
    // Starts as true, so the check below passes only if the load reported false.
    bool unknown = true;
    loadFrom(stored(original), loaded, &unknown);
    compareFields(loaded, original);
    QVERIFY(!unknown);
}

void TestPathModel::loadingTakesBlocksInAnyOrderAndSkipsUnknown()
{
    CSimplePathPoint source;
    fillDistinct(source);
    const Bytes all = stored(source);
    const Bytes at2(all.begin(), all.begin() + 51);
    const Bytes at3(all.begin() + 51, all.begin() + 62);
    const Bytes at4(all.begin() + 62, all.begin() + 87);

    CSimplePathPoint loaded;
    bool unknown = false;
    // The blocks come in reverse order with a foreign one between them. "At2" can be found only if
    // "Xyz" is skipped by exactly its stated five bytes.
    loadFrom(at4 + block("Xyz", { 1, 2, 3, 4, 5 }) + at2 + Eoo, loaded, &unknown);
    QVERIFY(unknown);
    QCOMPARE(loaded.auxFlags(), quint16(0xBEEF));
    QCOMPARE(loaded.bezierSteps(), 42);
    QCOMPARE(loaded.pose().t.z, 3.75f);
    QCOMPARE(loaded.extraAmount(), 0.0f); // no "At3": as it was

    // Whatever follows "EOO" is not the point's.
    CSimplePathPoint second;
    // The flag is still true from the first load, so a false here comes from this one.
    loadFrom(at2 + Eoo + at3, second, &unknown);
    QVERIFY(!unknown);
    QCOMPARE(second.extraAmount(), 0.0f);
}

void TestPathModel::loadingStopsAtTheEndWithoutEoo_data()
{
    // A block takes effect only when it is whole; a cut one leaves its fields at their defaults.
    // At 58 the tag and length of "At3" are present but its value is not, so the extra amount
    // stays 0.
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("steps");
    QTest::addColumn<float>("extra");
    QTest::addColumn<int>("flags");
    // Blocks end at 51, 62, 87; "EOO" ends at 90.
    QTest::newRow("nothing") << 0 << 15 << 0.0f << 0;
    QTest::newRow("inside At2") << 30 << 15 << 0.0f << 0;
    QTest::newRow("At2 whole") << 51 << 42 << 0.0f << 0;
    QTest::newRow("inside At3") << 58 << 42 << 0.0f << 0;
    QTest::newRow("At3 whole") << 62 << 42 << 7.5f << 0;
    QTest::newRow("tag of At4 only") << 65 << 42 << 7.5f << 0;
    QTest::newRow("inside At4") << 80 << 42 << 7.5f << 0;
    QTest::newRow("half of EOO") << 88 << 42 << 7.5f << 0xBEEF;
}

void TestPathModel::loadingStopsAtTheEndWithoutEoo()
{
    QFETCH(int, cut);
    CSimplePathPoint source;
    fillDistinct(source);
    Bytes body = stored(source);
    body.resize(size_t(cut));
    CSimplePathPoint loaded;
    bool pastEnd = false;
    loadFrom(body, loaded, nullptr, &pastEnd);
    // Holds even when the cut falls exactly between blocks, as at 51 or 62: without "EOO" the
    // loader goes on to read another tag and meets the end.
    QVERIFY(pastEnd);
    QTEST(loaded.bezierSteps(), "steps");
    QTEST(loaded.extraAmount(), "extra");
    QTEST(int(loaded.auxFlags()), "flags");
    QCOMPARE(loaded.pose().q.w, cut >= 51 ? 0.5f : 1.0f); // never a zero rotation
}

void TestPathModel::loadedValuesKeepTheSetterRanges()
{
    // Writes floats as little-endian bytes, low byte first, by way of their bit pattern.
    auto floats = [](std::initializer_list<float> values) {
        Bytes b;
        for (float f : values) {
            quint32 bits;
            std::memcpy(&bits, &f, 4);
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<unsigned char>(bits >> (8 * i)));
        }
        return b;
    };
    // A foreign writer's blocks: shapes 0 and 5, steps 2, relative factor 9, extra -3.
    const Bytes at2 = floats({ 1, 2, 3, 1, 0, 0, 0, 0, 5 }) + Bytes { 2, 0, 0, 0 } + floats({ 9 });
    CSimplePathPoint p;
    // Loading has to apply the same limits as the setters: shapes 0 and 5 become 0.1 and 0.99,
    // steps 2 becomes 1, factor 9 becomes 1 and extra -3 becomes 0.
    loadFrom(block("At2", at2) + block("At3", floats({ -3 })) + Eoo, p);
    QCOMPARE(p.pose().t.z, 3.0f);
    float f1, f2;
    p.bezierShape(f1, f2);
    QCOMPARE(f1, 0.1f);
    QCOMPARE(f2, 0.99f);
    QCOMPARE(p.bezierSteps(), 1);
    QCOMPARE(p.relativeFactor(), 1.0f);
    QCOMPARE(p.extraAmount(), 0.0f);
}

void TestPathModel::simplePointLookupAndOwnership()
{
    // Static because a local struct cannot use the function's automatic variables; it is therefore
    // reset before use.
    static int destroyed;
    struct Counted : CSimplePathPoint {
        ~Counted() override { ++destroyed; }
    };
    destroyed = 0;
    {
        CPath path;
        QCOMPARE(path.getKind(), 0);
        CPathCont& c = *path.pathContainer;
        QCOMPARE(c.simplePointCount(), 0);
        QVERIFY(!c.simplePointAt(0));
        // The container takes over these raw pointers and deletes them with the path, so the test
        // must not delete them itself.
        c.simplePoints.push_back(new Counted);
        c.simplePoints.push_back(new Counted);
        QCOMPARE(c.simplePointCount(), 2);
        // Lookup hands out the stored pointer itself, not a copy, and ownership stays with the
        // container.
        QCOMPARE(c.simplePointAt(1), c.simplePoints[1]);
        QVERIFY(!c.simplePointAt(2));
        QVERIFY(!c.simplePointAt(-1));
        QVERIFY(!c.simplePointAt(std::numeric_limits<int>::min()));
        QCOMPARE(destroyed, 0);
    }
    // The path's container released the points it held.
    QCOMPARE(destroyed, 2);
}

// Runs the tests without an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestPathModel)
#include "tst_pathmodel.moc"
