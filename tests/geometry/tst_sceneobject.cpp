/*
 * Checks how scene objects combine their local pose with that of their parents, and the
 * six-component vectors and 6x6 block matrices. An object's world pose is its parent's world pose
 * composed with its own local pose, repeated up the chain; the world setters go the other way and
 * work out the local pose. The tests set poses on one side and read them back on the other. The
 * six-component part is compared with formulas and plain array loops written out in the test.
 */
#include "geometry/c3dobject.h"
#include "geometry/cmat6.h"
#include "geometry/cvec6.h"

#include <QtTest>
#include <cmath>

namespace {
constexpr float Pi = 3.14159265f;

bool near(const CVec3& a, const CVec3& b, float eps = 1e-5f)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// The dot product of two unit quaternions is the cosine of half the angle between the rotations,
// and its absolute value treats q and -q as equal. A cosine is flat near 1, so the default
// tolerance of 1e-5 still admits an angle of about 0.009 rad.
bool sameRotation(const CQuat& a, const CQuat& b, float eps = 1e-5f)
{
    return std::fabs(std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z) - 1.0f) <= eps;
}

QString text(const CVec3& v)
{
    return QString("(%1, %2, %3)").arg(v.x).arg(v.y).arg(v.z);
}

// A derived object, to check that deleting through the base runs the derived destructor.
class Probe : public C3DObject
{
public:
    explicit Probe(bool* destroyed) : m_destroyed(destroyed) {}
    // The override compiles only while the base destructor is virtual. The flag belongs to the
    // caller and must outlive the object.
    ~Probe() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};
}

class TestSceneObject : public QObject
{
    Q_OBJECT

private slots:
    void newObjectIsIdentityWithoutParent();
    void selfParentingIsRefused();
    void childWorldPoseFollowsParent();
    void worldSettersRoundTripUnderARotatedParent();
    void worldPositionUnderTranslatedParent();
    void derivedObjectIsDestroyedThroughBase();
    void spatialIdentityAndCrossOperator();
    void blockProductMatchesElementwiseProduct();
};

void TestSceneObject::newObjectIsIdentityWithoutParent()
{
    const C3DObject o;
    QCOMPARE(o.getTag(), 0);
    QCOMPARE(o.getKind(), 0);
    QVERIFY(!o.getParent());
    const CPose w = o.getWorldPose();
    QCOMPARE(w.q.w, 1.0f);
    QVERIFY(near(w.t, CVec3(0, 0, 0), 0.0f));
    // Without a parent the parent's world pose is the identity, so callers need no special case
    // for a root object.
    QCOMPARE(o.getParentWorldPose().q.w, 1.0f);
}

void TestSceneObject::selfParentingIsRefused()
{
    C3DObject parent, o;
    o.setParent(&parent);
    // The refused call must leave the earlier parent in place, not clear it. An object that was
    // its own parent would have a chain without a root.
    o.setParent(&o);
    QCOMPARE(o.getParent(), &parent);
    o.setTag(42);
    o.setKind(1);
    QCOMPARE(o.getTag(), 42);
    QCOMPARE(o.getKind(), 1);
}

void TestSceneObject::childWorldPoseFollowsParent()
{
    // Locals are destroyed in reverse order, so each child goes before the parent it points to.
    C3DObject parent, child, grandChild;
    parent.setLocalPose(CPose(CQuat(Pi / 2, g_vecUnitZ), CVec3(0, 0, 5)));
    child.setLocalPosition(CVec3(1, 0, 0));
    child.setParent(&parent);
    // The parent's quarter turn about z takes (1, 0, 0) to (0, 1, 0), and its translation then
    // lifts that to (0, 1, 5).
    QVERIFY2(near(child.getWorldPose().t, CVec3(0, 1, 5)), qPrintable(text(child.getWorldPose().t)));
    // Two levels: the grandchild at (1, 0, 0) of the child lands at (0, 2, 5).
    grandChild.setLocalPosition(CVec3(1, 0, 0));
    grandChild.setParent(&child);
    QVERIFY(near(grandChild.getWorldPoseChecked().t, CVec3(0, 2, 5)));
    // Moving the parent moves the child; the child's local pose stays as it was.
    parent.setLocalPosition(CVec3(0, 0, 0));
    // setLocalPosition keeps the parent's rotation, so the child is at (0, 1, 0) and not at (1, 0,
    // 0).
    QVERIFY(near(child.getWorldPose().t, CVec3(0, 1, 0)));
    QVERIFY(near(child.getLocalPose().t, CVec3(1, 0, 0), 0.0f));
}

void TestSceneObject::worldSettersRoundTripUnderARotatedParent()
{
    C3DObject parent, child;
    parent.setLocalPose(CPose(CQuat(0.8f, CVec3(1, 2, -1)), CVec3(3, -1, 2)));
    child.setParent(&parent);
    const CPose world(CQuat(-2.1f, CVec3(0, 1, 1)), CVec3(10, 20, 30));
    // The setter has to take the parent's pose out of the wanted one, which amounts to the
    // parent's inverse composed with world. The parent is both turned and shifted, so a missing
    // inverse or a wrong order shows.
    child.setWorldPose(world);
    CPose got = child.getWorldPose();
    QVERIFY(sameRotation(got.q, world.q));
    QVERIFY2(near(got.t, world.t, 5e-5f), qPrintable(text(got.t)));

    const CQuat q(1.0f, CVec3(1, 0, 0));
    child.setWorldRotation(q);
    got = child.getWorldPose();
    QVERIFY(sameRotation(got.q, q));

    child.setWorldPosition(CVec3(-4, 5, 6));
    QVERIFY(near(child.getWorldPose().t, CVec3(-4, 5, 6), 2e-5f));

    // Without a parent the world setters write the local pose.
    C3DObject single;
    single.setWorldPose(world);
    QVERIFY(near(single.getLocalPose().t, world.t, 0.0f));
}

