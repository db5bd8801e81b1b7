/*
 * Resolves handles to scene objects and serves three jobs on top of that: reading a pose along a
 * path, moving an object one time step toward a target, and walking scene or model archives. Path
 * queries share poseOnPath, and the file and memory loaders meet in readAndWalk. The only state
 * carried between motion steps here is the time of the last one, which is common to all objects.
 */
#include "pathlib/robotmath.h"

#include "geometry/c3dobject.h"
#include "pathlib/cfuncdebug.h"
#include "pathlib/clinmotionroutines.h"
#include "pathlib/cmath.h"
#include "pathlib/cpath.h"
#include "pathlib/cpathcont.h"
#include "pathlib/cser.h"
#include "pathlib/csimplepathpoint.h"
#include "pathlib/varchive.h"
#include "pathlib/vfile.h"

#include <QElapsedTimer>

#include <climits>
#include <cmath>
#include <memory>

namespace {
// Trace categories.
constexpr int TraceLoad = 1;
constexpr int TraceQuery = 2;
// 0.01 degree in radians.
constexpr float MinAngle = 0.00017453292f;

// da arrives already scaled to a length. With dl 3 and da 4, methods 0 to 6 give 3, 4, 4, 7, 5, 3
// and 4. Methods 5 and 6 prefer one measure and turn to the other when the preferred one is close
// to zero, so a pure rotation or a pure shift still has a length to travel.
float travelDistance(float dl, float da, int method)
{
    switch (method) {
    case 1: return da;
    case 2: return std::max(dl, da);
    case 3: return dl + da;
    case 4: return std::sqrt(dl * dl + da * da);
    case 5: return dl < 5e-5f ? da : dl;
    case 6: return da < MinAngle ? dl : da;
    default: return dl;
    }
}
}

RobotMath::RobotMath()
{
    // std::function needs a copyable callable, so the timer is held by a shared pointer and copies
    // of the clock count from the same start.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    clock = [started] { return float(started->nsecsElapsed() / 1e9); };
}

RobotMath::~RobotMath() = default;

// Entries are never removed or reordered, so a handle keeps naming the same slot.
int RobotMath::addObject(C3DObject* object)
{
    objects.push_back(object);
    return int(objects.size()) - 1;
}

C3DObject* RobotMath::getObject(int handle) const
{
    if (handle < 0 || size_t(handle) >= objects.size())
        return nullptr;
    return objects[size_t(handle)];
}

bool RobotMath::isObject(int handle) const
{
    return getObject(handle) != nullptr;
}

bool RobotMath::isPath(int handle) const
{
    return getPath(handle) != nullptr;
}

CPath* RobotMath::getPath(int handle) const
{
    C3DObject* object = getObject(handle);
    if (!object || object->getKind() != CPath::PathKind)
        return nullptr;
    // Kind 1 on another class must not be read as a path.
    return dynamic_cast<CPath*>(object);
}

int RobotMath::simGetPositionOnPath_internal(int handle, float relativeDistance,
    CVec3& output) const
{
    CFuncDebug trace("RobotMath::simGetPositionOnPath_internal", TraceQuery);
    return poseOnPath(handle, relativeDistance, true, output);
}

int RobotMath::simGetOrientationOnPath_internal(int handle, float relativeDistance,
    CVec3& output) const
{
    CFuncDebug trace("RobotMath::simGetOrientationOnPath_internal", TraceQuery);
    return poseOnPath(handle, relativeDistance, false, output);
}

int RobotMath::poseOnPath(int handle, float relativeDistance, bool position,
    CVec3& output) const
{
    const CPath* path = getPath(handle);
    if (!path)
        return -1;
    const CPathCont* points = path->pathContainer;
    CPose pose;
    // NaN fails this comparison and ends up in the other branch, where the negated range test
    // refuses it before the cast to int. There -1 gives index 0.5, cut to point 0, and -2 gives
    // 1.5, cut to point 1.
    if (relativeDistance > -0.5f) {
        if (!points->poseAtRelativeDistance(relativeDistance, pose))
            return -1;
    } else {
        // NaN and values beyond the int range select no point.
        const float index = -relativeDistance - 0.5f;
        if (!(index < float(INT_MAX)))
            return -1;
        const CSimplePathPoint* point = points->simplePointAt(int(index));
        if (!point)
            return -1;
        pose = point->pose();
    }
    // Both lookups deliver a pose in the path's own frame; this brings it into world coordinates.
    pose = path->getWorldPoseChecked().compose(pose);
    output = position ? pose.t : pose.q.getEulerAngles();
    return 1;
}

void RobotMath::setClock(std::function<float()> clock)
{
    this->clock = std::move(clock);
}

