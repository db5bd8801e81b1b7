#pragma once

#include "geometry/cvec3.h"

#include <functional>
#include <string>
#include <vector>

class C3DObject;
class CPath;
class CSer;

// Facade over a scene: objects addressed by handle (their index in the table, not owned),
// queries along path objects, one motion-profile step toward a target pose, and loaders for
// scene and model archives. Results: 1 / -1, or a bool.
class RobotMath
{
public:
    // Reference handles of moveToPoseStep.
    static constexpr int WorldHandle = -1;
    static constexpr int ParentHandle = -11;

    RobotMath();
    RobotMath(const RobotMath&) = delete;
    RobotMath& operator=(const RobotMath&) = delete;
    virtual ~RobotMath();

    // Puts an object (not owned) into the table and answers its handle. A path must carry
    // kind 1 (CPath::PathKind) to be queried as one.
    int addObject(C3DObject* object);
    C3DObject* getObject(int handle) const;
    bool isObject(int handle) const;
    bool isPath(int handle) const;
    CPath* getPath(int handle) const;

    // relativeDistance above -0.5: 0 start, 1 end of the path. -0.5 or less: simple point
    // n selected by -n - 0.5 (-1 point 0, -2 point 1). World coordinates; orientation as
    // Euler angles in radians.
    int simGetPositionOnPath_internal(int handle, float relativeDistance, CVec3& output) const;
    int simGetOrientationOnPath_internal(int handle, float relativeDistance, CVec3& output) const;

    // One step of duration (clock now - time of the previous step) toward the target pose,
    // relative to the reference (WorldHandle, ParentHandle or an object's handle); the object's
    // local pose gets the interpolated pose. Distance methods 0 to 6; always answers 0.
    int moveToPoseStep(int objectHandle, int referenceHandle, CVec3 targetPosition,
        CVec3 targetEuler, float maxVelocity, float maxAcceleration, float angleToDistance,
        int distanceMethod);
    // Seconds; the default clock counts from the facade's construction.
    void setClock(std::function<float()> clock);
    float getTime() const { return time; }

    int simLoadScene_internal(const std::string& fileName);
    bool loadScene(const std::string& fileName);
    bool loadModel(const std::string& fileName);
    bool loadModel(std::vector<unsigned char>& archive); // a whole archive in memory
    bool readObjects(CSer& ar);
    // No tag makes an object in this library: every block is skipped.
    C3DObject* createObject(CSer& ar, const std::string& tag);

private:
    int poseOnPath(int handle, float relativeDistance, bool position, CVec3& output) const;
    bool loadArchiveFile(const std::string& fileName);
    bool readAndWalk(CSer& ar);

    std::vector<C3DObject*> objects;
    float time = 0.0f;
    std::function<float()> clock;
};