void TestSceneObject::worldPositionUnderTranslatedParent()
{
    C3DObject parent, child;
    parent.setLocalPosition(CVec3(0, 0, 5));
    child.setParent(&parent);
    child.setWorldPosition(CVec3(1, 2, 8));
    // The parent is not turned, so the local position is a plain difference, (1, 2, 8) - (0, 0,
    // 5). Small whole numbers are exact in float, hence the tolerance of 0.
    QVERIFY(near(child.getLocalPose().t, CVec3(1, 2, 3), 0.0f));
}

void TestSceneObject::derivedObjectIsDestroyedThroughBase()
{
    bool destroyed = false;
    C3DObject* o = new Probe(&destroyed);
    delete o;
    QVERIFY(destroyed);
}

void TestSceneObject::spatialIdentityAndCrossOperator()
{
    const CVec6 v(1.5f, -2, 3, 4, 5, -6);
    CMat6 identity;
    identity.setIdentity();
    const CVec6 same = identity.transform(v);
    QVERIFY(near(same.first, v.first, 0.0f) && near(same.second, v.second, 0.0f));

    const CVec3 w(0.3f, -1, 2), lin(4, 0.5f, -1);
    const CVec3 w2(-2, 1, 0.7f), lin2(1, 1, 3);
    // The operator gives w x w2 in the first half and lin x w2 + w x lin2 in the second. The first
    // half here is (-2.7, -4.21, -1.7).
    const CVec6 crossed = CVec6(w, lin).crossMatrix().transform(CVec6(w2, lin2));
    QVERIFY(near(crossed.first, w.cross(w2)));
    QVERIFY(near(crossed.second, lin.cross(w2).plus(w.cross(lin2))));

    const CVec6 a(1, 2, 3, 4, 5, 6), b(-1, 0.5f, 2, 3, -2, 1);
    QCOMPARE(a.reciprocalProduct(b), b.reciprocalProduct(a));
    // Each first half is multiplied with the other vector's second half, which makes the product
    // symmetric: 2 + 10.5 = 12.5.
    QCOMPARE(a.reciprocalProduct(b), 1 * 3 + 2 * -2 + 3 * 1 + 4 * -1 + 5 * 0.5f + 6 * 2.0f);
    const float raw[6] = {1, 2, 3, 4, 5, 6};
    const CVec6 fromArray(raw);
    QVERIFY(near(fromArray.plus(a).scaled(0.5f).second, a.second, 0.0f));
}

void TestSceneObject::blockProductMatchesElementwiseProduct()
{
    // Fill two matrices with distinct values, multiply blockwise and as plain 6x6 arrays.
    CMat6 m, n;
    float full1[6][6], full2[6][6];
    // The order A, B, C, D is top left, top right, bottom left, bottom right. Row 4, column 1
    // gives index 2, so it lands in C at (1, 1).
    CMat3* blocks1[4] = {&m.A, &m.B, &m.C, &m.D};
    CMat3* blocks2[4] = {&n.A, &n.B, &n.C, &n.D};
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            // Whole numbers here and multiples of 0.5 in the second matrix keep all sums exact in
            // float, so the order of additions cannot change the result.
            full1[r][c] = float((r * 7 + c * 3) % 11) - 5.0f;
            full2[r][c] = float((r * 5 + c * 2) % 13) * 0.5f - 3.0f;
            blocks1[(r / 3) * 2 + c / 3]->ref(r % 3, c % 3) = full1[r][c];
            blocks2[(r / 3) * 2 + c / 3]->ref(r % 3, c % 3) = full2[r][c];
        }
    }
    CMat6 p = m.multiply(n);
    // Has to come after the line above, which needs the old m. In place, the new A must not be
    // used for the new B, since both depend on the old A and B.
    m.multiplyInPlace(n);
    const CMat3* pb[4] = {&p.A, &p.B, &p.C, &p.D};
    const CMat3* mb[4] = {&m.A, &m.B, &m.C, &m.D};
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) {
            float e = 0.0f;
            for (int k = 0; k < 6; ++k)
                e += full1[r][k] * full2[k][c];
            QCOMPARE(pb[(r / 3) * 2 + c / 3]->element(r % 3, c % 3), e);
            QCOMPARE(mb[(r / 3) * 2 + c / 3]->element(r % 3, c % 3), e);
        }
    }
    CMat6 identity;
    identity.setIdentity();
    // The difference is all zeros, so after adding the identity the diagonal block D has ones on
    // its diagonal and the off-diagonal block B stays zero.
    CMat6 sum = p.minus(p);
    sum.addInPlace(identity);
    QCOMPARE(sum.D.element(1, 1), 1.0f);
    QCOMPARE(sum.B.element(1, 1), 0.0f);
}

QTEST_APPLESS_MAIN(TestSceneObject)
#include "tst_sceneobject.moc"