int RobotMath::moveToPoseStep(int objectHandle, int referenceHandle, CVec3 targetPosition,
    CVec3 targetEuler, float maxVelocity, float maxAcceleration, float angleToDistance,
    int distanceMethod)
{
    C3DObject* object = getObject(objectHandle);
    if (!object)
        return 0;
    // The parent's tag is looked up as a handle below, so it has to equal the parent's index in
    // the table. Without a parent the world is the reference.
    if (referenceHandle == ParentHandle)
        referenceHandle = object->getParent() ? object->getParent()->getTag() : WorldHandle;
    C3DObject* reference = nullptr;
    if (referenceHandle != WorldHandle) {
        reference = getObject(referenceHandle);
        if (!reference)
            return 0;
    }

    // Read only after both handles are resolved, so a call with an unknown handle does not use up
    // the elapsed time. The first step counts from the clock's zero, as time starts at 0.
    const float now = clock();
    const double duration = double(now) - double(time);
    time = now;

    CPose referencePose;
    referencePose.setIdentity();
    if (reference)
        referencePose = reference->getWorldPose();
    // The current pose seen from the reference, so that start and target share one frame before
    // they are compared and interpolated.
    const CPose start = referencePose.inverse().compose(object->getWorldPoseChecked());
    CPose target = start;
    target.t = targetPosition;
    target.q.setEulerAngles(targetEuler.x, targetEuler.y, targetEuler.z);

    const float dl = vec3Length(target.t.minus(start.t));
    const float da = start.q.angleTo(target.q) * angleToDistance;
    const float distance = travelDistance(dl, da, distanceMethod);

    CPose relative = target;
    // With no distance to cover the target is taken as it is, which also avoids dividing by zero
    // below.
    if (distance != 0.0f) {
        // Both start from 0 on every call: progress is measured from the object's present pose,
        // and no speed is carried over from the step before.
        double position = 0.0;
        double velocity = 0.0;
        double dt = duration;
        if (maxAcceleration == 0.0f) {
            // Constant velocity: the whole way when the step lasts long enough.
            const double timeLeft = double(distance) / double(maxVelocity);
            position = timeLeft <= dt ? double(distance) : dt * double(maxVelocity);
        } else {
            CLinMotionRoutines::stepTrapezoidalMotion(position, velocity, maxVelocity,
                maxAcceleration, 0.0, distance, 0.0, 0.0, dt);
        }
        // Turns distance covered into a share of the way. For distance 2, speed 0.5 and a step of
        // 1 second without acceleration, the position is 0.5 and t is 0.25. The cap keeps the
        // object from passing the target.
        const float t = std::min(float(position / double(distance)), 1.0f);
        relative.setInterpolation(start, target, t);
    }
    // The pose relative to the reference, as a pose relative to the object's parent.
    object->setLocalPose(
        object->getParentWorldPose().inverse().compose(referencePose).compose(relative));
    return 0;
}

int RobotMath::simLoadScene_internal(const std::string& fileName)
{
    CFuncDebug trace("RobotMath::simLoadScene_internal", TraceQuery);
    // An empty name goes on to loadScene, which accepts it without reading anything, so the answer
    // is 1.
    if (!fileName.empty() && !VFile::doesFileExist(fileName))
        return -1;
    return loadScene(fileName) ? 1 : -1;
}

bool RobotMath::loadScene(const std::string& fileName)
{
    CFuncDebug trace("RobotMath::loadScene", TraceLoad);
    if (fileName.empty())
        return true;
    return loadArchiveFile(fileName);
}

bool RobotMath::loadModel(const std::string& fileName)
{
    CFuncDebug trace("RobotMath::loadModel", TraceLoad);
    return loadArchiveFile(fileName);
}

bool RobotMath::loadModel(std::vector<unsigned char>& archive)
{
    CFuncDebug trace("RobotMath::loadModel", TraceLoad);
    CSer ar(archive);
    return readAndWalk(ar);
}

bool RobotMath::loadArchiveFile(const std::string& fileName)
{
    // An empty name fails here, so loadModel refuses what loadScene accepts.
    if (fileName.empty() || !VFile::doesFileExist(fileName))
        return false;
    // Throws out to the caller when the file exists but cannot be opened.
    VFile file(fileName, VFile::READ | 8);
    VArchive archive(&file, VArchive::LOAD);
    CSer ar(archive);
    const bool ok = readAndWalk(ar);
    archive.close();
    file.close();
    return ok;
}

// Success depends on the header alone. The four header values are read to get past them and then
// dropped, and the blocks that follow do not change the answer.
bool RobotMath::readAndWalk(CSer& ar)
{
    int version;
    quint16 headerWord;
    int headerCode;
    unsigned char headerByte;
    if (ar.readArchive(version, headerWord, headerCode, headerByte) != CSer::ReadOk)
        return false;
    readObjects(ar);
    ar.clearFileBuffer();
    return true;
}

// Walks the blocks up to the EOF tag. The test for reading past the end also stops the walk in an
// archive cut short before that tag. An unknown block has to be skipped so that the next readTag
// starts at a tag, and anything created would be freed on return, as the local list owns it.
bool RobotMath::readObjects(CSer& ar)
{
    std::vector<std::unique_ptr<C3DObject>> loaded;
    for (;;) {
        const std::string tag = ar.readTag();
        if (tag == "EOF" || ar.readPastEnd())
            break;
        if (C3DObject* object = createObject(ar, tag))
            loaded.emplace_back(object);
        else
            ar.skipUnknownBlock();
    }
    return true;
}

C3DObject* RobotMath::createObject(CSer&, const std::string&)
{
    return nullptr;
}
