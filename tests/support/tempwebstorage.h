#pragma once

#include <QString>

// The web engine's storage (the default profile's data and cache) in a temporary folder of this
// run only, so that runs beside each other and the user's own profile never meet.
//
// The web engine writes its profile (session storage, network state) once more as it shuts
// down, inside the application's destructor: after the test object and every folder it owned
// were removed, which brought the profile back in the temporary folder. This folder is
// removed as the process exits, after main returned and the web engine with its writers
// stopped.
class TempWebStorage {
public:
    // Makes the folder and points the storage at it on the first call; later calls answer the
    // same folder. Call before the first page, view or profile: the web engine reads the
    // locations once, as it starts. Empty when no folder could be made.
    static QString use();
};
